# SPDX-License-Identifier: MIT
"""The GeoPandas helper with real GeoPandas: points in EPSG:4326 or 4258 to EPSG:27700 with
their references, and back, through either transformation, the CRS set each way."""
import numpy as np
import pytest

import gridmere

geopandas = pytest.importorskip("geopandas")
import gridmere.geopandas  # noqa: E402  (after the skip: it needs GeoPandas)


def frame(epsg):
    points = geopandas.points_from_xy([1.717, -0.1246, -21.94, 0.0],
                                      [52.658, 51.5007, 64.15, 0.0])
    gdf = geopandas.GeoDataFrame({"name": ["Norwich", "London", "Reykjavik", "empty"]},
                                 geometry=points, crs=epsg)
    gdf.loc[3, "geometry"] = None
    return gdf


@pytest.mark.parametrize("epsg, transform", [(4326, "helmert"), (4258, "ostn15")])
def test_points_to_the_grid_and_back(epsg, transform):
    out = gridmere.geopandas.to_grid(frame(epsg))
    assert out.crs.to_epsg() == 27700
    easting, northing = gridmere.to_grid([52.658, 51.5007], [1.717, -0.1246], transform=transform)
    assert out.geometry.x[:2].tolist() == easting.tolist()
    assert out.geometry.y[:2].tolist() == northing.tolist()
    assert out["grid_ref"].tolist()[:2] == gridmere.grid_ref(easting, northing).tolist()
    assert out["error"].tolist()[2:] == ["Position outside OS grid range" if transform ==
                                         "helmert" else "Position outside OSTN15 area",
                                         "Latitude missing"]
    assert out.geometry[2].is_empty and out.geometry[3].is_empty
    back = gridmere.geopandas.to_latlong(out, transform=transform, suffix="_back")
    assert back.crs.to_epsg() == epsg
    lat, lon = gridmere.to_latlong(easting, northing, transform=transform)
    assert back.geometry.y[:2].tolist() == lat.tolist()
    assert back.geometry.x[:2].tolist() == lon.tolist()
    assert back["error_back"].tolist()[3] == "Easting missing"


def test_the_frame_must_say_what_its_points_are():
    with pytest.raises(ValueError, match="EPSG:3857"):
        gridmere.geopandas.to_grid(frame(4326).to_crs(3857))
    with pytest.raises(ValueError, match="points"):
        gridmere.geopandas.to_grid(frame(4326).set_geometry(frame(4326).buffer(1.0)))
    with pytest.raises(ValueError, match="already has a column 'error'"):
        gridmere.geopandas.to_grid(frame(4326).assign(error=1))


@pytest.mark.parametrize("grid, epsg", [("irish", 29903), ("itm", 2157)])
def test_points_in_ireland_to_the_irish_grids_and_back(grid, epsg):
    points = geopandas.points_from_xy([-6.2603, -5.9301, -0.1246], [53.3498, 54.5973, 51.5007])
    gdf = geopandas.GeoDataFrame({"name": ["Dublin", "Belfast", "London"]}, geometry=points,
                                 crs=4258)
    out = gridmere.geopandas.to_grid(gdf, grid=grid)
    assert out.crs.to_epsg() == epsg
    easting, northing = gridmere.to_grid([53.3498, 54.5973], [-6.2603, -5.9301], grid=grid)
    assert out.geometry.x[:2].tolist() == easting.tolist()
    assert out["grid_ref"].tolist()[:2] == gridmere.grid_ref(easting, northing, grid=grid).tolist()
    assert out["error"].tolist()[2] == message_outside(grid)
    back = gridmere.geopandas.to_latlong(out.iloc[:2], suffix="_back")
    assert back.crs.to_epsg() == 4258
    assert np.allclose(back.geometry.x, [-6.2603, -5.9301], atol=1e-9)


def message_outside(grid):
    return ("Position outside the Irish Grid's range" if grid == "irish"
            else "Position outside ITM's range")
