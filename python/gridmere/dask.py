"""gridmere on Dask, for more than one machine: the pandas helpers over a
``dask.dataframe`` partition by partition, and the numpy functions over ``dask.array``
chunks. Each worker converts its own partitions with the library's threads; nothing
but the partitions travels. Point a ``distributed.Client`` at a cluster's scheduler and
call these as they stand."""

import dask.array as _da
import numpy as _np

import gridmere as _gridmere
from gridmere import pandas as _gpd


def to_grid(ddf, lat="latitude", lon="longitude", digits=None, transform="helmert",
            threads=1):
    """:func:`gridmere.pandas.to_grid` on every partition of ``ddf``, lazily; the
    result's columns are those of ``ddf`` and ``grid_ref``, ``easting``, ``northing``,
    ``error``. ``threads`` is per partition (1 suits a worker that runs one task a
    core)."""
    return ddf.map_partitions(_gpd.to_grid, lat=lat, lon=lon, digits=digits,
                              transform=transform, threads=threads,
                              meta=_gpd.grid_meta(ddf._meta))


def to_latlong(ddf, easting="easting", northing="northing", transform="helmert", threads=1):
    """:func:`gridmere.pandas.to_latlong` on every partition of ``ddf``, lazily."""
    return ddf.map_partitions(_gpd.to_latlong, easting=easting, northing=northing,
                              transform=transform, threads=threads,
                              meta=_gpd.latlong_meta(ddf._meta))


def _blocks(convert, first, second, transform, threads, errors):
    """Both outputs of convert over the chunks, each chunk converted once."""
    def block(a, b):
        return _np.stack(convert(a, b, transform=transform, threads=threads, errors=errors))

    first, second = _da.broadcast_arrays(_da.asarray(first), _da.asarray(second))
    both = _da.map_blocks(block, first, second, new_axis=0, chunks=((2,),) + first.chunks,
                          dtype="float64")
    return both[0], both[1]


def to_grid_array(lat, lon, transform="helmert", threads=1, errors="raise"):
    """:func:`gridmere.to_grid` over ``dask.array`` chunks: ``(easting, northing)`` as dask
    arrays of the chunks of ``lat`` and ``lon``."""
    return _blocks(_gridmere.to_grid, lat, lon, transform, threads, errors)


def to_latlong_array(easting, northing, transform="helmert", threads=1, errors="raise"):
    """:func:`gridmere.to_latlong` over ``dask.array`` chunks: ``(lat, lon)``."""
    return _blocks(_gridmere.to_latlong, easting, northing, transform, threads, errors)
