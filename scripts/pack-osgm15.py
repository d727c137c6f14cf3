#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Packs the three OSGM15 geoid grids (the GeoTIFFs that PROJ distributes: uk_os_OSGM15_GB.tif,
uk_os_OSGM15_Belfast.tif, uk_os_OSGM15_Malin.tif) into data/osgm15/osgm15.bin, the layout
described in data/osgm15/README.md. Reads the TIFFs by itself (tiled float32, deflate with the
floating-point predictor), so it needs nothing beyond Python.

Usage: scripts/pack-osgm15.py GB.tif BELFAST.tif MALIN.tif data/osgm15/osgm15.bin
"""
import math
import struct
import sys
import zlib

MAGIC = b"GMGEOID1"
NO_DATA = -32768.0

# TIFF and GeoTIFF tags read here.
WIDTH, LENGTH, BITS, COMPRESSION, PREDICTOR = 256, 257, 258, 259, 317
TILE_WIDTH, TILE_LENGTH, TILE_OFFSETS, TILE_COUNTS = 322, 323, 324, 325
SAMPLES, SAMPLE_FORMAT = 277, 339
PIXEL_SCALE, TIEPOINT, GEO_KEYS, GDAL_NODATA = 33550, 33922, 34735, 42113
RASTER_TYPE_KEY, PIXEL_IS_POINT = 1025, 2

TYPES = {1: ("B", 1), 2: ("s", 1), 3: ("H", 2), 4: ("I", 4), 11: ("f", 4), 12: ("d", 8),
         16: ("Q", 8)}


def read_tags(data):
    if data[:4] != b"II*\x00":
        raise ValueError("not a little-endian classic TIFF")
    (offset,) = struct.unpack_from("<I", data, 4)
    (count,) = struct.unpack_from("<H", data, offset)
    tags = {}
    for i in range(count):
        tag, kind, n, value = struct.unpack_from("<HHII", data, offset + 2 + 12 * i)
        code, size = TYPES[kind]
        where = offset + 2 + 12 * i + 8 if size * n <= 4 else value
        raw = data[where:where + size * n]
        tags[tag] = raw.decode("latin-1").rstrip("\x00 ") if kind == 2 else \
            struct.unpack(f"<{n}{code}", raw)
    return tags


def undo_float_predictor(row, width):
    """Undoes the floating-point predictor on one row of a tile: the bytes were split into
    planes (most significant first) and differenced along the row."""
    acc = bytearray(row)
    for i in range(1, len(acc)):
        acc[i] = (acc[i] + acc[i - 1]) & 0xFF
    values = bytearray(4 * width)
    for i in range(width):
        # the planes hold big-endian bytes; write each float little-endian
        for plane in range(4):
            values[4 * i + 3 - plane] = acc[plane * width + i]
    return values


def read_grid(path):
    data = open(path, "rb").read()
    tags = read_tags(data)
    if (tags[BITS], tags[SAMPLES], tags[SAMPLE_FORMAT], tags[COMPRESSION], tags[PREDICTOR]) != \
            ((32,), (1,), (3,), (8,), (3,)):
        raise ValueError(f"{path}: not one band of float32, deflate, floating-point predictor")
    keys = tags[GEO_KEYS]
    raster_type = {keys[i]: keys[i + 3] for i in range(4, 4 + 4 * keys[3], 4)}.get(RASTER_TYPE_KEY)
    if raster_type != PIXEL_IS_POINT:
        raise ValueError(f"{path}: the nodes are not pixel-is-point")
    cols, rows = tags[WIDTH][0], tags[LENGTH][0]
    tile_w, tile_h = tags[TILE_WIDTH][0], tags[TILE_LENGTH][0]
    across = (cols + tile_w - 1) // tile_w
    values = [[0.0] * cols for _ in range(rows)]
    for t, (offset, size) in enumerate(zip(tags[TILE_OFFSETS], tags[TILE_COUNTS])):
        tile = zlib.decompress(data[offset:offset + size])
        if len(tile) != 4 * tile_w * tile_h:
            raise ValueError(f"{path}: tile {t} has {len(tile)} bytes")
        top, left = (t // across) * tile_h, (t % across) * tile_w
        for r in range(tile_h):
            if top + r >= rows:
                break
            row = undo_float_predictor(tile[4 * tile_w * r:4 * tile_w * (r + 1)], tile_w)
            floats = struct.unpack(f"<{tile_w}f", row)
            for c in range(min(tile_w, cols - left)):
                values[top + r][left + c] = floats[c]
    no_data = float(tags[GDAL_NODATA]) if GDAL_NODATA in tags else None
    flat = []
    for row in values:
        for v in row:
            flat.append(math.nan if v == no_data else v)
    lon_step, lat_step = tags[PIXEL_SCALE][0], tags[PIXEL_SCALE][1]
    west, north = tags[TIEPOINT][3], tags[TIEPOINT][4]
    return cols, rows, west, north, lon_step, lat_step, flat


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    out = bytearray(MAGIC)
    for path in sys.argv[1:4]:
        cols, rows, west, north, lon_step, lat_step, flat = read_grid(path)
        out += struct.pack("<HHdddd", cols, rows, west, north, lon_step, lat_step)
        out += struct.pack(f"<{len(flat)}f", *flat)
        known = [v for v in flat if not math.isnan(v)]
        print(f"{path}: {cols} x {rows}, {len(known)} values {min(known):.3f} to "
              f"{max(known):.3f} m")
    with open(sys.argv[4], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
