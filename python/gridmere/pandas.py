"""gridmere on pandas frames: the conversions of a frame's columns, added as new columns,
the rows kept in order and every failure named in an ``error`` column."""

import numpy as _np
import pandas as _pd

import gridmere as _gridmere


def _errors_column(status):
    names = {int(code): _gridmere.message(code) for code in _np.unique(status) if code != 0}
    return [names[int(code)] if code != 0 else "" for code in status]


def to_grid(df, lat="lat", lon="lon", digits=10, transform="helmert", threads=0):
    """A copy of ``df`` with ``easting``, ``northing`` (metres, NaN where a row fails),
    ``grid_ref`` (``digits`` digits in all, truncated as :func:`gridmere.grid_ref`
    writes them; "" where a row fails) and ``error`` (the program's message, "" on
    success) added, from the columns ``lat`` and ``lon`` (degrees on the datum of
    ``transform``)."""
    easting, northing, status = _gridmere.to_grid(df[lat].to_numpy(), df[lon].to_numpy(),
                                                  transform=transform, threads=threads,
                                                  errors="status")
    # A failed row's NaN has no reference: "".
    refs = _gridmere.grid_ref(easting, northing, digits=digits, threads=threads, errors="nan")
    out = df.copy()
    out["easting"] = easting
    out["northing"] = northing
    out["grid_ref"] = refs.astype(object)
    out["error"] = _errors_column(status)
    return out


def to_latlong(df, easting="easting", northing="northing", transform="helmert", threads=0):
    """A copy of ``df`` with ``lat``, ``lon`` (degrees on the datum of ``transform``, NaN
    where a row fails) and ``error`` added, from the columns ``easting`` and
    ``northing`` (metres)."""
    lat, lon, status = _gridmere.to_latlong(df[easting].to_numpy(), df[northing].to_numpy(),
                                            transform=transform, threads=threads,
                                            errors="status")
    out = df.copy()
    out["lat"] = lat
    out["lon"] = lon
    out["error"] = _errors_column(status)
    return out


def grid_meta(df):
    """The columns :func:`to_grid` adds to a frame like ``df``, empty: Dask's ``meta``."""
    out = df.iloc[:0].copy()
    out["easting"] = _pd.Series(dtype="float64")
    out["northing"] = _pd.Series(dtype="float64")
    out["grid_ref"] = _pd.Series(dtype="object")
    out["error"] = _pd.Series(dtype="object")
    return out


def latlong_meta(df):
    """The columns :func:`to_latlong` adds to a frame like ``df``, empty."""
    out = df.iloc[:0].copy()
    out["lat"] = _pd.Series(dtype="float64")
    out["lon"] = _pd.Series(dtype="float64")
    out["error"] = _pd.Series(dtype="object")
    return out
