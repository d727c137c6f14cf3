# SPDX-License-Identifier: MIT
"""gridmere on GeoPandas: a ``GeoDataFrame`` of points to the National Grid (or, with
``grid=``, the Irish Grid, EPSG:29903, or ITM, EPSG:2157) and back, with the coordinate
reference system set on the way out.

- :func:`to_grid`: points in EPSG:4326 (WGS84, by the Helmert set) or EPSG:4258 (ETRS89, by
  OSTN15) to points in EPSG:27700 (the National Grid), with a ``grid_ref`` and an ``error``
  column;
- :func:`to_latlong`: points in EPSG:27700 back to EPSG:4326 or EPSG:4258, with an
  ``error`` column.

A point that does not convert keeps an empty point (``POINT EMPTY``) and its message in
``error``; new columns never replace the frame's own (``suffix=``, ``overwrite=True``).

3-D points carry heights: to_grid takes z as the ellipsoidal height and gives z above the
local datum by OSGM15 (:func:`gridmere.heights`), with a ``height_datum`` column; to_latlong
takes z above the datum and gives the ellipsoidal height."""

import geopandas as _geopandas
import numpy as _np
import pandas as _pd

import gridmere as _gridmere
from gridmere import pandas as _gpd

#: The datum of each transform by its EPSG code, and back.
_EPSG_OF = {"helmert": 4326, "ostn15": 4258}
_TRANSFORM_OF = {code: name for name, code in _EPSG_OF.items()}
NATIONAL_GRID = 27700
#: Each grid's EPSG code.
GRID_EPSG = {"gb": NATIONAL_GRID, "irish": 29903, "itm": 2157}
_GRID_OF = {code: name for name, code in GRID_EPSG.items()}


def _epsg(gdf):
    if gdf.crs is None:
        raise ValueError("the frame has no CRS: set it (gdf.set_crs) to say what its points are")
    return gdf.crs.to_epsg()


def _points(gdf):
    """The points' x, y and z (None unless every point that is there has a z), NaN for an
    empty or missing point; ValueError for another geometry."""
    geometry = gdf.geometry
    kinds = set(geometry.geom_type.dropna())
    if not kinds <= {"Point"}:
        raise ValueError(f"the geometry must be points, not {', '.join(sorted(kinds))}")
    empty = geometry.isna().to_numpy() | geometry.is_empty.to_numpy()
    x = _np.where(empty, _np.nan, geometry.x.to_numpy(dtype=float, na_value=_np.nan))
    y = _np.where(empty, _np.nan, geometry.y.to_numpy(dtype=float, na_value=_np.nan))
    z = None
    if (~empty).any() and geometry[~empty].has_z.all():
        z = _np.where(empty, _np.nan, geometry.z.to_numpy(dtype=float, na_value=_np.nan))
    return x, y, z


def _with_points(frame, x, y, epsg, z=None):
    geometry = _geopandas.points_from_xy(x, y, z)
    geometry[_np.isnan(x)] = None
    out = frame.set_geometry(_geopandas.GeoSeries(geometry, index=frame.index, crs=epsg))
    empty = out.geometry.isna()
    if empty.any():
        out.loc[empty, out.geometry.name] = _geopandas.GeoSeries.from_wkt(
            ["POINT EMPTY"] * int(empty.sum()), index=out.index[empty], crs=epsg)
    return out


def to_grid(gdf, transform=None, digits=None, threads=0, suffix="", overwrite=False, grid="gb"):
    """``gdf`` with its points on the National Grid (EPSG:27700) and ``grid_ref`` and
    ``error`` columns added. Its CRS is EPSG:4326 (converted by the Helmert set) or
    EPSG:4258 (by OSTN15); ``transform`` chooses the other way for either. With
    ``grid="irish"`` or ``"itm"`` the points go to EPSG:29903 or EPSG:2157 from ETRS89
    (EPSG:4326's WGS84 taken as ETRS89, within about a metre of it)."""
    if grid not in GRID_EPSG:
        raise ValueError(f"grid must be one of {', '.join(GRID_EPSG)}, not {grid!r}")
    epsg = _epsg(gdf)
    if epsg not in _TRANSFORM_OF:
        raise ValueError(f"the frame's CRS is EPSG:{epsg}; to_grid takes EPSG:4326 (WGS84) "
                         "or EPSG:4258 (ETRS89)")
    transform = transform or _TRANSFORM_OF[epsg]
    lon, lat, h = _points(gdf)
    added = ("grid_ref", "error") if h is None else ("grid_ref", "height_datum", "error")
    names = _gpd._names(gdf, added, suffix, overwrite)
    # An empty point is a missing one: NA in a nullable column.
    columns = {"_lat": _pd.array(lat, dtype="Float64"), "_lon": _pd.array(lon, dtype="Float64")}
    if h is not None:
        columns["_h"] = h
    frame = _gpd.to_grid(_pd.DataFrame(columns), lat="_lat", lon="_lon", digits=digits,
                         transform=transform, threads=threads, suffix="_gridmere", grid=grid,
                         height=None if h is None else "_h")
    out = _with_points(gdf.copy(), frame["easting_gridmere"].to_numpy(),
                       frame["northing_gridmere"].to_numpy(), GRID_EPSG[grid],
                       None if h is None else frame["height_gridmere"].to_numpy())
    for name, column in zip(names, added):
        out[name] = frame[column + "_gridmere"].to_numpy()
    return out


def to_latlong(gdf, transform=None, threads=0, suffix="", overwrite=False):
    """``gdf`` (EPSG:27700) with its points in EPSG:4326 by the Helmert set, or EPSG:4258
    by OSTN15, and an ``error`` column added; from EPSG:29903 (the Irish Grid) or
    EPSG:2157 (ITM), its points go to EPSG:4258 (ETRS89)."""
    epsg = _epsg(gdf)
    if epsg not in _GRID_OF:
        raise ValueError(f"the frame's CRS is EPSG:{epsg}; to_latlong takes EPSG:27700, "
                         "29903 or 2157")
    grid = _GRID_OF[epsg]
    if transform is None:
        transform = "helmert" if grid == "gb" else "ostn15"
    if transform not in _EPSG_OF:
        raise ValueError(f"transform must be one of {', '.join(_EPSG_OF)}, not {transform!r}")
    easting, northing, height = _points(gdf)
    added = ("error",) if height is None else ("height_datum", "error")
    names = _gpd._names(gdf, added, suffix, overwrite)
    columns = {"_e": _pd.array(easting, dtype="Float64"), "_n": _pd.array(northing, dtype="Float64")}
    if height is not None:
        columns["_h"] = height
    frame = _gpd.to_latlong(_pd.DataFrame(columns), easting="_e", northing="_n",
                            transform=transform, threads=threads, suffix="_gridmere", grid=grid,
                            height=None if height is None else "_h")
    out = _with_points(gdf.copy(), frame["longitude_gridmere"].to_numpy(),
                       frame["latitude_gridmere"].to_numpy(),
                       _EPSG_OF[transform] if grid == "gb" else 4258,
                       None if height is None else frame["ellipsoidal_height_gridmere"].to_numpy())
    for name, column in zip(names, added):
        out[name] = frame[column + "_gridmere"].to_numpy()
    return out
