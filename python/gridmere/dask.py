# SPDX-License-Identifier: MIT
"""gridmere on Dask, for more than one machine: the pandas helpers over a
``dask.dataframe`` partition by partition, and the numpy functions over ``dask.array``
chunks. Each worker converts its own partitions with the library's threads; nothing
but the partitions travels. Point a ``distributed.Client`` at a cluster's scheduler and
call these as they stand."""

import math as _math

import dask.array as _da
import numpy as _np

import gridmere as _gridmere
from gridmere import pandas as _gpd


def to_grid(ddf, lat="latitude", lon="longitude", digits=None, transform="helmert",
            threads=1, suffix="", overwrite=False, grid="gb", height=None):
    """:func:`gridmere.pandas.to_grid` on every partition of ``ddf``, lazily; the
    result's columns are those of ``ddf`` and ``grid_ref``, ``easting``, ``northing``,
    ``error`` (with ``height``, ``height`` and ``height_datum`` before it). ``threads`` is
    per partition (1 suits a worker that runs one task a core)."""
    return ddf.map_partitions(_gpd.to_grid, lat=lat, lon=lon, digits=digits,
                              transform=transform, threads=threads, suffix=suffix,
                              overwrite=overwrite, grid=grid, height=height,
                              meta=_gpd.grid_meta(ddf._meta, suffix, overwrite, height))


def to_latlong(ddf, easting="easting", northing="northing", ref=None, transform="helmert",
               threads=1, suffix="", overwrite=False, grid="gb", height=None):
    """:func:`gridmere.pandas.to_latlong` on every partition of ``ddf``, lazily, from the
    ``easting`` and ``northing`` columns or the ``ref`` column of references (and the
    ``height`` column of heights above the datum)."""
    return ddf.map_partitions(_gpd.to_latlong, easting=easting, northing=northing, ref=ref,
                              transform=transform, threads=threads, suffix=suffix,
                              overwrite=overwrite, grid=grid, height=height,
                              meta=_gpd.latlong_meta(ddf._meta, ref, suffix, overwrite, height))


def _known(array):
    """array with its chunk sizes known: a boolean index or a frame's column leaves them
    unknown, and the chunks' offsets (for a failed point's index) need them."""
    if any(_math.isnan(size) for sizes in array.chunks for size in sizes):
        return array.compute_chunk_sizes()
    return array


def _blocks(convert, first, second, transform, threads, errors, order, grid):
    """Both outputs of convert over the chunks, each chunk converted once, and the
    statuses with errors="status". A failed point's index is its index in the whole
    array."""
    _gridmere._check_errors(errors)
    first, second = _da.asarray(first), _da.asarray(second)
    first, second = _known(first), _known(second)
    first, second = _da.broadcast_arrays(first, second)

    def block(a, b, block_info=None):
        try:
            results = convert(a, b, transform=transform, threads=threads, errors=errors,
                              order=order, grid=grid)
        except _gridmere.ConversionError as error:
            # The point's place in the block, then in the whole array, flattened.
            info = block_info[0]
            local = _np.unravel_index(error.index, a.shape)
            place = tuple(start + i for (start, _), i in zip(info["array-location"], local))
            index = int(_np.ravel_multi_index(place, info["shape"])) if place else 0
            raise _gridmere.ConversionError(index, error.status, error.text) from None
        return _np.stack([_np.asarray(r, dtype=_np.float64) for r in results])

    rows = 3 if errors == "status" else 2
    both = _da.map_blocks(block, first, second, new_axis=0, chunks=((rows,),) + first.chunks,
                          dtype="float64")
    out = (both[0], both[1])
    if errors == "status":
        out += (both[2].astype(_np.int32),)
    return out


def to_grid_array(lat, lon, transform="helmert", threads=1, errors="raise", order="latlon",
                  grid="gb"):
    """:func:`gridmere.to_grid` over ``dask.array`` chunks (known or not): ``(easting,
    northing)`` as dask arrays of the chunks of ``lat`` and ``lon``, and the statuses with
    ``errors="status"``; a failed point's index is its index in the whole (flattened)
    input."""
    return _blocks(_gridmere.to_grid, lat, lon, transform, threads, errors, order, grid)


def to_latlong_array(easting, northing, transform="helmert", threads=1, errors="raise",
                     order="latlon", grid="gb"):
    """:func:`gridmere.to_latlong` over ``dask.array`` chunks: ``(lat, lon)`` (``(lon,
    lat)`` with ``order="lonlat"``), and the statuses with ``errors="status"``."""
    return _blocks(_gridmere.to_latlong, easting, northing, transform, threads, errors, order,
                   grid)
