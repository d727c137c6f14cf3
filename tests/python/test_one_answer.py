# SPDX-License-Identifier: MIT
"""One table of questions (tests/one_answer_table.txt) asked of every face with its
defaults: the command line, the C interface (through ctypes), the C++ API (a program
built against the library), the numpy functions and the pandas helpers. Every face gives
the command line's reference, position and whole message, bit for bit."""
import ctypes
import json
import os
import pathlib
import subprocess

import numpy as np
import pandas as pd
import pytest

import gridmere
import gridmere.pandas

TABLE = pathlib.Path(__file__).resolve().parent.parent / "one_answer_table.txt"


def questions():
    rows = []
    for line in TABLE.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            direction, text = line.split("\t")
            rows.append((direction, text))
    return rows


def cli_answer(cli, direction, text):
    """The command line's answer: ("ref", "TG 51474 13183"), ("position", (lat, lon)) or
    ("error", MESSAGE)."""
    run = subprocess.run([cli, "--json", direction, text], capture_output=True, text=True,
                         check=False)
    answer = json.loads(run.stdout)
    if "error" in answer:
        return ("error", answer["error"])
    if direction == "to-grid":
        return ("ref", answer["gridRef"])
    return ("position", (answer["latitude"], answer["longitude"]))


@pytest.fixture(scope="module")
def expected(cli):
    return [cli_answer(cli, direction, text) for direction, text in questions()]


def test_cpp_gives_the_command_lines_answers(expected):
    program = os.environ.get("GRIDMERE_ONE_ANSWER")
    if not program:
        pytest.skip("GRIDMERE_ONE_ANSWER is not set")
    lines = subprocess.run([program], input=TABLE.read_text(encoding="utf-8"), capture_output=True,
                           text=True, check=True).stdout.splitlines()
    for (direction, text), answer, line in zip(questions(), expected, lines, strict=True):
        if line.startswith("error: "):
            got = ("error", line[len("error: "):])
        elif direction == "to-grid":
            got = ("ref", line)
        else:
            got = ("position", tuple(float(x) for x in line.split(",")))
        assert got == answer, text


def c_answer(lib, direction, text):
    encoded = text.encode()
    message = ctypes.create_string_buffer(256)
    a, b = ctypes.c_double(), ctypes.c_double()
    if direction == "to-grid":
        status = lib.gridmere_parse_position(encoded, ctypes.byref(a), ctypes.byref(b))
        kind = 1  # GRIDMERE_TEXT_POSITION
    else:
        digits = ctypes.c_int()
        status = lib.gridmere_parse_grid_ref(encoded, ctypes.byref(a), ctypes.byref(b),
                                             ctypes.byref(digits))
        kind = 0  # GRIDMERE_TEXT_GRID_REF
    if status != 0:
        assert lib.gridmere_explain(encoded, kind, message, len(message)) == status
        return ("error", message.value.decode())
    x, y = ctypes.c_double(), ctypes.c_double()
    convert = lib.gridmere_to_grid if direction == "to-grid" else lib.gridmere_to_latlong
    status = convert(a, b, 0, ctypes.byref(x), ctypes.byref(y))
    if status != 0:
        return ("error", lib.gridmere_message(status).decode())
    if direction == "to-latlong":
        return ("position", (x.value, y.value))
    reference = ctypes.create_string_buffer(32)
    assert lib.gridmere_grid_ref_rounded(x, y, reference, len(reference)) == 0
    return ("ref", reference.value.decode())


def test_c_gives_the_command_lines_answers(expected):
    path = os.environ.get("GRIDMERE_LIB")
    if not path:
        pytest.skip("GRIDMERE_LIB is not set")
    lib = ctypes.CDLL(path)
    double_p = ctypes.POINTER(ctypes.c_double)
    lib.gridmere_to_grid.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_int, double_p,
                                     double_p]
    lib.gridmere_to_latlong.argtypes = lib.gridmere_to_grid.argtypes
    lib.gridmere_grid_ref_rounded.argtypes = [ctypes.c_double, ctypes.c_double, ctypes.c_char_p,
                                              ctypes.c_size_t]
    lib.gridmere_explain.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p,
                                     ctypes.c_size_t]
    lib.gridmere_message.restype = ctypes.c_char_p
    for (direction, text), answer in zip(questions(), expected):
        assert c_answer(lib, direction, text) == answer, text


def python_answer(direction, text):
    kind = "position" if direction == "to-grid" else "grid_ref"
    parse = gridmere.parse_position if direction == "to-grid" else gridmere.parse_grid_ref
    try:
        read = parse(text)
    except gridmere.ConversionError:
        return ("error", gridmere.explain(text, kind))
    try:
        if direction == "to-grid":
            return ("ref", str(gridmere.grid_ref(*gridmere.to_grid(read[0], read[1]))))
        lat, lon = gridmere.to_latlong(read[0], read[1])
        return ("position", (float(lat), float(lon)))
    except gridmere.ConversionError as error:
        return ("error", str(error).split(": ", 1)[1])


def test_python_gives_the_command_lines_answers(expected):
    for (direction, text), answer in zip(questions(), expected):
        assert python_answer(direction, text) == answer, text


def test_pandas_gives_the_command_lines_answers(expected):
    grid = [(text, answer) for (direction, text), answer in zip(questions(), expected)
            if direction == "to-grid"]
    lat, lon, status = gridmere.parse_position([text for text, _ in grid], errors="status")
    read = status == 0
    frame = pd.DataFrame({"latitude": lat[read], "longitude": lon[read]})
    out = gridmere.pandas.to_grid(frame)
    for (text, answer), ref, error in zip([g for g, ok in zip(grid, read) if ok], out["grid_ref"],
                                          out["error"]):
        assert (("error", error) if error else ("ref", ref)) == answer, text

    back = [(text, answer) for (direction, text), answer in zip(questions(), expected)
            if direction == "to-latlong"]
    e, n, _, status = gridmere.parse_grid_ref([text for text, _ in back], errors="status")
    read = status == 0
    out = gridmere.pandas.to_latlong(pd.DataFrame({"easting": e[read], "northing": n[read]}))
    for (text, answer), la, lo in zip([b for b, ok in zip(back, read) if ok], out["latitude"],
                                      out["longitude"]):
        assert ("position", (la, lo)) == answer, text
    assert np.all(out["error"] == "")


@pytest.mark.parametrize("transform", ["helmert", "ostn15"])
def test_round_trips_give_the_reference_back_at_every_length(cli, transform):
    """A reference read with every face's default (a short one at its centre, a
    ten-figure one at its metre point) and written back at its own length is itself,
    in Python and through the command line."""
    references = ["TG", "TG 5 1", "TG 51 13", "TG 514 131", "TG 5140 1317", "TG 51409 13177",
                  "SV 91487 11318", "HP 4 0", "NN 166 712", "TQ 30270 79641"]
    options = ["--transform", transform]
    for ref in references:
        easting, northing, digits = gridmere.parse_grid_ref(ref)
        lat, lon = gridmere.to_latlong(easting, northing, transform=transform)
        e, n = gridmere.to_grid(lat, lon, transform=transform)
        back = gridmere.grid_ref(e, n, digits=None if digits == 10 else int(digits))
        assert str(back) == ref
        text = subprocess.run([cli, *options, "--format", "signed", "to-latlong", ref],
                              capture_output=True, text=True, check=True).stdout.strip()
        if digits == 0:
            continue  # --digits takes 2 to 10; the letters alone round-trip in Python above
        length = [] if digits == 10 else ["--digits", str(int(digits))]
        again = subprocess.run([cli, *options, *length, "to-grid", text], capture_output=True,
                               text=True, check=True).stdout.strip()
        assert again == ref, (ref, text)


def test_grid_factors_are_the_command_lines(cli):
    lat = np.array([52.658, 51.5007, 60.8, 49.92])
    lon = np.array([1.717, -0.1246, -0.9, -6.3])
    for transform, options in (("helmert", []), ("ostn15", ["--transform", "ostn15"])):
        convergence, scale = gridmere.grid_factors(lat, lon, transform=transform)
        for i in range(len(lat)):
            run = subprocess.run([cli, "--json", *options, "to-grid", f"{lat[i]!r} {lon[i]!r}"],
                                 capture_output=True, text=True, check=True)
            answer = json.loads(run.stdout)
            assert (convergence[i], scale[i]) == (answer["convergence"], answer["scale"])
