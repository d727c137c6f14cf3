# SPDX-License-Identifier: MIT
"""Gridmere: WGS84, ETRS89 or OSGB36 latitude/longitude to Ordnance Survey National Grid
easting/northing and back, over numpy arrays, exactly as gridmere-cli converts them.

Latitude and longitude are signed decimal degrees (north and east positive), easting and
northing National Grid metres. ``transform`` says how latitude and longitude meet the grid:

- ``"helmert"`` (default): WGS84, by the Ordnance Survey's seven-parameter Helmert set;
- ``"ostn15"``: ETRS89, by the Ordnance Survey's OSTN15 grid of shifts (built in);
- ``"none"``: OSGB36, projected as it is.

Every function takes anything numpy takes (arrays, lists, pandas Series, nullable pandas
columns, masked arrays, scalars), converts on ``threads`` threads (0: every core the
process may use) with the GIL released, and returns float64 arrays of the input's shape,
bit for bit what ``gridmere-cli --json`` prints; scalars in give Python scalars out, and a
masked array in gives a masked array out. ``order="lonlat"`` takes and gives the
longitude first, as pyproj's ``always_xy`` and the command line's ``--order lonlat`` do.

Every face of Gridmere means the same by default: a reference is written as the
ten-figure reference rounded to the metre unless ``digits`` asks for a shorter one
(truncated to its square's south-west corner), and a reference is read at the centre of
its square (a ten-figure one at its metre point) unless ``point="corner"`` is asked for.

Errors, chosen by ``errors``:

- ``"raise"`` (default): a :class:`ConversionError` for the first point that fails;
- ``"nan"``: NaN (or ``""`` for a reference) where a point fails;
- ``"status"``: as ``"nan"``, with an int array of statuses after the results, 0 where a
  point converted; :class:`Status` names each, :func:`message` words it and
  :func:`explain` gives a text's whole message.

A missing value (``None``, ``pd.NA``, NaN in a column of texts, a masked point) is a status
of its own ("Latitude missing", "Grid reference missing"), never an exception outside
``errors="raise"``.

The pandas, Dask and GeoPandas helpers are :mod:`gridmere.pandas`, :mod:`gridmere.dask` and
:mod:`gridmere.geopandas`.

Free software under the MIT licence. The OSTN15 shifts and the OSGM15 geoid built in are
Copyright (c) 2016 Ordnance Survey and the Ministry of Defence (OSGM15: derived from work by
Ordnance Survey), under the two-clause BSD licence; the notices are installed beside the
package's documentation (share/doc/gridmere/THIRD-PARTY.md).
"""

import enum as _enum
import numbers as _numbers_module

import numpy as _np

from . import _core

__all__ = ["ConversionError", "Status", "to_grid", "to_latlong", "grid_factors", "grid_ref",
           "parse_grid_ref", "parse_position", "parse_angle", "explain", "message",
           "heights", "ellipsoidal_heights", "TRANSFORMS", "GRIDS", "POINTS", "ORDERS",
           "HEIGHT_DATUMS", "FRAMES", "__version__"]

__version__ = _core.version
__license__ = "MIT"  # the OSTN15 and OSGM15 data inside: BSD-2-Clause, Ordnance Survey

#: The transforms by name, with the numbers of the C interface.
TRANSFORMS = {name: code for code, name in enumerate(_core.transform_names)}
#: The grids by name, with the numbers of the C interface: the National Grid ("gb"),
#: the Irish Grid ("irish", EPSG:29903) and Irish Transverse Mercator ("itm", EPSG:2157).
GRIDS = {name: code for code, name in enumerate(_core.grid_names)}
#: The points of a reference's square a reading gives, with the C interface's numbers.
POINTS = {"centre": 0, "corner": 1, "centre_always": 2}
#: Which angle comes first, with the C interface's numbers.
ORDERS = {"latlon": 0, "lonlat": 1}
#: The vertical datums of heights above sea level, by the Ordnance Survey's flag numbers
#: (the C interface's GRIDMERE_DATUM_ values): ``{1: "ODN", 2: "St Marys", ...}``.
HEIGHT_DATUMS = dict(_core.height_datum_names)
_DATUM_NAMES = _np.array([HEIGHT_DATUMS.get(flag, "") for flag in range(16)])
#: The reference frames of a GNSS fix, with the C interface's numbers: ETRS89 (the
#: default), ITRF2020 and ITRF2014 at the fix's epoch, and WGS84, taken as ITRF2020.
FRAMES = {"etrs89": 0, "itrf2020": 1, "itrf2014": 2, "wgs84": 3}
_ERRORS = ("raise", "nan", "status")
_KINDS = {"grid_ref": 0, "position": 1, "latitude": 3, "longitude": 4}
_AXES = {"latitude": 0, "longitude": 1}

#: The statuses by the C interface's names (``Status.OUTSIDE_GRID == 5``).
Status = _enum.IntEnum("Status", [(name, code) for code, name in enumerate(_core.status_names)],
                       module=__name__)


class ConversionError(ValueError):
    """A point that did not convert: the program's whole message, with the point's index
    in the (flattened) input as ``index`` and its status as ``status``. It pickles, so
    that it reaches a Dask client as itself."""

    def __init__(self, index, status, text=None):
        self.index = int(index)
        self.status = int(status)
        self.text = text if text is not None else message(self.status)
        super().__init__(f"index {self.index}: {self.text}")

    def __reduce__(self):
        return (type(self), (self.index, self.status, self.text))


def _whole_number(name, value):
    if isinstance(value, bool) or not isinstance(value, (int, _np.integer)):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    return int(value)


def message(status):
    """The program's own message for a status (an int or a :class:`Status`, as
    ``errors="status"`` gives): ``message(5)`` is ``"Position outside OS grid range"``."""
    return _core.message(_whole_number("status", status))


def explain(text, kind="grid_ref"):
    """The whole message for ``text`` read as ``kind`` (``"grid_ref"``, ``"position"``,
    ``"latitude"`` or ``"longitude"``), as every face words it: ``explain("TG 514 1317")``
    is ``"Bad OS grid reference: the easting and northing need the same number of
    digits"``; ``"OK"`` for a text that reads."""
    if kind not in _KINDS:
        raise ValueError(f"kind must be one of {', '.join(_KINDS)}, not {kind!r}")
    if not isinstance(text, str):
        raise TypeError(f"text must be str, not {type(text).__name__}")
    return _core.explain(text, _KINDS[kind])


# What a whole message says where the Irish grids would answer, and the keyword that
# asks for them.
_IRISH_HINTS = (("in Ireland, where the Irish Grid holds", " (grid=\"irish\")"),
                ("an Irish Grid reference?", " grid=\"irish\""))


def _hinted(text):
    for ending, hint in _IRISH_HINTS:
        if text.endswith(ending):
            return text + hint
    return text


def _grid_ref_message(text, grid):
    """The whole message of a reference text read on grid (a GRIDS number), hinted."""
    return _hinted(_core.grid_ref_message(text, grid))


def _choice(name, value, choices):
    try:
        return choices[value]
    except (KeyError, TypeError):
        raise ValueError(f"{name} must be one of {', '.join(choices)}, not {value!r}") from None


def _threads(threads):
    if isinstance(threads, bool) or not isinstance(threads, (int, _np.integer)) or \
            not 0 <= threads <= 2**31 - 1:
        raise ValueError(f"threads must be an int of 0 or more, not {threads!r}")
    return int(threads)


def _check_errors(errors):
    if errors not in _ERRORS:
        raise ValueError(f"errors must be one of {', '.join(_ERRORS)}, not {errors!r}")


def _is_missing(value):
    """None, pandas' NA and NaT, and a float NaN: a value that is not there."""
    if value is None:
        return True
    if isinstance(value, float) and value != value:
        return True
    return type(value).__name__ in ("NAType", "NaTType")


def _pandas_like(values):
    return hasattr(values, "isna") and hasattr(values, "to_numpy")


def _numbers(name, values):
    """values as a float64 array and where a value is missing (or None when none is):
    masked points, pandas' NA in nullable columns, None in object columns. TypeError for
    what holds no numbers."""
    missing = None
    if isinstance(values, _np.ma.MaskedArray):
        missing = _np.ma.getmaskarray(values)
        values = _np.ma.getdata(values)
    elif _pandas_like(values) and not isinstance(values.dtype, _np.dtype):
        # A nullable column (Float64, Int64, ...): its NA is a missing value.
        if getattr(values.dtype, "kind", "O") not in "fiu":
            raise TypeError(f"{name} must hold numbers (float or int), not {values.dtype}")
        isna = _np.asarray(values.isna(), dtype=bool)
        data = values.to_numpy(dtype=_np.float64, na_value=_np.nan)
        return data, (isna if isna.any() else None)
    elif _pandas_like(values):
        values = values.to_numpy()
    array = _np.asarray(values)
    if array.dtype == object:
        flat = array.ravel()
        isna = _np.fromiter((_is_missing(v) for v in flat), dtype=bool, count=flat.size)
        if not all(isinstance(v, _numbers_module.Real) and not isinstance(v, bool)
                   for v, gone in zip(flat, isna) if not gone):
            raise TypeError(f"{name} must hold numbers (float or int), not object")
        data = _np.fromiter((_np.nan if gone else float(v) for v, gone in zip(flat, isna)),
                            dtype=_np.float64, count=flat.size).reshape(array.shape)
        return data, (isna.reshape(array.shape) if isna.any() else None)
    if array.dtype.kind not in "fiu":
        raise TypeError(f"{name} must hold numbers (float or int), not {array.dtype}")
    return array.astype(_np.float64, copy=False), missing


class _Input:
    """Two inputs made one shape: their values, where each is missing, and how the results
    go back (masked, scalar)."""

    def __init__(self, first_name, first, second_name, second):
        index_a, index_b = getattr(first, "index", None), getattr(second, "index", None)
        if _pandas_like(first) and _pandas_like(second) and index_a is not None and \
                index_b is not None and not index_a.equals(index_b):
            raise ValueError(f"{first_name} and {second_name} have different indexes; align "
                             "them first (pandas pairs values by index, gridmere by position)")
        self.masked = isinstance(first, _np.ma.MaskedArray) or \
            isinstance(second, _np.ma.MaskedArray)
        a, missing_a = _numbers(first_name, first)
        b, missing_b = _numbers(second_name, second)
        self.scalar = a.ndim == 0 and b.ndim == 0
        try:
            a, b = _np.broadcast_arrays(a, b)
        except ValueError:
            raise ValueError(f"{first_name} and {second_name} have shapes {a.shape} and "
                             f"{b.shape}, which do not match") from None
        self.shape = a.shape
        self.first = _np.ascontiguousarray(a).ravel()
        self.second = _np.ascontiguousarray(b).ravel()
        self.missing = [None if m is None else _np.broadcast_to(m, self.shape).ravel()
                        for m in (missing_a, missing_b)]

    def mark_missing(self, status, statuses, *results):
        """The missing points' statuses (the first value's before the second's) and NaN."""
        for missing, code in reversed(list(zip(self.missing, statuses))):
            if missing is not None:
                status[missing] = code
                for result in results:
                    result[missing] = _np.nan if result.dtype.kind == "f" else ""

    def any_missing(self):
        masks = [m for m in self.missing if m is not None]
        if not masks:
            return _np.zeros(self.shape, dtype=bool)
        return _np.logical_or.reduce(masks).reshape(self.shape)


def _shaped(results, status, form, errors, explain_failure):
    """results shaped as the input was (a masked array for a masked input, Python scalars
    for scalars), or the error of the first failed point, or with the statuses."""
    if errors == "raise":
        failed = _np.flatnonzero(status)
        if failed.size:
            index = int(failed[0])
            raise ConversionError(index, status[index], explain_failure(index))
    shape, masked, scalar, mask = form
    out = []
    for result in results:
        result = result.reshape(shape)
        if masked:
            result = _np.ma.masked_array(result, mask=mask)
        elif scalar:
            result = result.item()
        out.append(result)
    if errors == "status":
        out.append(status.reshape(shape).item() if scalar else status.reshape(shape))
    return tuple(out)


_MISSING_GRID = (Status.LATITUDE_MISSING, Status.LONGITUDE_MISSING)
_MISSING_LATLONG = (Status.EASTING_MISSING, Status.NORTHING_MISSING)


def _epoch(epoch):
    """A fix's epoch as a decimal year: a number, a "2027-01-02" text, or a date."""
    if hasattr(epoch, "isoformat"):
        epoch = epoch.isoformat()[:10]
    if isinstance(epoch, str):
        value = _core.parse_epoch(epoch)
    elif isinstance(epoch, _numbers_module.Real) and not isinstance(epoch, bool):
        value = float(epoch) if 1980.0 <= epoch <= 2100.0 else None
    else:
        value = None
    if value is None:
        raise ValueError("epoch must be a decimal year (2027.0), a date text (\"2027-01-02\") or "
                         f"a date, from 1980 to 2100, not {epoch!r}")
    return value


class _Frame:
    """A fix's frame and epoch, checked as the library checks them, and the moves of
    points to their country's ETRS89 and back."""

    def __init__(self, frame, epoch, grid, transform):
        self.code = _choice("frame", frame, FRAMES)
        self.grid, self.transform = grid, transform
        if self.code == 0:
            if epoch is not None:
                raise ValueError("epoch goes with a frame other than ETRS89, which moves with "
                                 "the plate")
            return
        if transform == TRANSFORMS["none"] or (grid == GRIDS["gb"] and
                                               transform != TRANSFORMS["ostn15"]):
            raise ValueError("frame= goes with transform=\"ostn15\" or the Irish grids: the "
                             "Helmert set reads WGS84 as it was when its parameters were fixed")
        if epoch is None:
            raise ValueError(f"frame={frame!r} needs epoch=, the date of the fix")
        self.epoch = _epoch(epoch)

    def move(self, lat, lon, to_etrs89, threads):
        if self.code == 0:
            return lat, lon
        zeros = _np.zeros(lat.size)
        lat, lon, _, _ = _core.frames(_np.ascontiguousarray(lat, dtype=_np.float64).ravel(),
                                      _np.ascontiguousarray(lon, dtype=_np.float64).ravel(),
                                      zeros, self.grid, self.transform, self.code, self.epoch,
                                      int(to_etrs89), threads)
        return lat, lon


def _convert(convert, to_grid_direction, data, grid, transform, threads, errors,
             frame="etrs89", epoch=None):
    _check_errors(errors)
    code = _choice("transform", transform, TRANSFORMS)
    on = _choice("grid", grid, GRIDS)
    count = _threads(threads)
    fix = _Frame(frame, epoch, on, code)
    first, second = data.first, data.second
    if to_grid_direction:
        first, second = fix.move(first, second, True, count)
    out1, out2, status = convert(first, second, on, code, count)
    if not to_grid_direction:
        out1, out2 = fix.move(out1, out2, False, count)
    data.mark_missing(status, _MISSING_GRID if to_grid_direction else _MISSING_LATLONG,
                      out1, out2)

    def explain_failure(i):
        if any(m is not None and m[i] for m in data.missing):
            return None
        return _hinted(_core.point_message(to_grid_direction, float(data.first[i]),
                                           float(data.second[i]), on, code))

    form = (data.shape, data.masked, data.scalar, data.any_missing())
    return _shaped((out1, out2), status, form, errors, explain_failure)


def _ordered(order, first, second):
    return (second, first) if _choice("order", order, ORDERS) == 1 else (first, second)


def to_grid(lat, lon, transform="helmert", threads=0, errors="raise", order="latlon",
            grid="gb", frame="etrs89", epoch=None):
    """Latitude and longitude (degrees; latitude -90..90, longitude -180..180, on the
    datum of ``transform``) to easting and northing (metres) on ``grid``: the National
    Grid (``"gb"``), the Irish Grid (``"irish"``) or ITM (``"itm"``); with
    ``order="lonlat"`` the longitude comes first. The Irish grids read ETRS89 (a WGS84
    position, ``transform="helmert"``, is taken as ETRS89, within about a metre of it).

    Returns ``(easting, northing)``, float64 arrays of the broadcast shape of the two
    inputs; with ``errors="status"`` also the statuses. A point fails with "Invalid
    latitude entered: 95" or "Invalid longitude entered: ..." out of range or NaN,
    "Position outside OS grid range" off the grid (0 <= easting < 700000,
    0 <= northing < 1300000) or on other countries' land ("...: in Ireland, where the
    Irish Grid holds"), "Position outside the Irish Grid's range" away from Ireland with
    ``grid="irish"``, "Position outside OSTN15 area" with ``"ostn15"`` outside its
    rectangle, "Latitude missing" or "Longitude missing" where a value is missing.

    A GNSS fix in another frame than ETRS89 (``frame="itrf2020"``, ``"itrf2014"`` or
    ``"wgs84"``, taken as ITRF2020) at its ``epoch`` (a decimal year, a ``"2027-01-02"``
    text or a date) goes first through its country's chain to ETRS89: Great Britain's
    (EPSG:11066) with ``transform="ostn15"``, Ireland's (EPSG:11221) on the Irish grids."""
    lat, lon = _ordered(order, lat, lon)
    data = _Input("lat", lat, "lon", lon)
    return _convert(_core.to_grid, True, data, grid, transform, threads, errors, frame, epoch)


def to_latlong(easting, northing, transform="helmert", threads=0, errors="raise",
               order="latlon", grid="gb", frame="etrs89", epoch=None):
    """Easting and northing (metres) on ``grid`` (``"gb"``, ``"irish"`` or ``"itm"``) to
    latitude and longitude (degrees, on the datum of ``transform``; ETRS89 on the Irish
    grids).

    Returns ``(lat, lon)`` (``(lon, lat)`` with ``order="lonlat"``), float64 arrays of the
    broadcast shape of the inputs; with ``errors="status"`` also the statuses. A point
    fails with "Position outside OS grid range" off the National Grid or NaN, "Position
    outside OSTN15 area" with ``"ostn15"`` where OSTN15 has no shifts, "Easting missing" or
    "Northing missing" where a value is missing. With ``frame`` and ``epoch`` the positions
    are given in that frame at that date, as :func:`to_grid` takes them."""
    data = _Input("easting", easting, "northing", northing)
    result = _convert(_core.to_latlong, False, data, grid, transform, threads, errors, frame,
                      epoch)
    lat, lon = _ordered(order, result[0], result[1])
    return (lat, lon) + result[2:]


def grid_factors(lat, lon, transform="helmert", order="latlon", grid="gb"):
    """The grid's meridian convergence (degrees, the bearing of grid north clockwise from
    true north) and point scale factor at each position, as ``(convergence, scale)``
    arrays; NaN where a position does not convert (:func:`to_grid`'s failures)."""
    lat, lon = _ordered(order, lat, lon)
    data = _Input("lat", lat, "lon", lon)
    convergence, scale = _core.to_grid_factors(data.first, data.second,
                                               _choice("grid", grid, GRIDS),
                                               _choice("transform", transform, TRANSFORMS))
    status = _np.zeros(data.first.size, dtype=_np.int32)
    data.mark_missing(status, _MISSING_GRID, convergence, scale)
    form = (data.shape, data.masked, data.scalar, data.any_missing())
    return _shaped((convergence, scale), status, form, "nan", None)


def grid_ref(easting, northing, digits=None, threads=0, errors="raise", grid="gb"):
    """The reference of each point (metres): without ``digits`` the ten-figure reference
    rounded to the metre, as every face writes it by default; with ``digits`` (0 for the
    letters alone, or 2, 4, 6, 8, 10 in all) the square holding the point, each half
    truncated to its south-west corner as ``gridmere-cli --digits`` writes it:
    ``grid_ref(651409.9, 313177.3)`` is ``'TG 51410 13177'``,
    ``grid_ref(651409.9, 313177.3, 6)`` ``'TG 514 131'``.

    With ``grid="irish"`` the Irish Grid's one letter (``'O 15901 34671'``); with
    ``grid="itm"`` ITM's two numbers of whole metres (``'715827 734698'``, no ``digits``).

    Returns an array of str (dtype ``<U14``), or a str for scalars; ``""`` where a point
    fails ("Position outside OS grid range", "Easting missing") with ``errors="nan"``, and
    the statuses too with ``errors="status"``."""
    _check_errors(errors)
    if digits is None:
        code = _core.rounded
    elif isinstance(digits, bool) or not isinstance(digits, (int, _np.integer)) or \
            digits not in (0, 2, 4, 6, 8, 10):
        raise ValueError(f"digits must be None, 0, 2, 4, 6, 8 or 10, not {digits!r}")
    else:
        code = int(digits)
    data = _Input("easting", easting, "northing", northing)
    on = _choice("grid", grid, GRIDS)
    if on == GRIDS["itm"] and digits is not None:
        raise ValueError("ITM coordinates are whole metres: digits must be None with grid='itm'")
    texts, status = _core.grid_refs(data.first, data.second, on, code, _threads(threads))
    texts = texts.astype("<U14")
    data.mark_missing(status, _MISSING_LATLONG, texts)

    def explain_failure(i):
        return None if any(m is not None and m[i] for m in data.missing) else message(status[i])

    form = (data.shape, data.masked, data.scalar, data.any_missing())
    result = _shaped((texts,), status, form, errors, explain_failure)
    return result if errors == "status" else result[0]


def _heights(lat, lon, given, given_name, to_ellipsoidal, order, threads, errors):
    _check_errors(errors)
    lat, lon = _ordered(order, lat, lon)
    data = _Input("lat", lat, "lon", lon)
    values, _ = _numbers(given_name, given)  # a missing height is NaN: "Invalid height entered"
    try:
        values = _np.broadcast_to(values, data.shape)
    except ValueError:
        raise ValueError(f"{given_name} has shape {values.shape}, which does not match the "
                         f"positions' {data.shape}") from None
    values = _np.ascontiguousarray(values).ravel()
    out, flags, status = _core.heights(data.first, data.second, values, to_ellipsoidal,
                                       _threads(threads))
    datum = _DATUM_NAMES[flags]
    data.mark_missing(status, _MISSING_GRID, out, datum)

    def explain_failure(i):
        if any(m is not None and m[i] for m in data.missing):
            return None
        return _core.height_message(to_ellipsoidal, float(data.first[i]), float(data.second[i]),
                                    float(values[i]))

    form = (data.shape, data.masked, data.scalar and values.size == 1, data.any_missing())
    return _shaped((out, datum), status, form, errors, explain_failure)


def heights(lat, lon, h, threads=0, errors="raise", order="latlon"):
    """Heights above sea level by OSGM15, the Ordnance Survey's geoid model: at each ETRS89
    position (degrees) the ellipsoidal height ``h`` (metres above GRS80, as a GNSS receiver
    gives it) becomes H = h - N above the local datum that holds there, named as the
    Ordnance Survey names it: "ODN" (Great Britain), "St Marys", "Douglas02", "Stornoway",
    "Lerwick", "Orkney", "ODN Offshore" (at sea), "Belfast" (Northern Ireland) or "Malin
    Head" (the Republic of Ireland). A WGS84 position may be given as ETRS89: a metre moves
    N by far less than a millimetre.

    Returns ``(H, datum)``: float64 heights and str datum names of the inputs' shape; with
    ``errors="status"`` also the statuses. A point fails with "Height outside OSGM15" where
    no datum holds (another country's land and waters, off the grids; "...: in France"),
    never with ``h`` unchanged, and "Invalid height entered" for a height that is NaN."""
    return _heights(lat, lon, h, "h", 0, order, threads, errors)


def ellipsoidal_heights(lat, lon, H, threads=0, errors="raise", order="latlon"):
    """The way back: heights ``H`` above the local datum at each ETRS89 position to
    ellipsoidal heights h = H + N (GRS80). Returns ``(h, datum)``, the datum that ``H`` was
    taken in at each point, and fails as :func:`heights` does."""
    return _heights(lat, lon, H, "H", 1, order, threads, errors)


def _texts(texts):
    """texts as a flat list of str (a missing value as "", which reads as missing), their
    shape, and whether a single str was given."""
    if isinstance(texts, str):
        return [texts], (), True
    if _pandas_like(texts):
        texts = texts.to_numpy(dtype=object, na_value=None)
    elif not isinstance(texts, (_np.ndarray, list, tuple)) and hasattr(texts, "__iter__"):
        texts = list(texts)  # a generator, a set, any other iterable
    array = _np.asarray(texts, dtype=object)
    flat = array.ravel().tolist()
    for i, text in enumerate(flat):
        if not isinstance(text, str):
            if not _is_missing(text):
                raise TypeError(f"texts must be str, not {type(text).__name__}")
            flat[i] = ""
    return flat, array.shape, False


def _text_form(shape, scalar):
    return (shape, False, scalar, None)


def parse_grid_ref(texts, point="centre", threads=0, errors="raise", grid="gb"):
    """Grid references in any form gridmere-cli reads ("TG 51409 13177", "tq 302,796",
    "TQ", "651409 313177") to the point of each square that ``point`` names, in metres,
    and its digits in all (0 for letters alone, 6 for "TQ 302 796", 10 for a ten-figure
    or a numeric reference). ``point="centre"`` (the default, as every face reads a
    reference) gives the centre of a square of 0 to 8 digits and a ten-figure
    reference's metre point; ``"corner"`` the south-west corner; ``"centre_always"`` the
    centre of every square.

    Returns ``(easting, northing, digits)`` arrays of the shape of ``texts``; NaN and 0
    digits where a text fails ("Invalid OS grid letters", "Bad OS grid reference: ...",
    "Grid reference missing") with ``errors="nan"``, and the statuses too with
    ``errors="status"``. With ``grid="irish"`` Irish Grid references ("O 15901 34671",
    "o 159 346"), with ``grid="itm"`` ITM coordinates ("715827 734698")."""
    _check_errors(errors)
    code = _choice("point", point, POINTS)
    on = _choice("grid", grid, GRIDS)
    flat, shape, scalar = _texts(texts)
    easting, northing, digits, status = _core.parse_grid_refs(flat, on, code, _threads(threads))
    return _shaped((easting, northing, digits), status, _text_form(shape, scalar), errors,
                   lambda i: _grid_ref_message(flat[i], on))


def parse_position(texts, threads=0, errors="raise", order="latlon"):
    """Positions in any notation gridmere-cli reads ("52:39:28.716N 1:42:57.738E",
    "0.1246W 51.5007N", "51.5007, -0.1246", "POINT(-0.1246 51.5007)") to signed degrees;
    with ``order="lonlat"`` a pair without letters is read longitude first and the result
    given so.

    Returns ``(lat, lon)`` arrays of the shape of ``texts``; NaN where a text fails (with
    the program's whole message: "Invalid latitude entered", "Latitude direction must be
    'N' or 'S'", "Latitude missing", ...) with ``errors="nan"``, and the statuses too with
    ``errors="status"``."""
    _check_errors(errors)
    code = _choice("order", order, ORDERS)
    flat, shape, scalar = _texts(texts)
    lat, lon, status = _core.parse_positions(flat, code, _threads(threads))
    kind = 1 if code == 0 else 2  # GRIDMERE_TEXT_POSITION or GRIDMERE_TEXT_POSITION_LONLAT
    result = _shaped((lat, lon), status, _text_form(shape, scalar), errors,
                     lambda i: _core.explain(flat[i], kind))
    lat, lon = _ordered(order, result[0], result[1])
    return (lat, lon) + result[2:]


def parse_angle(texts, axis="latitude", threads=0, errors="raise"):
    """One angle of ``axis`` (``"latitude"`` or ``"longitude"``) in each text, as a
    column of latitudes or longitudes holds it and gridmere-cli's ``--csv`` reads it
    ("52:39:28.716N", "-0.1246", "N 51 30 02.52"), to signed degrees.

    Returns an array of the shape of ``texts`` (a float for a str); NaN where a text fails
    ("Latitude missing", "Latitude direction must be 'N' or 'S'", "Invalid latitude
    entered: ...") with ``errors="nan"``, and the statuses too with ``errors="status"``."""
    _check_errors(errors)
    code = _choice("axis", axis, _AXES)
    flat, shape, scalar = _texts(texts)
    angle, status = _core.parse_angles(flat, code, _threads(threads))
    result = _shaped((angle,), status, _text_form(shape, scalar), errors,
                     lambda i: explain(flat[i], axis))
    return result if errors == "status" else result[0]
