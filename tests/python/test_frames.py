# SPDX-License-Identifier: MIT
"""GNSS fixes at their date: the chains from ITRF2020, ITRF2014 and WGS84 to Great Britain's
and Ireland's ETRS89 against the same Helmert steps built as a PROJ cct pipeline and run for
real, in ETRS89 and on the final grid, and the frame through the command line."""
import json
import os
import shutil
import subprocess

import numpy as np
import pytest

import gridmere

CCT = shutil.which("cct")

# The EPSG steps as published: translations mm, rotations mas, scale ppb, rates per year,
# and the reference epoch.
ITRF2020_ETRF2000 = ((53.8, 51.8, -82.2, 2.106, 12.74, -20.592, 2.25),
                     (0.1, 0.0, -1.7, 0.081, 0.49, -0.792, 0.11), 2015.0)  # EPSG:10586
ITRF2014_ETRF2000 = ((54.7, 52.2, -74.1, 1.701, 10.29, -16.632, 2.12),
                     (0.1, 0.1, -1.9, 0.081, 0.49, -0.792, 0.11), 2010.0)  # EPSG:8405
ITRF97_ITRF2020 = ((-6.5, 3.9, 77.9, 0.0, 0.0, -0.36, -3.98),
                   (-0.1, 0.6, 3.1, 0.0, 0.0, -0.02, -0.12), 2015.0)  # EPSG:9995
ITRF97_ETRF97 = ((41.0, 41.0, -49.0, 0.0, 0.0, 0.0, 0.0),
                 (0.0, 0.0, 0.0, 0.2, 0.5, -0.65, 0.0), 1989.0)  # EPSG:7939


def helmert(step, reversed_=False):
    """One step as PROJ's +proj=helmert, in its units (m, arc-seconds, ppm); reversed by
    negating all fourteen values."""
    values, rates, epoch = step
    sign = -1.0 if reversed_ else 1.0
    names = ("x", "y", "z", "rx", "ry", "rz", "s")
    words = ["+step", "+proj=helmert"]
    for name, value, rate in zip(names, values, rates):
        words += [f"+{name}={sign * value / 1000.0!r}", f"+d{name}={sign * rate / 1000.0!r}"]
    return words + [f"+t_epoch={epoch!r}", "+convention=position_vector"]


CHAINS = {
    ("gb", "itrf2020"): helmert(ITRF97_ITRF2020, True) + helmert(ITRF97_ETRF97),
    ("gb", "itrf2014"): helmert(ITRF2014_ETRF2000) + helmert(ITRF2020_ETRF2000, True) +
    helmert(ITRF97_ITRF2020, True) + helmert(ITRF97_ETRF97),
    ("itm", "itrf2020"): helmert(ITRF2020_ETRF2000),
    ("itm", "itrf2014"): helmert(ITRF2014_ETRF2000),
}


def cct(steps, lat, lon, h, epoch):
    pipeline = ["+proj=pipeline", "+step", "+proj=unitconvert", "+xy_in=deg", "+xy_out=rad",
                "+step", "+proj=cart", "+ellps=GRS80", *steps, "+step", "+inv", "+proj=cart",
                "+ellps=GRS80", "+step", "+proj=unitconvert", "+xy_in=rad", "+xy_out=deg"]
    lines = "".join(f"{b!r} {a!r} {c!r} {e!r}\n" for a, b, c, e in zip(lat, lon, h, epoch))
    run = subprocess.run([CCT, "-d", "12", *pipeline], input=lines, capture_output=True,
                         text=True, check=True)
    out = np.array([line.split()[:3] for line in run.stdout.splitlines()], dtype=float)
    return out[:, 1], out[:, 0], out[:, 2]


def ground_mm(lat1, lon1, lat2, lon2):
    north = np.radians(lat2 - lat1) * 6371000.0
    east = np.radians(lon2 - lon1) * 6371000.0 * np.cos(np.radians(lat1))
    return np.hypot(north, east) * 1000.0


@pytest.mark.skipif(CCT is None, reason="PROJ's cct is not installed")
@pytest.mark.parametrize("grid, frame", sorted(CHAINS))
def test_the_chains_agree_with_proj_within_a_tenth_of_a_millimetre(grid, frame):
    rng = np.random.default_rng(11066)
    n = 3000
    if grid == "gb":
        lat, lon = rng.uniform(50.0, 58.5, n), rng.uniform(-5.5, 1.5, n)
    else:
        lat, lon = rng.uniform(51.6, 55.2, n), rng.uniform(-9.8, -6.2, n)
    h = rng.uniform(-50.0, 1300.0, n)
    epoch = rng.uniform(1995.0, 2035.0, n)
    want_lat, want_lon, want_h = cct(CHAINS[grid, frame], lat, lon, h, epoch)
    lat_e, lon_e, h_e = np.empty(n), np.empty(n), np.empty(n)
    code = gridmere.GRIDS[grid]
    for i in range(n):  # each point at its own epoch
        out = gridmere._core.frames(lat[i:i + 1], lon[i:i + 1], h[i:i + 1], code,
                                    gridmere.TRANSFORMS["ostn15"], gridmere.FRAMES[frame],
                                    float(epoch[i]), 1, 1)
        assert out[3][0] == 0
        lat_e[i], lon_e[i], h_e[i] = out[0][0], out[1][0], out[2][0]
    assert np.max(ground_mm(want_lat, want_lon, lat_e, lon_e)) < 0.1
    assert np.max(np.abs(want_h - h_e)) * 1000.0 < 0.1
    # On the final grid, at one epoch for the whole array.
    fixed = np.full(n, 2027.0)
    want_lat, want_lon, _ = cct(CHAINS[grid, frame], lat, lon, np.zeros(n), fixed)
    e, nn, status = gridmere.to_grid(lat, lon, transform="ostn15", grid=grid, frame=frame,
                                     epoch=2027.0, errors="status")
    want_e, want_n, want_status = gridmere.to_grid(want_lat, want_lon, transform="ostn15",
                                                   grid=grid, errors="status")
    ok = (status == 0) & (want_status == 0)
    assert ok.sum() > n // 2
    assert np.max(np.hypot(e[ok] - want_e[ok], nn[ok] - want_n[ok])) * 1000.0 < 0.1
    # And back to the frame at the same date: where OSTN15's own inverse settles, to a
    # tenth of a millimetre in each axis.
    back_lat, back_lon = gridmere.to_latlong(e[ok], nn[ok], transform="ostn15", grid=grid,
                                             frame=frame, epoch=2027.0)
    assert np.max(ground_mm(lat[ok], lon[ok], back_lat, back_lon)) < 0.2


def test_wgs84_is_itrf2020_and_the_shift_is_the_plates():
    lat, lon = 51.4893656495, -0.1199255718
    kwargs = dict(transform="ostn15", epoch="2027-01-02")
    assert gridmere.to_grid(lat, lon, frame="wgs84", **kwargs) == \
        gridmere.to_grid(lat, lon, frame="itrf2020", **kwargs)
    moved = np.hypot(*np.subtract(gridmere.to_grid(lat, lon, frame="itrf2020", **kwargs),
                                  gridmere.to_grid(lat, lon, transform="ostn15")))
    assert 0.85 < moved < 1.0  # about 2.5 cm a year since 1989
    for bad, why in [(dict(frame="itrf2020", transform="ostn15"), "needs epoch="),
                     (dict(frame="itrf2020", epoch=2027, transform="helmert"), "goes with"),
                     (dict(frame="itrf2020", epoch="2027-02-30", transform="ostn15"), "epoch must"),
                     (dict(epoch=2027, transform="ostn15"), "epoch goes with a frame")]:
        with pytest.raises(ValueError, match=why):
            gridmere.to_grid(lat, lon, **bad)


def test_the_command_line_takes_a_fix_at_its_date():
    cli = os.environ["GRIDMERE_CLI"]
    run = subprocess.run([cli, "--json", "--transform", "ostn15", "--frame", "itrf2020",
                          "--epoch", "2027-01-02", "to-grid", "51.4893656495", "-0.1199255718"],
                         capture_output=True, text=True, check=True)
    answer = json.loads(run.stdout)
    assert (answer["frame"], answer["epoch"]) == ("itrf2020", 2027 + 1 / 365)
    assert (answer["easting"], answer["northing"]) == gridmere.to_grid(
        51.4893656495, -0.1199255718, transform="ostn15", frame="itrf2020", epoch="2027-01-02")
    for args, why in [(["--frame", "wgs84", "--epoch", "2027", "to-grid", "51.5", "-0.12"],
                       "--frame goes with --transform ostn15"),
                      (["--transform", "ostn15", "--frame", "wgs84", "to-grid", "51.5", "-0.12"],
                       "--frame wgs84 needs --epoch"),
                      (["--transform", "ostn15", "--epoch", "2027", "to-grid", "51.5", "-0.12"],
                       "--epoch does nothing with --frame etrs89")]:
        run = subprocess.run([cli, *args], capture_output=True, text=True)
        assert run.returncode == 2 and why in run.stderr, run
