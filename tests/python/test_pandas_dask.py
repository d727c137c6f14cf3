# SPDX-License-Identifier: MIT
"""The pandas and Dask helpers against the numpy functions, Dask on a real
distributed.LocalCluster with worker processes."""
import numpy as np
import pandas as pd
import pytest

import gridmere
import gridmere.dask
import gridmere.pandas


@pytest.fixture(scope="module")
def frame():
    rng = np.random.default_rng(11)
    n = 20_000
    frame = pd.DataFrame({"id": np.arange(n), "latitude": rng.uniform(49.9, 60.9, n),
                          "longitude": rng.uniform(-7.5, 1.7, n)})
    frame.loc[17, "latitude"] = 95.0
    frame.loc[18, "longitude"] = -21.94
    return frame


def expected_grid(frame, transform="helmert", digits=None):
    easting, northing, status = gridmere.to_grid(frame["latitude"], frame["longitude"],
                                                 transform=transform, errors="status")
    refs = gridmere.grid_ref(easting, northing, digits=digits, errors="nan")
    return easting, northing, refs, [gridmere.message(s) if s else "" for s in status]


def messages(errors):
    """The messages of whole error texts, without the details after them."""
    return [e.split(": ")[0] for e in errors]


def test_pandas_adds_the_columns_in_row_order(frame):
    out = gridmere.pandas.to_grid(frame, digits=6, transform="ostn15")
    easting, northing, refs, errors = expected_grid(frame, "ostn15", 6)
    assert list(out.columns) == ["id", "latitude", "longitude", "grid_ref", "easting", "northing",
                                 "error"]
    assert out["id"].tolist() == frame["id"].tolist()
    np.testing.assert_array_equal(out["easting"], easting)
    assert out["grid_ref"].tolist() == refs.tolist()
    assert messages(out["error"].tolist())[:17] == errors[:17]
    # The whole message, as the command line's CSV error column gives it.
    assert out.loc[17, "error"] == "Invalid latitude entered: 95"
    assert out.loc[18, "error"] == "Position outside OSTN15 area"
    assert out.loc[18, "grid_ref"] == ""
    back = gridmere.pandas.to_latlong(out, transform="ostn15", suffix="_back")
    lat, _ = gridmere.to_latlong(out["easting"], out["northing"], transform="ostn15",
                                 errors="nan")
    np.testing.assert_array_equal(back["latitude_back"], lat)
    assert back.loc[17, "error_back"] == "Position outside OS grid range"
    # Rounded by default, as the command line's CSV column is.
    assert gridmere.pandas.to_grid(frame)["grid_ref"].tolist() == \
        expected_grid(frame)[2].tolist()


@pytest.fixture(scope="module")
def client():
    distributed = pytest.importorskip("distributed")
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    client = distributed.Client(cluster)
    yield client
    client.close()
    cluster.close()


def test_dask_dataframe_on_worker_processes_is_pandas_bit_for_bit(client, frame):
    import dask.dataframe as dd
    ddf = dd.from_pandas(frame, npartitions=6)
    lazy = gridmere.dask.to_grid(ddf, digits=8)
    assert list(lazy.columns) == ["id", "latitude", "longitude", "grid_ref", "easting", "northing",
                                 "error"]
    out = client.compute(lazy).result()
    pd.testing.assert_frame_equal(out, gridmere.pandas.to_grid(frame, digits=8))
    back = client.compute(gridmere.dask.to_latlong(dd.from_pandas(out, npartitions=3),
                                                   overwrite=True)).result()
    pd.testing.assert_frame_equal(back, gridmere.pandas.to_latlong(out, overwrite=True))


def test_dask_array_chunks_on_worker_processes_are_numpy_bit_for_bit(client, frame):
    import dask.array as da
    lat = da.from_array(frame["latitude"].to_numpy(), chunks=3_000)
    lon = da.from_array(frame["longitude"].to_numpy(), chunks=3_000)
    easting, northing = gridmere.dask.to_grid_array(lat, lon, errors="nan")
    got = client.compute([easting, northing], sync=True)
    want = gridmere.to_grid(frame["latitude"], frame["longitude"], errors="nan")
    for a, b in zip(got, want):
        np.testing.assert_array_equal(a, b)
    lat2, _ = gridmere.dask.to_latlong_array(easting, northing, errors="nan")
    np.testing.assert_array_equal(client.compute(lat2, sync=True),
                                  gridmere.to_latlong(*want, errors="nan")[0])


def test_the_helpers_take_the_irish_grids(client):
    frame = pd.DataFrame({"latitude": [53.3498, 54.5973, 51.5007],
                          "longitude": [-6.2603, -5.9301, -0.1246]})
    out = gridmere.pandas.to_grid(frame, grid="irish")
    easting, northing = gridmere.to_grid(frame["latitude"][:2], frame["longitude"][:2],
                                         grid="irish")
    assert out["grid_ref"].tolist()[:2] == gridmere.grid_ref(easting, northing,
                                                             grid="irish").tolist()
    assert out["error"].tolist() == ["", "", "Position outside the Irish Grid's range"]
    back = gridmere.pandas.to_latlong(out.iloc[:2], ref="grid_ref", grid="irish", suffix="_back")
    assert back["error_back"].tolist() == ["", ""]
    import dask.dataframe as dd
    ddf = dd.from_pandas(frame, npartitions=2)
    itm = client.compute(gridmere.dask.to_grid(ddf, grid="itm")).result()
    pd.testing.assert_frame_equal(itm, gridmere.pandas.to_grid(frame, grid="itm"))


def test_the_helpers_carry_heights(client):
    frame = pd.DataFrame({"latitude": [51.4893656495, 54.5973, 61.3, 52.0, 53.3498],
                          "longitude": [-0.1199255718, -5.9301, -1.0, -1.0, -6.2603],
                          "h": [66.057, 100.0, 30.0, None, 80.0]})
    out = gridmere.pandas.to_grid(frame, height="h", transform="ostn15")
    assert list(out.columns)[-3:] == ["height", "height_datum", "error"]
    height, datum = gridmere.heights(frame["latitude"][:1], frame["longitude"][:1],
                                     frame["h"][:1])
    np.testing.assert_array_equal(out["height"][:1], height)
    assert out["height_datum"].tolist() == ["ODN", "", "", "", ""]
    # The second and the fifth are in Ireland, off the National Grid; the third is beyond
    # OSTN15; the fourth has no height.
    assert out["error"].tolist()[1:] == [
        "Position outside OS grid range: in Ireland, where the Irish Grid holds (grid=\"irish\")",
        "Position outside OSTN15 area", "",
        "Position outside OS grid range: in Ireland, where the Irish Grid holds (grid=\"irish\")"]
    assert np.isnan(out["height"][3]) and out["grid_ref"][3] != ""
    back = gridmere.pandas.to_latlong(out.iloc[:1].assign(H=height[:1]), ref="grid_ref",
                                      height="H", transform="ostn15", suffix="_back")
    assert back["height_datum_back"].tolist() == ["ODN"]
    assert abs(back["ellipsoidal_height_back"][0] - 66.057) < 0.002  # the centre of the metre

    import dask.dataframe as dd
    lazy = gridmere.dask.to_grid(dd.from_pandas(frame, npartitions=2), height="h",
                                 transform="ostn15")
    pd.testing.assert_frame_equal(client.compute(lazy).result(), out)


def test_geopandas_3d_points_carry_heights():
    geopandas = pytest.importorskip("geopandas")
    import gridmere.geopandas as ggpd
    points = geopandas.GeoDataFrame(
        geometry=geopandas.points_from_xy([-0.1199255718, -5.9301], [51.4893656495, 54.5973],
                                          [66.057, 100.0]), crs=4258)
    out = ggpd.to_grid(points.iloc[:1])
    assert out.crs.to_epsg() == 27700 and out.geometry.has_z.all()
    assert out.geometry.z[0] == gridmere.heights(51.4893656495, -0.1199255718, 66.057)[0]
    assert out["height_datum"].tolist() == ["ODN"]
    irish = ggpd.to_grid(points.iloc[1:], grid="itm")
    assert irish["height_datum"].tolist() == ["Belfast"]
    back = ggpd.to_latlong(out, overwrite=True)
    assert abs(back.geometry.z[0] - 66.057) < 1e-4  # where OSTN15 brings it back
    flat = geopandas.GeoDataFrame(geometry=geopandas.points_from_xy([-0.12], [51.5]), crs=4258)
    assert "height_datum" not in ggpd.to_grid(flat).columns
