"""gridmere on pandas frames: the conversions of a frame's columns, added as new columns,
the rows kept in order and every failure named in an ``error`` column."""

import numpy as _np
import pandas as _pd

import gridmere as _gridmere


def _errors_column(status, first, second, to_grid, transform):
    """The whole message of each failed row, as the command line's CSV error column
    gives it ("Invalid latitude entered: 95"); "" where a row converted."""
    column = _np.full(len(status), "", dtype=object)
    code = _gridmere.TRANSFORMS[transform]
    for i in _np.flatnonzero(status):
        column[i] = _gridmere._core.point_message(to_grid, float(first[i]), float(second[i]),
                                                  code)
    return column


def to_grid(df, lat="latitude", lon="longitude", digits=None, transform="helmert", threads=0):
    """A copy of ``df`` with ``grid_ref`` (the rounded ten-figure reference, or with
    ``digits`` the truncated one, as :func:`gridmere.grid_ref` writes them; "" where a
    row fails), ``easting``, ``northing`` (metres, NaN where a row fails) and ``error``
    (the program's whole message, "" on success) added, the command line's CSV columns,
    from the columns ``lat`` and ``lon`` (degrees on the datum of ``transform``)."""
    first = df[lat].to_numpy()
    second = df[lon].to_numpy()
    easting, northing, status = _gridmere.to_grid(first, second, transform=transform,
                                                  threads=threads, errors="status")
    # A failed row's NaN has no reference: "".
    refs = _gridmere.grid_ref(easting, northing, digits=digits, threads=threads, errors="nan")
    out = df.copy()
    out["grid_ref"] = refs.astype(object)
    out["easting"] = easting
    out["northing"] = northing
    out["error"] = _errors_column(status, first, second, True, transform)
    return out


def to_latlong(df, easting="easting", northing="northing", transform="helmert", threads=0):
    """A copy of ``df`` with ``latitude``, ``longitude`` (degrees on the datum of
    ``transform``, NaN where a row fails) and ``error`` added, from the columns
    ``easting`` and ``northing`` (metres)."""
    first = df[easting].to_numpy()
    second = df[northing].to_numpy()
    lat, lon, status = _gridmere.to_latlong(first, second, transform=transform,
                                            threads=threads, errors="status")
    out = df.copy()
    out["latitude"] = lat
    out["longitude"] = lon
    out["error"] = _errors_column(status, first, second, False, transform)
    return out


def grid_meta(df):
    """The columns :func:`to_grid` adds to a frame like ``df``, empty: Dask's ``meta``."""
    out = df.iloc[:0].copy()
    out["grid_ref"] = _pd.Series(dtype="object")
    out["easting"] = _pd.Series(dtype="float64")
    out["northing"] = _pd.Series(dtype="float64")
    out["error"] = _pd.Series(dtype="object")
    return out


def latlong_meta(df):
    """The columns :func:`to_latlong` adds to a frame like ``df``, empty."""
    out = df.iloc[:0].copy()
    out["latitude"] = _pd.Series(dtype="float64")
    out["longitude"] = _pd.Series(dtype="float64")
    out["error"] = _pd.Series(dtype="object")
    return out
