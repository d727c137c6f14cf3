# SPDX-License-Identifier: MIT
"""The numpy functions against gridmere-cli on the same inputs (bit for bit, every
transform, every error), threads against one thread, and the argument checks."""
import decimal
import json
import subprocess

import numpy as np
import pytest

import gridmere

TRANSFORMS = {"helmert": ["--transform", "helmert"], "ostn15": ["--transform", "ostn15"],
              "none": ["--datum", "osgb36"]}


def plain(value):
    """value in plain decimal notation that reads back to the same double."""
    return format(decimal.Decimal(repr(float(value))), "f")


def cli_json(cli, options, lines):
    run = subprocess.run([cli, "--json", *options], input="\n".join(lines) + "\n",
                         capture_output=True, text=True, check=False)
    return [json.loads(line) for line in run.stdout.splitlines()]


@pytest.fixture(scope="module")
def positions():
    rng = np.random.default_rng(2026)
    lat = np.concatenate([rng.uniform(49.8, 61.0, 300), [64.15, 0.0, 61.3, 95.0, np.nan]])
    lon = np.concatenate([rng.uniform(-8.0, 1.9, 300), [-21.94, 0.0, -1.0, 1.0, 1.0]])
    return lat, lon


def expect_same(got, expected):
    """The same values, bit for bit (NaN and the sign of zero included)."""
    got = np.asarray(got)
    expected = np.asarray(expected, dtype=got.dtype)
    assert got.tobytes() == expected.tobytes()


@pytest.mark.parametrize("transform", TRANSFORMS)
def test_both_ways_are_the_command_lines_doubles_and_messages(cli, positions, transform):
    lat, lon = positions
    easting, northing, status = gridmere.to_grid(lat, lon, transform=transform, errors="status")
    lines = [f"{plain(a)} {plain(b)}" for a, b in zip(lat, lon)]
    answers = cli_json(cli, [*TRANSFORMS[transform], "to-grid"], lines[:-1])
    for i, answer in enumerate(answers):
        if "error" in answer:
            # The command line adds the detail after the message.
            assert gridmere.message(status[i]) == answer["error"].split(": ")[0], lines[i]
            assert np.isnan(easting[i]) and np.isnan(northing[i])
        else:
            assert status[i] == 0
            expect_same([easting[i], northing[i]], [answer["easting"], answer["northing"]])
    assert gridmere.message(status[-1]) == "Invalid latitude entered"  # NaN in
    ok = status == 0
    back = [f"{plain(e)} {plain(n)}" for e, n in zip(easting[ok], northing[ok])]
    lat2, lon2 = gridmere.to_latlong(easting[ok], northing[ok], transform=transform)
    answers = cli_json(cli, [*TRANSFORMS[transform], "to-latlong"], back)
    expect_same(lat2, [a["latitude"] for a in answers])
    expect_same(lon2, [a["longitude"] for a in answers])


def test_references_and_texts_are_the_command_lines(cli, positions):
    lat, lon = positions
    easting, northing, status = gridmere.to_grid(lat, lon, errors="status")
    ok = status == 0
    easting, northing = easting[ok], northing[ok]
    lines = [f"{plain(a)} {plain(b)}" for a, b in zip(lat[ok], lon[ok])]
    for digits in (2, 4, 6, 8, 10):
        refs = gridmere.grid_ref(easting, northing, digits=digits)
        answers = cli_json(cli, ["--digits", str(digits), "to-grid"], lines)
        assert refs.tolist() == [a["gridRef"] for a in answers]
    assert gridmere.grid_ref(651409.9, 313177.3, digits=0) == "TG"
    # Without digits, the rounded ten-figure reference the command line writes.
    refs = gridmere.grid_ref(easting, northing)
    assert refs.tolist() == [a["gridRef"] for a in cli_json(cli, ["to-grid"], lines)]
    refs, status = gridmere.grid_ref([651409.9, -1.0], [313177.3, 0.0], errors="status")
    assert refs.tolist() == ["TG 51410 13177", ""]
    assert status[1] == gridmere.Status.OUTSIDE_GRID

    texts = ["TG 51409 13177", "tq 302,796", "TQ", "651409.903 313177.270", "ZZ 0 0",
             "SU 12345 6789", "TI 123 456"]
    # Each reading as the command line's: its default (the centre), --corner, --centre.
    for point, options in (("centre", []), ("corner", ["--corner"]),
                           ("centre_always", ["--centre"])):
        e, n, digits, status = gridmere.parse_grid_ref(texts, point=point, errors="status")
        for i, answer in enumerate(cli_json(cli, [*options, "to-latlong"], texts)):
            if "error" in answer:
                assert answer["error"] == gridmere.explain(texts[i]).replace(
                    "looks like a latitude and longitude",
                    "looks like a latitude and longitude: use to-grid")
                assert np.isnan(e[i]) and digits[i] == 0
            else:
                assert (e[i], n[i]) == (answer["easting"], answer["northing"])
        assert digits[:4].tolist() == [10, 6, 0, 10]

    texts = ["52:39:28.716N 1:42:57.738E", "0.1246W 51.5007N", "51.5007, -0.1246", "95N 1E",
             "52.5Q 1E"]
    plat, plon, status = gridmere.parse_position(texts, errors="status")
    for i, answer in enumerate(cli_json(cli, ["to-grid"], texts)):
        if "error" in answer:
            assert gridmere.explain(texts[i], "position") == answer["error"]
            assert gridmere.Status(status[i]).name == answer["status"]
        else:
            assert (plat[i], plon[i]) == (answer["latitude"], answer["longitude"])


@pytest.mark.parametrize("transform", TRANSFORMS)
def test_threads_give_the_answers_of_one_thread(transform):
    rng = np.random.default_rng(7)
    lat = rng.uniform(49.9, 60.9, 100_003)
    lon = rng.uniform(-7.5, 1.7, 100_003)
    one = gridmere.to_grid(lat, lon, transform=transform, threads=1, errors="status")
    for threads in (0, 3, 8):
        many = gridmere.to_grid(lat, lon, transform=transform, threads=threads, errors="status")
        for a, b in zip(one, many):
            expect_same(a, b)
    refs = gridmere.grid_ref(one[0], one[1], threads=1, errors="nan")
    assert np.array_equal(refs, gridmere.grid_ref(one[0], one[1], threads=0, errors="nan"))


def test_errors_name_the_first_failing_index():
    with pytest.raises(gridmere.ConversionError) as raised:
        gridmere.to_grid([52.0, 52.0, 52.0, 64.15], [1.0, 1.0, 1.0, -21.94])
    assert str(raised.value) == "index 3: Position outside OS grid range"
    assert (raised.value.index, raised.value.status) == (3, 5)
    assert isinstance(raised.value, ValueError)
    easting, northing = gridmere.to_grid([52.0, 95.0], [1.0, 1.0], errors="nan")
    assert not np.isnan(easting[0]) and np.isnan(easting[1]) and np.isnan(northing[1])
    with pytest.raises(gridmere.ConversionError, match="index 1: Invalid OS grid letters"):
        gridmere.parse_grid_ref(["TQ", "TI 1 2"])


def test_shapes_follow_the_input():
    easting, northing = gridmere.to_grid(np.full((2, 3), 52.0), 1.0)
    assert easting.shape == (2, 3) and easting.dtype == np.float64
    assert gridmere.grid_ref(easting, northing, digits=6).shape == (2, 3)
    # Scalars in, Python scalars out.
    easting, _ = gridmere.to_grid(52.0, 1.0)
    assert type(easting) is float
    assert type(gridmere.grid_ref(easting, 300000.0)) is str
    import pandas as pd
    lat, _ = gridmere.to_latlong(pd.Series([651409, 530270]), pd.Series([313177, 179641]))
    assert lat.shape == (2,)


@pytest.mark.parametrize("call, error", [
    (lambda: gridmere.to_grid(["52"], [1.0]), TypeError),
    (lambda: gridmere.to_grid([52.0, 51.0], [1.0, 2.0, 3.0]), ValueError),
    (lambda: gridmere.to_grid(52.0, 1.0, transform="wgs84"), ValueError),
    (lambda: gridmere.to_grid(52.0, 1.0, threads=-1), ValueError),
    (lambda: gridmere.to_grid(52.0, 1.0, errors="ignore"), ValueError),
    (lambda: gridmere.to_latlong([1 + 2j], [0.0]), TypeError),
    (lambda: gridmere.grid_ref(1.0, 1.0, digits=7), ValueError),
    (lambda: gridmere.parse_grid_ref([b"TQ"]), TypeError),
    (lambda: gridmere.parse_position([5]), TypeError),
    (lambda: gridmere.message(5.7), TypeError),
    (lambda: gridmere.to_grid(52.0, 1.0, threads=2**40), ValueError),
])
def test_bad_arguments_are_refused_at_once(call, error):
    with pytest.raises(error):
        call()


def test_every_function_says_its_units_and_errors():
    for function in (gridmere.to_grid, gridmere.to_latlong, gridmere.grid_ref,
                     gridmere.parse_grid_ref, gridmere.parse_position):
        assert "degrees" in function.__doc__ or "metres" in function.__doc__
        assert "fail" in function.__doc__
