# SPDX-License-Identifier: MIT
"""Each grid where it holds, asked of the command line, the C interface and the package at
named places on both sides of the seas; and the Irish Grid and ITM against PROJ's cs2cs,
run for real, both ways."""
import ctypes
import json
import os
import re
import shutil
import subprocess

import numpy as np
import pytest

import gridmere

IRELAND = "Position outside OS grid range: in Ireland, where the Irish Grid holds"
FRANCE = "Position outside OS grid range: in France"

# Places refused by the National Grid, with the detail every face gives.
REFUSED = [
    ("Dublin", 53.3498, -6.2603, IRELAND),
    ("Belfast", 54.5973, -5.9301, IRELAND),
    ("Larne", 54.8578, -5.8236, IRELAND),
    ("Derry", 54.9966, -7.3086, IRELAND),
    ("Cork", 51.8985, -8.4756, IRELAND),
    ("Galway", 53.2707, -9.0568, IRELAND),
    ("Dundalk", 54.0000, -6.4049, IRELAND),
    ("Newry", 54.1751, -6.3402, IRELAND),
    ("Malin", 55.2410, -7.3330, IRELAND),
    ("Calais", 50.9513, 1.8587, FRANCE),
    ("Boulogne", 50.7264, 1.6147, FRANCE),
    ("Dunkirk", 51.0344, 2.3768, FRANCE),
]

# Places the National Grid converts: British islands and the seas between.
CONVERTED = [
    ("Stranraer", 54.9029, -5.0241),
    ("Portpatrick", 54.8418, -5.1177),
    ("Douglas", 54.1523, -4.4861),
    ("Holyhead", 53.3094, -4.6330),
    ("St Mary's", 49.9146, -6.3113),
    ("Lerwick", 60.1546, -1.1450),
    ("Hirta", 57.8124, -8.5696),
    ("mid-Irish Sea", 53.5000, -5.2000),
    ("mid-North Sea", 55.5000, 2.0000),
]


def cli_json(cli, args, lines):
    run = subprocess.run([cli, "--json", *args], input="".join(f"{line}\n" for line in lines),
                         capture_output=True, text=True, check=False)
    return [json.loads(line) for line in run.stdout.splitlines()]


@pytest.fixture(scope="module")
def lib():
    path = os.environ.get("GRIDMERE_LIB")
    if not path:
        pytest.skip("GRIDMERE_LIB is not set")
    library = ctypes.CDLL(path)
    library.gridmere_message.restype = ctypes.c_char_p
    return library


def c_to_grid(lib, grid, lat, lon):
    e, n = ctypes.c_double(), ctypes.c_double()
    status = lib.gridmere_to_grid_in(grid, ctypes.c_double(lat), ctypes.c_double(lon), 0,
                                     ctypes.byref(e), ctypes.byref(n))
    return status, e.value, n.value


def test_the_national_grid_refuses_other_countries_land_in_every_face(cli, lib):
    lines = [f"{lat} {lon}" for _, lat, lon, _ in REFUSED]
    for (place, lat, lon, text), answer in zip(REFUSED, cli_json(cli, ["to-grid"], lines),
                                               strict=True):
        assert answer["error"] == text + (" (--grid irish)" if text == IRELAND else ""), place
        status, _, _ = c_to_grid(lib, 0, lat, lon)
        assert status == gridmere.Status.OUTSIDE_GRID, place
        with pytest.raises(gridmere.ConversionError) as refused:
            gridmere.to_grid(lat, lon)
        assert refused.value.text.startswith(text), place
    # A reference whose point lies there is a bad reference, with the same detail.
    [answer] = cli_json(cli, ["to-latlong"], ["NW 46241 29560"])
    assert answer["error"] == ("Bad OS grid reference: in Ireland, where the Irish Grid holds"
                               " (--grid irish)")


def test_british_islands_and_the_seas_between_convert_in_every_face(cli, lib):
    lines = [f"{lat} {lon}" for _, lat, lon in CONVERTED]
    for (place, lat, lon), answer in zip(CONVERTED, cli_json(cli, ["to-grid"], lines),
                                         strict=True):
        assert "error" not in answer, place
        status, e, n = c_to_grid(lib, 0, lat, lon)
        assert (status, e, n) == (0, answer["easting"], answer["northing"]), place
        assert gridmere.to_grid(lat, lon) == (answer["easting"], answer["northing"]), place


def test_auto_takes_the_grid_of_the_place(cli):
    places = [(lat, lon) for _, lat, lon, text in REFUSED if text == IRELAND]
    places += [(lat, lon) for _, lat, lon in CONVERTED]
    answers = cli_json(cli, ["--grid", "auto", "to-grid"], [f"{a} {b}" for a, b in places])
    irish = len(places) - len(CONVERTED)
    assert [a["grid"] for a in answers] == ["irish"] * irish + ["gb"] * len(CONVERTED)
    for (lat, lon), answer in zip(places[:irish], answers):
        assert answer["gridName"] == "Irish Grid (TM75, EPSG:1953 Helmert, about 1 m)"
        assert (answer["easting"], answer["northing"]) == gridmere.to_grid(lat, lon, grid="irish")
    # A one-letter reference reads as Irish, two letters as British.
    [irish_back, british] = cli_json(cli, ["--grid", "auto", "to-latlong"],
                                     ["O 15901 34671", "TQ 302 796"])
    assert (irish_back["grid"], british["grid"]) == ("irish", "gb")


def test_the_irish_grids_hold_in_ireland_and_its_waters_only(cli, lib):
    for grid, message in (("irish", "Position outside the Irish Grid's range"),
                          ("itm", "Position outside ITM's range")):
        code = gridmere.GRIDS[grid]
        lines = [f"{lat} {lon}" for _, lat, lon in CONVERTED[:5]]
        for answer in cli_json(cli, ["--grid", grid, "to-grid"], lines):
            assert answer["error"] == message
        for _, lat, lon, text in REFUSED:
            status, e, n = c_to_grid(lib, code, lat, lon)
            assert (status == 0) == (text == IRELAND), (grid, lat, lon)
    # Britain's references and ITM's numbers away from Ireland.
    [far] = cli_json(cli, ["--grid", "irish", "to-latlong"], ["Z 1 1"])
    assert far["error"] == "Bad Irish Grid reference: the position lies outside the Irish Grid's range"
    [british] = cli_json(cli, ["--grid", "itm", "to-latlong"], ["530000 180000"])
    assert british["error"] == "Bad ITM coordinates: the position lies outside ITM's range"
    [one_letter] = cli_json(cli, ["to-latlong"], ["O 159 346"])
    assert one_letter["error"] == "Invalid OS grid letters: an Irish Grid reference? --grid irish"


def irish_letter(easting, northing):
    """The Irish Grid's letter of a point, from the layout: rows ABCDE to VWXYZ from the
    north, V at the false origin."""
    rows = ["ABCDE", "FGHJK", "LMNOP", "QRSTU", "VWXYZ"]
    return rows[4 - int(northing // 100000)][int(easting // 100000)]


def test_irish_references_letter_by_letter():
    rng = np.random.default_rng(27)
    easting = rng.uniform(0, 499999.4, 5000)
    northing = rng.uniform(0, 499999.4, 5000)
    refs = gridmere.grid_ref(easting, northing, grid="irish")
    short = gridmere.grid_ref(easting, northing, digits=6, grid="irish")
    for e, n, ref, six in zip(easting, northing, refs, short):
        metres_e, metres_n = int(np.floor(e + 0.5)), int(np.floor(n + 0.5))
        assert ref == (f"{irish_letter(metres_e, metres_n)} {metres_e % 100000:05d} "
                       f"{metres_n % 100000:05d}")
        assert six == f"{irish_letter(e, n)} {int(e) % 100000 // 100:03d} {int(n) % 100000 // 100:03d}"
    # Read back in every form the National Grid's reader takes.
    for text in ("O 15901 34671", "O1590134671", "o 15901,34671"):
        assert gridmere.parse_grid_ref(text, grid="irish") == (315901.0, 234671.0, 10)
    assert gridmere.parse_grid_ref("o 159 346", grid="irish") == (315950.0, 234650.0, 6)
    assert gridmere.parse_grid_ref("O", grid="irish") == (350000.0, 250000.0, 0)
    for text, why in (("I 1 1", "Invalid Irish Grid letter"),
                      ("OO 1 1", "Invalid Irish Grid letter"),
                      ("O 159 3467", "Bad Irish Grid reference: the easting and northing need "
                                     "the same number of digits")):
        with pytest.raises(gridmere.ConversionError, match=re.escape(why)):
            gridmere.parse_grid_ref(text, grid="irish")


CS2CS = shutil.which("cs2cs")
PROJINFO = shutil.which("projinfo")


def cs2cs(source, target, first, second):
    lines = "".join(f"{a!r} {b!r}\n" for a, b in zip(first, second))
    run = subprocess.run([CS2CS, "--no-ballpark", "-f", "%.10f", source, target], input=lines,
                         capture_output=True, text=True, check=True)
    values = np.array([line.split()[:2] for line in run.stdout.splitlines()], dtype=float)
    return values[:, 0], values[:, 1]


def ground_mm(lat1, lon1, lat2, lon2):
    radius = 6371000.0
    north = np.radians(lat2 - lat1) * radius
    east = np.radians(lon2 - lon1) * radius * np.cos(np.radians(lat1))
    return np.hypot(north, east) * 1000.0


@pytest.fixture(scope="module")
def island():
    """Random ETRS89 positions on the island of Ireland and its waters."""
    rng = np.random.default_rng(1953)
    lat = rng.uniform(51.3, 55.5, 20000)
    lon = rng.uniform(-10.7, -5.3, 20000)
    _, _, status = gridmere.to_grid(lat, lon, grid="itm", errors="status")
    keep = status == 0
    assert keep.sum() > 5000
    return lat[keep][:5000], lon[keep][:5000]


@pytest.mark.skipif(CS2CS is None or PROJINFO is None, reason="PROJ's tools are not installed")
def test_proj_takes_the_same_helmert_set():
    run = subprocess.run([PROJINFO, "-s", "EPSG:4258", "-t", "EPSG:29903", "--hide-ballpark",
                          "-o", "PROJ", "-q"], capture_output=True, text=True, check=True)
    first = run.stdout.split("\n\n")[0]
    assert "+inv +proj=helmert +x=482.5 +y=-130.6 +z=564.6 +rx=-1.042 +ry=-0.214" in " ".join(
        first.split())
    assert "+rz=-0.631 +s=8.15 +convention=position_vector" in " ".join(first.split())


@pytest.mark.skipif(CS2CS is None, reason="PROJ's cs2cs is not installed")
@pytest.mark.parametrize("grid, epsg", [("itm", "EPSG:2157"), ("irish", "EPSG:29903")])
def test_the_irish_grids_agree_with_proj_within_a_millimetre_both_ways(island, grid, epsg):
    lat, lon = island
    easting, northing = gridmere.to_grid(lat, lon, grid=grid, transform="ostn15")
    proj_e, proj_n = cs2cs("EPSG:4258", epsg, lat, lon)
    assert np.max(np.hypot(easting - proj_e, northing - proj_n)) * 1000.0 < 1.0
    back_lat, back_lon = gridmere.to_latlong(proj_e, proj_n, grid=grid, transform="ostn15")
    proj_lat, proj_lon = cs2cs(epsg, "EPSG:4258", proj_e, proj_n)
    assert np.max(ground_mm(proj_lat, proj_lon, back_lat, back_lon)) < 1.0
