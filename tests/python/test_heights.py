# SPDX-License-Identifier: MIT
"""Heights above sea level by OSGM15 in the package and the command line: against PROJ's
vgridshift on the same grids (PROJ's GeoTIFFs, run for real through cct), the packed file
against its source, and a height through every front end of the command line."""
import csv
import io
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import numpy as np
import pytest

import gridmere

ROOT = pathlib.Path(__file__).resolve().parents[2]
TIFFS = ROOT / "tests" / "geodesy" / "data" / "osgm15"
GRID_FILES = {"ODN": "uk_os_OSGM15_GB.tif", "Belfast": "uk_os_OSGM15_Belfast.tif",
              "Malin Head": "uk_os_OSGM15_Malin.tif"}
CCT = shutil.which("cct")
PROJ_DB = pathlib.Path("/usr/share/proj/proj.db")


def cli(*args, stdin=None):
    return subprocess.run([os.environ["GRIDMERE_CLI"], *args], input=stdin, capture_output=True,
                          text=True)


def test_the_packed_geoid_is_its_source_packed_again(tmp_path):
    out = tmp_path / "osgm15.bin"
    subprocess.run([sys.executable, str(ROOT / "scripts" / "pack-osgm15.py"),
                    *(str(TIFFS / GRID_FILES[d]) for d in ("ODN", "Belfast", "Malin Head")),
                    str(out)], check=True, capture_output=True)
    assert out.read_bytes() == (ROOT / "data" / "osgm15" / "osgm15.bin").read_bytes()


@pytest.fixture(scope="module")
def proj_data():
    with tempfile.TemporaryDirectory() as folder:
        for name in GRID_FILES.values():
            shutil.copy(TIFFS / name, folder)
        shutil.copy(PROJ_DB, folder)
        yield folder


def vgridshift(proj_data, grid_file, lat, lon, h):
    lines = "".join(f"{b!r} {a!r} {c!r} 0\n" for a, b, c in zip(lat, lon, h))
    run = subprocess.run([CCT, "-d", "8", "+proj=vgridshift", f"+grids={grid_file}",
                          "+multiplier=-1"], input=lines, capture_output=True, text=True,
                         check=True, env={**os.environ, "PROJ_DATA": proj_data})
    return np.array([float(line.split()[2]) for line in run.stdout.splitlines()])


@pytest.mark.skipif(CCT is None or not PROJ_DB.exists(), reason="PROJ's cct is not installed")
@pytest.mark.parametrize("datums, south, north, west, east", [
    (("ODN", "ODN Offshore", "Stornoway", "Orkney", "Lerwick"), 50.0, 60.8, -7.5, 1.7),
    (("Belfast", "Malin Head"), 51.5, 55.3, -10.3, -5.5),
])
def test_heights_agree_with_proj_vgridshift_within_a_tenth_of_a_millimetre(
        proj_data, datums, south, north, west, east):
    rng = np.random.default_rng(2015)
    lat = rng.uniform(south, north, 30000)
    lon = rng.uniform(west, east, 30000)
    h = rng.uniform(-20.0, 1400.0, lat.size)
    height, datum, status = gridmere.heights(lat, lon, h, errors="status")
    for name in datums:
        on = (datum == name) & (status == 0)
        grid = GRID_FILES.get(name, GRID_FILES["ODN"])
        assert on.sum() > 20, name
        proj = vgridshift(proj_data, grid, lat[on][:3000], lon[on][:3000], h[on][:3000])
        assert np.max(np.abs(height[on][:3000] - proj)) < 1e-4, name
    # Every point that has a datum has a height, and every other point is refused.
    assert set(datum[status == 0]) <= set(gridmere.HEIGHT_DATUMS.values())
    assert np.all(np.isnan(height[status != 0]))
    assert set(status[status != 0]) <= {gridmere.Status.HEIGHT_OUTSIDE_OSGM15}


def test_heights_go_back_and_are_refused_where_no_datum_holds():
    lat = np.array([51.4893656495, 54.5973, 49.1858, 54.0])
    lon = np.array([-0.1199255718, -5.9301, -2.1049, -13.0])
    height, datum, status = gridmere.heights(lat, lon, 100.0, errors="status")
    assert list(datum) == ["ODN", "Belfast", "", ""]
    assert list(status) == [0, 0, gridmere.Status.HEIGHT_OUTSIDE_OSGM15,
                            gridmere.Status.HEIGHT_OUTSIDE_OSGM15]
    back, back_datum = gridmere.ellipsoidal_heights(lat[:2], lon[:2], height[:2])
    np.testing.assert_allclose(back, 100.0, atol=1e-9)
    assert list(back_datum) == ["ODN", "Belfast"]
    with pytest.raises(gridmere.ConversionError, match="Height outside OSGM15: in Jersey"):
        gridmere.heights(49.1858, -2.1049, 100.0)
    with pytest.raises(gridmere.ConversionError, match="Invalid height entered: nan"):
        gridmere.heights(52.0, -1.0, np.nan)


# TP09 of the Ordnance Survey's test points: ETRS89 and its ellipsoidal height.
TP09 = ("51.48936564950", "-0.11992557180", "66.057")


@pytest.mark.parametrize("args, expected", [
    (["--transform", "ostn15", "to-grid", *TP09], "TQ 30625 78388 20.543 m ODN\n"),
    (["to-grid", *TP09], "TQ 30627 78389 20.543 m ODN (WGS84 taken as ETRS89)\n"),
    (["--transform", "ostn15", "to-grid", " ".join(TP09)], "TQ 30625 78388 20.543 m ODN\n"),
    (["--grid", "auto", "--transform", "ostn15", "to-grid", "54.5973", "-5.9301", "100"],
     "J 33828 74088 43.863 m Belfast\n"),
    (["--transform", "ostn15", "to-latlong", "TQ 30625 78388 20.543"],
     "51:29:21.701N 000:07:11.731W 66.057 m\n"),
    (["--transform", "ostn15", "to-latlong", "530625 178388 20"],
     "51:29:21.701N 000:07:11.731W 65.514 m\n"),
    # Whole numbers after a lettered reference are its digits, not a height.
    (["--transform", "ostn15", "to-latlong", "TQ 30 78 20"], "error: Bad OS grid reference"),
    (["to-grid", "50.9513", "1.8587", "30"], "error: Position outside OS grid range: in France"),
    # North of Shetland: on the National Grid, beyond the geoid's grid.
    (["to-grid", "61.3", "-1.0", "30"], "error: Height outside OSGM15\n"),
    (["--datum", "osgb36", "to-grid", *TP09], "error: Invalid height entered: a height goes with"),
])
def test_a_third_number_is_a_height(args, expected):
    run = cli(*args)
    assert (run.stdout or run.stderr).startswith(expected), run


def test_json_and_csv_carry_the_height_and_its_datum():
    run = cli("--transform", "ostn15", "--json", "to-grid", *TP09)
    answer = json.loads(run.stdout)
    assert answer["height_datum"] == "ODN" and "height_from" not in answer
    assert answer["height"] == gridmere.heights(*map(float, TP09))[0]
    run = cli("--json", "to-latlong", "TQ 30627 78389 20.543m")
    answer = json.loads(run.stdout)
    assert answer["height_datum"] == "ODN" and answer["height_from"] == "WGS84 taken as ETRS89"
    assert abs(answer["ellipsoidal_height"] - 66.057) < 0.001

    rows = "name,lat,lon,h\nTP09,51.48936564950,-0.11992557180,66.057\nsea,56,1,\n" \
           "north,61.3,-1.0,100\nbad,52,-1,high\n"
    run = cli("--csv", "--lat", "lat", "--lon", "lon", "--height", "h", "to-grid", stdin=rows)
    table = list(csv.DictReader(io.StringIO(run.stdout)))
    assert list(table[0]) == ["name", "lat", "lon", "h", "grid_ref", "easting", "northing",
                              "height", "height_datum", "error"]
    assert (table[0]["grid_ref"], table[0]["height_datum"]) == ("TQ 30627 78389", "ODN")
    assert abs(float(table[0]["height"]) - 20.543) < 0.001
    assert (table[1]["height"], table[1]["height_datum"], table[1]["error"]) == ("", "", "")
    assert table[2]["error"] == "Height outside OSGM15"
    assert table[3]["error"] == "Invalid height entered: high"
    run = cli("--csv", "--ref", "ref", "--height", "H", "--transform", "ostn15", "to-latlong",
              stdin="ref,H\nTQ 30625 78388,20.543\n")
    table = list(csv.DictReader(io.StringIO(run.stdout)))
    assert table[0]["height_datum"] == "ODN"
    assert abs(float(table[0]["ellipsoidal_height"]) - 66.057) < 0.001
    run = cli("--csv", "--lat", "lat", "--lon", "lon", "--height", "lat", "to-grid",
              stdin="lat,lon\n52,-1\n")
    assert run.returncode == 2 and "--height names a column of the position" in run.stderr
