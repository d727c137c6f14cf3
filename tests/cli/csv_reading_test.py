# SPDX-License-Identifier: MIT
"""gridmere-cli --csv held to Python's csv module, which reads CSV as spreadsheets do.

Random files of quotes, delimiters, line breaks, spaces and references, with a comma or
a semicolon between fields: every row the module reads comes out at its place, as wide
as the header (a short row padded with empty fields), then the new columns, then the
fields beyond the header's; the output reads back with the same module; a ragged row is
never converted, and says so; only a quoted field open at the end is reported.

    csv_reading_test.py GRIDMERE_CLI
"""
import csv
import io
import random
import subprocess
import sys

CLI = sys.argv[1]
PIECES = ["TG 51409 13177", "SU 1 2", "a", " ", ",", ";", '"', '""', "\n", "\r\n", "\r",
          'Pole 6" dia', '"q"', "é", "x y"]


def read(text, delimiter):
    rows = csv.reader(io.StringIO(text, newline=""), delimiter=delimiter, strict=False)
    return [row for row in rows if row != []]  # an empty line is no row


def check(body, delimiter, rng):
    header = delimiter.join(["id", "ref", "note"])
    text = header + rng.choice(["\n", "\r\n"]) + body
    run = subprocess.run([CLI, "--csv", "--delimiter", delimiter, "--ref", "ref", "to-latlong"],
                         input=text.encode(), capture_output=True, check=False)
    assert run.returncode in (0, 1), (text, run.stderr)
    read_in = read(text, delimiter)
    read_out = read(run.stdout.decode(), delimiter)
    assert len(read_out) == len(read_in), (text, run.stdout, run.returncode, run.stderr)
    width = len(read_in[0])
    for row_in, row_out in zip(read_in[1:], read_out[1:]):
        padded = row_in[:width] + [""] * (width - len(row_in))
        assert row_out[:width] == padded, (text, row_in, row_out)
        assert row_out[width + 5:] == row_in[width:], (text, row_in, row_out)
        # A row short of trailing fields only, that reaches the ref column, is read padded.
        read_padded = 2 <= len(row_in) < width
        if len(row_in) != width and not read_padded:
            assert row_out[width:width + 4] == ["", "", "", ""], (text, row_out)
            ends_open = row_out[width + 4].startswith("the CSV input ends inside")
            assert ends_open or row_out[width + 4].startswith("row has "), (text, row_out)
        elif row_out[width + 4] == "":  # converted: the reference's easting and northing
            assert all(float(n) >= 0 for n in row_out[width + 2:width + 4]), (text, row_out)
    # Only a quoted field open at the end ends the input, and its row says so too.
    message = "the CSV input ends inside a quoted field"
    last_says = len(read_out) > 1 and read_out[-1][width + 4] == message
    assert (message in run.stderr.decode()) == last_says, (text, run.stderr)
    assert run.stderr.decode() in ("", "error: " + message + "\n"), (text, run.stderr)


def main():
    rng = random.Random(1912)
    for _ in range(600):
        delimiter = rng.choice([",", ";"])
        body = "".join(rng.choice(PIECES) for _ in range(rng.randrange(40)))
        check(body, delimiter, rng)
    print("600 random files read as Python's csv module reads them")


main()
