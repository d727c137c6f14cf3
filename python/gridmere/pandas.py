# SPDX-License-Identifier: MIT
"""gridmere on pandas frames: the conversions of a frame's columns, added as new columns
with the command line's CSV names, the rows and the index kept, every failure worded in an
``error`` column as the command line's CSV words it.

A new column never replaces one the frame has: a name already taken is a ``ValueError``
naming it, unless ``suffix=`` makes the new names apart or ``overwrite=True`` is given."""

import numpy as _np
import pandas as _pd

import gridmere as _gridmere

#: The columns each helper adds, as the command line's CSV adds them.
GRID_COLUMNS = ("grid_ref", "easting", "northing", "error")
LATLONG_COLUMNS = ("latitude", "longitude", "error")
REFERENCE_COLUMNS = ("latitude", "longitude", "easting", "northing", "error")
#: The columns ``height=`` adds before ``error``: to_grid's height above the datum, and
#: to_latlong's ellipsoidal height, each with the datum.
GRID_HEIGHT_COLUMNS = ("height", "height_datum")
LATLONG_HEIGHT_COLUMNS = ("ellipsoidal_height", "height_datum")

_MISSING = {int(_gridmere.Status[name]) for name in (
    "LATITUDE_MISSING", "LONGITUDE_MISSING", "EASTING_MISSING", "NORTHING_MISSING",
    "GRID_REFERENCE_MISSING")}


def _names(df, columns, suffix, overwrite):
    """The new columns' names; ValueError for one the frame already has."""
    names = [name + suffix for name in columns]
    if not overwrite:
        taken = [name for name in names if name in df.columns]
        if taken:
            raise ValueError(f"the frame already has a column {taken[0]!r}: pass suffix= "
                             "for new names, or overwrite=True to replace it")
    return names


def _errors_column(status, explain):
    """The whole message of each failed row, "" where a row converted; explain(i) words
    row i's failure."""
    column = _np.full(len(status), "", dtype=object)
    for i in _np.flatnonzero(status):
        code = int(status[i])
        column[i] = _gridmere.message(code) if code in _MISSING else explain(i)
    return column


def _point_messages(first, second, to_grid, transform, grid):
    """explain(i) for the failed row i of the columns first and second, which are read
    as numbers once, and only when a row has failed."""
    code = _gridmere.TRANSFORMS[transform]
    on = _gridmere.GRIDS[grid]
    read = []

    def explain(i):
        if not read:
            read.extend(_gridmere._numbers("column", column)[0] for column in (first, second))
        return _gridmere._hinted(_gridmere._core.point_message(
            to_grid, float(read[0][i]), float(read[1][i]), on, code))

    return explain


def _with_height(columns, height_columns):
    """The new columns with the height's before the error column, when there are any."""
    return tuple(columns[:-1]) + tuple(height_columns) + (columns[-1],)


def _heights(lat, lon, given, to_ellipsoidal, status, errors, threads):
    """The height columns of rows at (lat, lon) with heights given (the other way, and the
    datum), and errors with each converted row's height failure; a missing height leaves
    its row's height columns empty (NaN, "") and no error, as the command line's CSV
    does."""
    lat = _np.asarray(_np.ma.getdata(lat), dtype=float)
    lon = _np.asarray(_np.ma.getdata(lon), dtype=float)
    values = _gridmere._numbers("height", given)[0]
    convert = _gridmere.ellipsoidal_heights if to_ellipsoidal else _gridmere.heights
    out, datum, code = convert(lat, lon, values, threads=threads, errors="status")
    datum = datum.astype(object)
    quiet = _np.isnan(values) | (status != 0)
    out[quiet] = _np.nan
    datum[quiet] = ""
    errors = errors.copy()
    for i in _np.flatnonzero((code != 0) & ~quiet):
        errors[i] = _gridmere._core.height_message(int(to_ellipsoidal), float(lat[i]),
                                                   float(lon[i]), float(values[i]))
    return out, datum, errors


def _frame_with(df, names, columns):
    out = df.copy()
    for name, values in zip(names, columns):
        out[name] = values
    return out


def to_grid(df, lat="latitude", lon="longitude", digits=None, transform="helmert", threads=0,
            suffix="", overwrite=False, grid="gb", height=None):
    """A copy of ``df`` with ``grid_ref`` (the rounded ten-figure reference, or with
    ``digits`` the truncated one, as :func:`gridmere.grid_ref` writes them; "" where a
    row fails), ``easting``, ``northing`` (metres, NaN where a row fails) and ``error``
    (the program's whole message, "" on success) added, from the columns ``lat`` and
    ``lon`` (degrees on the datum of ``transform``; float, int, nullable or object
    columns, a missing value "Latitude missing"), on ``grid`` (``"gb"``, ``"irish"`` or
    ``"itm"``).

    With ``height``, the column of ellipsoidal heights (metres, GRS80), ``height`` (above
    the local datum by OSGM15, :func:`gridmere.heights`) and ``height_datum`` come before
    ``error``."""
    names = _names(df, _with_height(GRID_COLUMNS, GRID_HEIGHT_COLUMNS if height else ()),
                   suffix, overwrite)
    easting, northing, status = _gridmere.to_grid(df[lat], df[lon], transform=transform,
                                                  threads=threads, errors="status", grid=grid)
    easting, northing = _np.ma.getdata(easting), _np.ma.getdata(northing)
    refs = _gridmere.grid_ref(easting, northing, digits=digits, threads=threads, errors="nan",
                              grid=grid)
    errors = _errors_column(status, _point_messages(df[lat], df[lon], True, transform, grid))
    columns = (refs.astype(object), easting, northing)
    if height is not None:
        lat_values = _gridmere._numbers("lat", df[lat])[0]
        lon_values = _gridmere._numbers("lon", df[lon])[0]
        above, datum, errors = _heights(lat_values, lon_values, df[height], False, status,
                                        errors, threads)
        columns += (above, datum)
    return _frame_with(df, names, columns + (errors,))


def to_latlong(df, easting="easting", northing="northing", ref=None, transform="helmert",
               threads=0, suffix="", overwrite=False, grid="gb", height=None):
    """A copy of ``df`` with ``latitude``, ``longitude`` (degrees on the datum of
    ``transform``, NaN where a row fails) and ``error`` added, from the columns
    ``easting`` and ``northing`` (metres); or, with ``ref``, from that column of grid
    references read as every face reads them (a short one at its square's centre), and
    then the ``easting`` and ``northing`` of the point converted are added too, as the
    command line's ``--ref`` adds them. ``grid`` is ``"gb"``, ``"irish"`` or ``"itm"``.

    With ``height``, the column of heights above the local datum (metres),
    ``ellipsoidal_height`` (GRS80, :func:`gridmere.ellipsoidal_heights`) and ``height_datum``
    come before ``error``."""
    extra = LATLONG_HEIGHT_COLUMNS if height else ()
    if ref is not None:
        names = _names(df, _with_height(REFERENCE_COLUMNS, extra), suffix, overwrite)
        texts = df[ref]
        e, n, _, read = _gridmere.parse_grid_ref(texts, threads=threads, errors="status",
                                                 grid=grid)
        lat, lon, status = _gridmere.to_latlong(e, n, transform=transform, threads=threads,
                                                errors="status", grid=grid)
        flat = _gridmere._texts(texts)[0]
        status = _np.where(read != 0, read, status)
        lat[read != 0] = _np.nan
        lon[read != 0] = _np.nan

        conversion = _point_messages(e, n, False, transform, grid)
        on = _gridmere.GRIDS[grid]

        def explain(i):
            if read[i]:
                return _gridmere._grid_ref_message(flat[i], on)
            return conversion(i)

        errors = _errors_column(status, explain)
        columns = (lat, lon, e, n)
    else:
        names = _names(df, _with_height(LATLONG_COLUMNS, extra), suffix, overwrite)
        lat, lon, status = _gridmere.to_latlong(df[easting], df[northing], transform=transform,
                                                threads=threads, errors="status", grid=grid)
        errors = _errors_column(status, _point_messages(df[easting], df[northing], False,
                                                        transform, grid))
        lat, lon = _np.ma.getdata(lat), _np.ma.getdata(lon)
        columns = (lat, lon)
    if height is not None:
        above, datum, errors = _heights(lat, lon, df[height], True, status, errors, threads)
        columns += (above, datum)
    return _frame_with(df, names, columns + (errors,))


def _meta(df, names, kinds):
    out = df.iloc[:0].copy()
    for name, kind in zip(names, kinds):
        out[name] = _pd.Series(dtype=kind)
    return out


def grid_meta(df, suffix="", overwrite=False, height=None):
    """The columns :func:`to_grid` adds to a frame like ``df``, empty: Dask's ``meta``."""
    extra = GRID_HEIGHT_COLUMNS if height else ()
    return _meta(df, _names(df, _with_height(GRID_COLUMNS, extra), suffix, overwrite),
                 _with_height(("object", "float64", "float64", "object"),
                              ("float64", "object") if height else ()))


def latlong_meta(df, ref=None, suffix="", overwrite=False, height=None):
    """The columns :func:`to_latlong` adds to a frame like ``df``, empty."""
    extra = LATLONG_HEIGHT_COLUMNS if height else ()
    kinds = ("float64", "object") if height else ()
    if ref is not None:
        return _meta(df, _names(df, _with_height(REFERENCE_COLUMNS, extra), suffix, overwrite),
                     _with_height(("float64", "float64", "float64", "float64", "object"), kinds))
    return _meta(df, _names(df, _with_height(LATLONG_COLUMNS, extra), suffix, overwrite),
                 _with_height(("float64", "float64", "object"), kinds))
