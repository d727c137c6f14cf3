#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Packs the Ordnance Survey's OSTN15 shifts (OSTN15_shifts.csv, optionally .xz) into
data/ostn15/ostn15_shifts.bin, the layout described in data/ostn15/README.md.

Usage: scripts/pack-ostn15.py OSTN15_shifts.csv.xz data/ostn15/ostn15_shifts.bin
"""
import csv
import io
import lzma
import struct
import sys

COLUMNS = 701  # nodes from 0 to 700 km east
ROWS = 1251  # nodes from 0 to 1250 km north
MAGIC = b"OSTN15mm"


def millimetres(text):
    """A shift given to the millimetre ("90.750", "-82.02") as whole millimetres."""
    sign = -1 if text.startswith("-") else 1
    whole, _, fraction = text.lstrip("+-").partition(".")
    if len(fraction) > 3 or not (whole + fraction).isdigit():
        raise ValueError(f"not a shift to the millimetre: {text!r}")
    return sign * (int(whole) * 1000 + int(fraction.ljust(3, "0")))


def read_shifts(path):
    raw = lzma.open(path, "rb") if path.endswith(".xz") else open(path, "rb")
    with raw, io.TextIOWrapper(raw, encoding="ascii", newline="") as text:
        rows = csv.reader(text)
        header = next(rows)
        if header[:5] != ["Point_ID", "ETRS89_Easting", "ETRS89_Northing",
                          "ETRS89_OSGB36_EShift", "ETRS89_OSGB36_NShift"]:
            raise ValueError(f"unexpected header {header}")
        east, north = [], []
        for expected_id, row in enumerate(rows, start=1):
            point_id, easting, northing = int(row[0]), int(row[1]), int(row[2])
            column, line = (expected_id - 1) % COLUMNS, (expected_id - 1) // COLUMNS
            if (point_id, easting, northing) != (expected_id, column * 1000, line * 1000):
                raise ValueError(f"row {expected_id} out of order: {row[:3]}")
            east.append(millimetres(row[3]))
            north.append(millimetres(row[4]))
    if len(east) != COLUMNS * ROWS:
        raise ValueError(f"{len(east)} rows, expected {COLUMNS * ROWS}")
    return east, north


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    east, north = read_shifts(sys.argv[1])
    east_base, north_base = min(east), min(north)
    if max(east) - east_base > 0xFFFF or max(north) - north_base > 0xFFFF:
        raise ValueError("shifts span more than 65.535 m")
    nodes = bytearray()
    for e, n in zip(east, north):
        nodes += struct.pack("<HH", e - east_base, n - north_base)
    with open(sys.argv[2], "wb") as out:
        out.write(MAGIC)
        out.write(struct.pack("<HHii", COLUMNS, ROWS, east_base, north_base))
        out.write(nodes)
    print(f"{len(east)} nodes, east base {east_base} mm, north base {north_base} mm")


if __name__ == "__main__":
    main()
