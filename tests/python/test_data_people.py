# SPDX-License-Identifier: MIT
"""The package as data people hold their data: pandas' own column types, missing values,
masked arrays, scalars, frames whose columns are taken, Dask arrays of any chunks, and
errors that travel through a real cluster."""
import copy
import pickle

import numpy as np
import pandas as pd
import pytest

import gridmere
import gridmere.dask
import gridmere.pandas

S = gridmere.Status


def test_a_frame_keeps_its_columns_unless_told():
    frame = pd.DataFrame({"latitude": [52.658, 95.0], "longitude": [1.717, 1.0],
                          "error": ["mine", "mine"]})
    with pytest.raises(ValueError, match="already has a column 'error'"):
        gridmere.pandas.to_grid(frame)
    kept = gridmere.pandas.to_grid(frame, suffix="_os")
    assert kept["error"].tolist() == ["mine", "mine"]
    assert kept["error_os"].tolist() == ["", "Invalid latitude entered: 95"]
    assert kept["grid_ref_os"].tolist() == ["TG 51474 13183", ""]
    replaced = gridmere.pandas.to_grid(frame, overwrite=True)
    assert list(replaced.columns) == ["latitude", "longitude", "error", "grid_ref", "easting",
                                      "northing"]
    assert replaced["error"].tolist() == ["", "Invalid latitude entered: 95"]


def test_references_to_positions_and_the_index_kept():
    frame = pd.DataFrame({"ref": ["TG 51409 13177", "TQ 302 796", None, "XX 1 2"]},
                         index=[10, 20, 30, 40])
    out = gridmere.pandas.to_latlong(frame, ref="ref")
    assert list(out.index) == [10, 20, 30, 40]
    assert list(out.columns) == ["ref", "latitude", "longitude", "easting", "northing", "error"]
    assert out["easting"].tolist()[:2] == [651409.0, 530250.0]  # the square's centre
    assert out["error"].tolist() == ["", "", "Grid reference missing",
                                    "Bad OS grid reference: the square lies outside the National Grid"]
    lat, lon = gridmere.to_latlong(530250.0, 179650.0)
    assert (out.loc[20, "latitude"], out.loc[20, "longitude"]) == (lat, lon)


@pytest.mark.parametrize("column", [
    pd.array([52.658, None, 51.5007], dtype="Float64"),
    pd.Series([52.658, None, 51.5007], dtype=object),
    pd.Series([52.658, None, 51.5007]).convert_dtypes(),
])
def test_nullable_and_object_columns_of_numbers(column):
    lon = pd.array([1.717, 1.0, None], dtype="Float64")
    easting, _, status = gridmere.to_grid(column, lon, errors="status")
    assert status.tolist() == [0, S.LATITUDE_MISSING, S.LONGITUDE_MISSING]
    assert easting[0] == gridmere.to_grid(52.658, 1.717)[0] and np.isnan(easting[1])
    frame = pd.DataFrame({"latitude": column, "longitude": lon})
    assert gridmere.pandas.to_grid(frame)["error"].tolist() == [
        "", "Latitude missing", "Longitude missing"]
    integers = gridmere.to_latlong(pd.array([651409, None], dtype="Int64"), [313177, 313177],
                                   errors="status")
    assert integers[2].tolist() == [0, S.EASTING_MISSING]
    with pytest.raises(TypeError, match="lat must hold numbers .*, not object"):
        gridmere.to_grid(pd.Series(["52", None], dtype=object), [1.0, 1.0])


def test_texts_with_missing_values_and_bad_unicode_are_statuses():
    texts = pd.Series(["TG 51409 13177", None, np.nan, pd.NA, "TQ\ud800"], dtype=object)
    _, _, _, status = gridmere.parse_grid_ref(texts, errors="status")
    assert status.tolist() == [0, S.GRID_REFERENCE_MISSING, S.GRID_REFERENCE_MISSING,
                               S.GRID_REFERENCE_MISSING, S.INVALID_TEXT]
    lat, _, status = gridmere.parse_position(["51.5 -0.1", None, "52\udc00N 1E"],
                                             errors="nan")[:2] + (None,)
    assert lat[0] == 51.5 and np.isnan(lat[1]) and np.isnan(lat[2])
    _, _, status = gridmere.parse_position(pd.Series(["51.5 -0.1", None], dtype="string"),
                                           errors="status")
    assert status.tolist() == [0, S.LATITUDE_MISSING]
    assert gridmere.explain("TQ\ud800") == "Text is not valid UTF-8"
    # A generator is read as the texts it gives.
    assert gridmere.parse_grid_ref(t for t in ["TQ", "TG"])[2].tolist() == [0, 0]


def test_masked_points_come_back_masked():
    lat = np.ma.masked_array([52.658, 0.0, 51.5007], mask=[False, True, False])
    easting, northing, status = gridmere.to_grid(lat, [1.717, 1.0, -0.1246], errors="status")
    assert isinstance(easting, np.ma.MaskedArray)
    assert easting.mask.tolist() == [False, True, False]
    assert status.tolist() == [0, S.LATITUDE_MISSING, 0]
    refs = gridmere.grid_ref(easting, northing, errors="nan")
    assert isinstance(refs, np.ma.MaskedArray) and refs.mask.tolist() == [False, True, False]
    assert refs[0] == "TG 51474 13183"


def test_scalars_orders_and_indexes():
    easting, northing = gridmere.to_grid(52.658, 1.717)
    assert type(easting) is float and type(gridmere.grid_ref(easting, northing)) is str
    assert gridmere.to_grid(1.717, 52.658, order="lonlat") == (easting, northing)
    lon, lat = gridmere.to_latlong(easting, northing, order="lonlat")
    assert gridmere.to_latlong(easting, northing) == (lat, lon)
    assert gridmere.parse_position("-0.1246 51.5007", order="lonlat") == (-0.1246, 51.5007)
    assert gridmere.parse_angle(["51 30 02.52 N", "-0.5"], axis="latitude").tolist() == [
        gridmere.parse_position("51:30:02.52N 0E")[0], -0.5]
    assert gridmere.parse_angle("1.5W", axis="latitude", errors="status")[1] == \
        S.LATITUDE_DIRECTION
    with pytest.raises(ValueError, match="different indexes"):
        gridmere.to_grid(pd.Series([52.0, 53.0], index=[0, 1]),
                         pd.Series([1.0, 1.0], index=[1, 2]))


def test_conversion_errors_pickle_whole():
    error = gridmere.ConversionError(57, S.INVALID_LATITUDE, "Invalid latitude entered: 95")
    for copied in (pickle.loads(pickle.dumps(error)), copy.deepcopy(error)):
        assert isinstance(copied, gridmere.ConversionError)
        assert (copied.index, copied.status, str(copied)) == (
            57, S.INVALID_LATITUDE, "index 57: Invalid latitude entered: 95")
    cloudpickle = pytest.importorskip("cloudpickle")
    assert str(cloudpickle.loads(cloudpickle.dumps(error))) == str(error)


@pytest.fixture(scope="module")
def client():
    distributed = pytest.importorskip("distributed")
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    client = distributed.Client(cluster)
    yield client
    client.close()
    cluster.close()


def test_dask_arrays_name_the_whole_arrays_index_and_give_statuses(client):
    import dask.array as da
    lat = np.full(100, 52.0)
    lat[57] = 95.0
    lazy = gridmere.dask.to_grid_array(da.from_array(lat, chunks=25), da.full(100, 1.0,
                                                                               chunks=25))
    with pytest.raises(gridmere.ConversionError, match="index 57: Invalid latitude entered: 95"):
        client.compute(lazy, sync=True)
    easting, northing, status = gridmere.dask.to_grid_array(
        da.from_array(lat, chunks=25), 1.0, errors="status")
    got = client.compute(status, sync=True)
    assert got.dtype == np.int32 and got[57] == S.INVALID_LATITUDE and got.sum() == 3
    # Unknown chunks: a boolean index, a frame's column.
    x = da.from_array(lat, chunks=25)
    kept = x[x < 90]
    easting, _ = gridmere.dask.to_grid_array(kept, da.full(99, 1.0, chunks=33))
    assert client.compute(easting, sync=True).shape == (99,)
    frame = pd.DataFrame({"latitude": np.delete(lat, 57), "longitude": 1.0})
    import dask.dataframe as dd
    ddf = dd.from_pandas(frame, npartitions=3)
    easting, _ = gridmere.dask.to_grid_array(ddf.latitude.to_dask_array(),
                                             ddf.longitude.to_dask_array())
    np.testing.assert_array_equal(client.compute(easting, sync=True),
                                  gridmere.to_grid(frame.latitude, frame.longitude)[0])


def test_a_conversion_error_reaches_the_client_as_itself(client):
    future = client.submit(gridmere.to_grid, [52.0, 95.0], [1.0, 1.0])
    with pytest.raises(gridmere.ConversionError) as raised:
        future.result()
    assert (raised.value.index, raised.value.status) == (1, S.INVALID_LATITUDE)
