"""Gridmere: WGS84, ETRS89 or OSGB36 latitude/longitude to Ordnance Survey National Grid
easting/northing and back, over numpy arrays, exactly as gridmere-cli converts them.

Latitude and longitude are signed decimal degrees (north and east positive), easting and
northing National Grid metres. ``transform`` says how latitude and longitude meet the grid:

- ``"helmert"`` (default): WGS84, by the Ordnance Survey's seven-parameter Helmert set;
- ``"ostn15"``: ETRS89, by the Ordnance Survey's OSTN15 grid of shifts (built in);
- ``"none"``: OSGB36, projected as it is.

Every function takes anything numpy takes (arrays, lists, pandas Series, scalars), converts
on ``threads`` threads (0: every core) with the GIL released, and returns float64 arrays of
the input's shape, bit for bit what ``gridmere-cli --json`` prints.

Errors, chosen by ``errors``:

- ``"raise"`` (default): a :class:`ConversionError` for the first point that fails;
- ``"nan"``: NaN (or ``""`` for a reference) where a point fails;
- ``"status"``: as ``"nan"``, with an int array of statuses after the results, 0 where a
  point converted; :func:`message` names each.

Every face of Gridmere means the same by default: a reference is written as the
ten-figure reference rounded to the metre unless ``digits`` asks for a shorter one
(truncated to its square's south-west corner), and a reference is read at the centre of
its square (a ten-figure one at its metre point) unless ``point="corner"`` is asked for.

The pandas and Dask helpers are :mod:`gridmere.pandas` and :mod:`gridmere.dask`.
"""

import enum as _enum

import numpy as _np

from . import _core

__all__ = ["ConversionError", "Status", "to_grid", "to_latlong", "grid_factors", "grid_ref",
           "parse_grid_ref", "parse_position", "explain", "message", "TRANSFORMS",
           "__version__"]

__version__ = _core.version

#: The transforms by name, with the numbers of the C interface.
TRANSFORMS = {name: code for code, name in enumerate(_core.transform_names)}
_ERRORS = ("raise", "nan", "status")
#: The points of a reference's square a reading gives, with the C interface's numbers.
POINTS = {"centre": 0, "corner": 1, "centre_always": 2}
_KINDS = {"grid_ref": 0, "position": 1, "latitude": 3, "longitude": 4}

#: The statuses by the C interface's names (``Status.OUTSIDE_GRID == 5``).
Status = _enum.IntEnum("Status", [(name, code) for code, name in enumerate(_core.status_names)],
                       module=__name__)


class ConversionError(ValueError):
    """A point that did not convert: the program's whole message, with the point's index
    in the (flattened) input as ``index`` and its status as ``status``."""

    def __init__(self, index, status, text=None):
        self.index = int(index)
        self.status = int(status)
        super().__init__(f"index {self.index}: {text if text is not None else message(status)}")


def message(status):
    """The program's own message for a status (an int, as ``errors="status"`` gives):
    ``message(5)`` is ``"Position outside OS grid range"``."""
    return _core.message(int(status))


def explain(text, kind="grid_ref"):
    """The whole message for ``text`` read as ``kind`` (``"grid_ref"``, ``"position"``,
    ``"latitude"`` or ``"longitude"``), as every face words it: ``explain("TG 514 1317")``
    is ``"Bad OS grid reference: the easting and northing need the same number of
    digits"``; ``"OK"`` for a text that reads."""
    if kind not in _KINDS:
        raise ValueError(f"kind must be one of {', '.join(_KINDS)}, not {kind!r}")
    return _core.explain(str(text), _KINDS[kind])


def _transform_code(transform):
    try:
        return TRANSFORMS[transform]
    except (KeyError, TypeError):
        raise ValueError(f"transform must be one of {', '.join(TRANSFORMS)}, "
                         f"not {transform!r}") from None


def _threads(threads):
    if isinstance(threads, bool) or not isinstance(threads, (int, _np.integer)) or \
            not 0 <= threads <= 2**31 - 1:
        raise ValueError(f"threads must be an int of 0 or more, not {threads!r}")
    return int(threads)


def _check_errors(errors):
    if errors not in _ERRORS:
        raise ValueError(f"errors must be one of {', '.join(_ERRORS)}, not {errors!r}")


def _numbers(name, values):
    """values as a float64 array; TypeError for what holds no numbers."""
    array = _np.asarray(values)
    if array.dtype.kind not in "fiu":
        raise TypeError(f"{name} must hold numbers (float or int), not {array.dtype}")
    return array.astype(_np.float64, copy=False)


def _pair(first_name, first, second_name, second):
    a = _numbers(first_name, first)
    b = _numbers(second_name, second)
    try:
        a, b = _np.broadcast_arrays(a, b)
    except ValueError:
        raise ValueError(f"{first_name} and {second_name} have shapes {a.shape} and "
                         f"{b.shape}, which do not match") from None
    return a, b


def _finish(results, status, shape, errors, explain_failure=None):
    """results reshaped, or the error of the first failed point (its whole message from
    explain_failure(index) when given), or with the statuses."""
    if errors == "raise":
        failed = _np.flatnonzero(status)
        if failed.size:
            index = failed[0]
            text = explain_failure(index) if explain_failure is not None else None
            raise ConversionError(index, status[index], text)
    shaped = tuple(r.reshape(shape) for r in results)
    if errors == "status":
        return shaped + (status.reshape(shape),)
    return shaped


def _convert(convert, to_grid_direction, first, second, transform, threads, errors):
    _check_errors(errors)
    code = _transform_code(transform)
    count = _threads(threads)
    shape = first.shape
    flat1 = _np.ascontiguousarray(first).ravel()
    flat2 = _np.ascontiguousarray(second).ravel()
    out1, out2, status = convert(flat1, flat2, code, count)
    return _finish((out1, out2), status, shape, errors, lambda i: _core.point_message(
        to_grid_direction, float(flat1[i]), float(flat2[i]), code))


def to_grid(lat, lon, transform="helmert", threads=0, errors="raise"):
    """Latitude and longitude (degrees; latitude -90..90, longitude -180..180, on the
    datum of ``transform``) to National Grid easting and northing (metres).

    Returns ``(easting, northing)``, float64 arrays of the broadcast shape of ``lat``
    and ``lon``; with ``errors="status"`` also the statuses. A point fails with
    "Invalid latitude entered" or "Invalid longitude entered" out of range or NaN,
    "Position outside OS grid range" off the grid (0 <= easting < 700000,
    0 <= northing < 1300000), "Position outside OSTN15 area" with ``"ostn15"``
    outside its rectangle."""
    lat, lon = _pair("lat", lat, "lon", lon)
    return _convert(_core.to_grid, True, lat, lon, transform, threads, errors)


def to_latlong(easting, northing, transform="helmert", threads=0, errors="raise"):
    """National Grid easting and northing (metres) to latitude and longitude (degrees,
    on the datum of ``transform``).

    Returns ``(lat, lon)``, float64 arrays of the broadcast shape of the inputs; with
    ``errors="status"`` also the statuses. A point fails with "Bad OS grid reference"
    off the National Grid or NaN, and "Position outside OSTN15 area" with ``"ostn15"``
    where OSTN15 has no shifts."""
    easting, northing = _pair("easting", easting, "northing", northing)
    return _convert(_core.to_latlong, False, easting, northing, transform, threads, errors)


def grid_factors(lat, lon, transform="helmert"):
    """The grid's meridian convergence (degrees, the bearing of grid north clockwise from
    true north) and point scale factor at each position, as ``(convergence, scale)``
    arrays; NaN where a position does not convert (:func:`to_grid`'s failures)."""
    lat, lon = _pair("lat", lat, "lon", lon)
    shape = lat.shape
    convergence, scale = _core.to_grid_factors(_np.ascontiguousarray(lat).ravel(),
                                               _np.ascontiguousarray(lon).ravel(),
                                               _transform_code(transform))
    return convergence.reshape(shape), scale.reshape(shape)


def grid_ref(easting, northing, digits=None, threads=0, errors="raise"):
    """The reference of each point (metres): without ``digits`` the ten-figure reference
    rounded to the metre, as every face writes it by default; with ``digits`` (0 for the
    letters alone, or 2, 4, 6, 8, 10 in all) the square holding the point, each half
    truncated to its south-west corner as ``gridmere-cli --digits`` writes it:
    ``grid_ref(651409.9, 313177.3)`` is ``'TG 51410 13177'``-shaped,
    ``grid_ref(651409.9, 313177.3, 6)`` ``'TG 514 131'``-shaped.

    Returns an array of str (dtype ``<U14``); ``""`` where a point fails ("Position
    outside OS grid range") with ``errors="nan"``, and the statuses too with
    ``errors="status"``."""
    _check_errors(errors)
    if digits is None:
        digits = _core.rounded
    elif isinstance(digits, bool) or not isinstance(digits, (int, _np.integer)) or \
            digits not in (0, 2, 4, 6, 8, 10):
        raise ValueError(f"digits must be None, 0, 2, 4, 6, 8 or 10, not {digits!r}")
    easting, northing = _pair("easting", easting, "northing", northing)
    shape = easting.shape
    texts, status = _core.grid_refs(_np.ascontiguousarray(easting).ravel(),
                                    _np.ascontiguousarray(northing).ravel(), int(digits),
                                    _threads(threads))
    result = _finish((texts.astype("<U14"),), status, shape, errors)
    return result if errors == "status" else result[0]


def _texts(texts):
    if isinstance(texts, str):
        return [texts], ()
    array = _np.asarray(texts, dtype=object)
    flat = array.ravel().tolist()
    return flat, array.shape


def _point_code(point):
    try:
        return POINTS[point]
    except (KeyError, TypeError):
        raise ValueError(f"point must be one of {', '.join(POINTS)}, not {point!r}") from None


def _explainer(flat, kind):
    return lambda i: _core.explain(flat[i], _KINDS[kind])


def parse_grid_ref(texts, point="centre", threads=0, errors="raise"):
    """Grid references in any form gridmere-cli reads ("TG 51409 13177", "tq 302,796",
    "TQ", "651409 313177") to the point of each square that ``point`` names, in metres,
    and its digits in all (0 for letters alone, 6 for "TQ 302 796", 10 for a ten-figure
    or a numeric reference). ``point="centre"`` (the default, as every face reads a
    reference) gives the centre of a square of 0 to 8 digits and a ten-figure
    reference's metre point; ``"corner"`` the south-west corner; ``"centre_always"`` the
    centre of every square.

    Returns ``(easting, northing, digits)`` arrays of the shape of ``texts``; NaN and 0
    digits where a text fails ("Invalid OS grid letters", "Bad OS grid reference: ...")
    with ``errors="nan"``, and the statuses too with ``errors="status"``."""
    _check_errors(errors)
    code = _point_code(point)
    flat, shape = _texts(texts)
    easting, northing, digits, status = _core.parse_grid_refs(flat, code, _threads(threads))
    return _finish((easting, northing, digits), status, shape, errors,
                   _explainer(flat, "grid_ref"))


def parse_position(texts, threads=0, errors="raise"):
    """Positions in any notation gridmere-cli reads ("52:39:28.716N 1:42:57.738E",
    "0.1246W 51.5007N", "51.5007, -0.1246") to signed degrees.

    Returns ``(lat, lon)`` arrays of the shape of ``texts``; NaN where a text fails
    (with the program's whole message: "Invalid latitude entered: ...", "Latitude
    direction must be 'N' or 'S'", ...) with ``errors="nan"``, and the statuses too with
    ``errors="status"``."""
    _check_errors(errors)
    flat, shape = _texts(texts)
    lat, lon, status = _core.parse_positions(flat, 0, _threads(threads))
    return _finish((lat, lon), status, shape, errors, _explainer(flat, "position"))
