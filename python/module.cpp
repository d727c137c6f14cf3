// SPDX-License-Identifier: MIT
// gridmere._core: the library's batch conversions and texts over numpy arrays, through
// its public C and C++ interfaces alone. The Python package (gridmere/__init__.py)
// checks and shapes the arguments and turns statuses into errors; this module takes
// contiguous float64 arrays of one length and gives arrays back, the GIL released
// while it converts.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "gridmere/gridmere.h"
#include "gridmere/gridmere.hpp"

namespace py = pybind11;

namespace {

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
using Statuses = py::array_t<int>;

std::size_t SizeOf(const Doubles& first, const Doubles& second) {
  if (first.ndim() != 1 || second.ndim() != 1 || first.size() != second.size()) {
    throw py::value_error("two one-dimensional arrays of the same length are needed");
  }
  return static_cast<std::size_t>(first.size());
}

py::ssize_t Length(std::size_t n) { return static_cast<py::ssize_t>(n); }

// The batch conversions both ways: two arrays out and a status each, the GIL released.
template <typename Convert>
py::tuple ConvertArrays(const Doubles& first, const Doubles& second, int grid, int transform,
                        int threads, Convert convert) {
  const std::size_t n = SizeOf(first, second);
  Doubles out1(Length(n));
  Doubles out2(Length(n));
  Statuses codes(Length(n));
  {
    const py::gil_scoped_release released;
    convert(grid, n, first.data(), second.data(), transform, threads, out1.mutable_data(),
            out2.mutable_data(), codes.mutable_data());
  }
  return py::make_tuple(out1, out2, codes);
}

// The longest reference: "TG 51409 13177" (the Irish Grid's and ITM's are shorter).
constexpr std::size_t kReferenceWidth = 14;

gridmere::Grid GridOf(int grid) { return static_cast<gridmere::Grid>(grid); }

// Statuses of the C++ interface as the C interface's numbers.
Statuses Codes(const std::vector<gridmere::Status>& status) {
  Statuses codes(Length(status.size()));
  for (std::size_t i = 0; i < status.size(); ++i) {
    codes.mutable_data()[i] = static_cast<int>(status[i]);
  }
  return codes;
}

// References as bytes of a fixed width (numpy's "S14"), written on threads; the
// package views them as str.
py::tuple GridRefs(const Doubles& easting, const Doubles& northing, int grid, int digits,
                   int threads) {
  const std::size_t n = SizeOf(easting, northing);
  py::array texts(py::dtype("S" + std::to_string(kReferenceWidth)),
                  std::vector<py::ssize_t>{Length(n)});
  std::vector<gridmere::Status> status(n);
  {
    const py::gil_scoped_release released;
    gridmere::WriteGridRefs({easting.data(), n}, {northing.data(), n}, GridOf(grid), digits,
                            {static_cast<char*>(texts.mutable_data()), n * kReferenceWidth},
                            kReferenceWidth, status, threads);
  }
  return py::make_tuple(texts, Codes(status));
}

// Not UTF-8: what a str that is no valid Unicode (a lone surrogate) is read as, so that
// it gets the library's "Text is not valid UTF-8".
constexpr const char* kNotUtf8 = "\xff";

// The UTF-8 of every str in texts, kept alive by the list while the GIL is released.
std::vector<const char*> Utf8Of(const py::list& texts) {
  std::vector<const char*> views(texts.size());
  for (std::size_t i = 0; i < views.size(); ++i) {
    PyObject* item = texts[i].ptr();
    if (!PyUnicode_Check(item)) {
      throw py::type_error("texts must be str, not " +
                           std::string(py::str(texts[i].get_type().attr("__name__"))));
    }
    views[i] = PyUnicode_AsUTF8AndSize(item, nullptr);
    if (views[i] == nullptr) {
      PyErr_Clear();
      views[i] = kNotUtf8;
    }
  }
  return views;
}

py::tuple ParseGridRefs(const py::list& texts, int grid, int point, int threads) {
  const std::vector<const char*> utf8 = Utf8Of(texts);
  const std::vector<std::string_view> views(utf8.begin(), utf8.end());
  const std::size_t n = views.size();
  Doubles easting(Length(n));
  Doubles northing(Length(n));
  Statuses digits(Length(n));
  std::vector<gridmere::Status> status(n);
  {
    const py::gil_scoped_release released;
    gridmere::ParseGridRefs(views, GridOf(grid), static_cast<gridmere::SquarePoint>(point),
                            {easting.mutable_data(), n}, {northing.mutable_data(), n},
                            {digits.mutable_data(), n}, status, threads);
  }
  return py::make_tuple(easting, northing, digits, Codes(status));
}

py::tuple ParsePositions(const py::list& texts, int order, int threads) {
  const std::vector<const char*> views = Utf8Of(texts);
  const std::size_t n = views.size();
  Doubles latitude(Length(n));
  Doubles longitude(Length(n));
  Statuses codes(Length(n));
  {
    const py::gil_scoped_release released;
    gridmere_parse_position_n(n, views.data(), order, threads, latitude.mutable_data(),
                              longitude.mutable_data(), codes.mutable_data());
  }
  return py::make_tuple(latitude, longitude, codes);
}

py::tuple ParseAngles(const py::list& texts, int axis, int threads) {
  const std::vector<const char*> views = Utf8Of(texts);
  const std::size_t n = views.size();
  Doubles angle(Length(n));
  Statuses codes(Length(n));
  {
    const py::gil_scoped_release released;
    gridmere_parse_angle_n(n, views.data(), axis, threads, angle.mutable_data(),
                           codes.mutable_data());
  }
  return py::make_tuple(angle, codes);
}

// The whole message of one text read as kind (a GRIDMERE_TEXT_ value).
std::string Explain(const py::str& text, int kind) {
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), nullptr);
  if (utf8 == nullptr) {
    PyErr_Clear();
    utf8 = kNotUtf8;
  }
  std::string message(256, '\0');
  if (gridmere_explain(utf8, kind, message.data(), message.size()) == GRIDMERE_NO_ROOM) {
    return gridmere_message(GRIDMERE_NO_ROOM);
  }
  message.resize(message.find('\0'));
  return message;
}

// The whole message of a reference text read on grid.
std::string GridRefMessage(const py::str& text, int grid) {
  const char* utf8 = PyUnicode_AsUTF8AndSize(text.ptr(), nullptr);
  if (utf8 == nullptr) {
    PyErr_Clear();
    utf8 = kNotUtf8;
  }
  gridmere::GridSquare square;
  return gridmere::ParseGridRef(utf8, GridOf(grid), square).Message();
}

// The whole message of one point's conversion: "Invalid latitude entered: 95".
std::string PointMessage(bool toGrid, double first, double second, int grid, int transform) {
  const auto chosen = static_cast<gridmere::Transform>(transform);
  if (toGrid) {
    gridmere::EastNorth point;
    return gridmere::ToGrid({first, second}, GridOf(grid), chosen, point).Message();
  }
  gridmere::LatLong position;
  return gridmere::ToLatLong({first, second}, GridOf(grid), chosen, position).Message();
}

py::tuple ToGridFactors(const Doubles& latitude, const Doubles& longitude, int grid,
                        int transform) {
  const std::size_t n = SizeOf(latitude, longitude);
  Doubles convergence(Length(n));
  Doubles scale(Length(n));
  {
    const py::gil_scoped_release released;
    for (std::size_t i = 0; i < n; ++i) {
      double e = 0.0;
      double north = 0.0;
      if (gridmere_to_grid_factors_in(grid, latitude.data()[i], longitude.data()[i], transform, &e,
                                      &north, convergence.mutable_data() + i,
                                      scale.mutable_data() + i) != GRIDMERE_OK) {
        convergence.mutable_data()[i] = std::numeric_limits<double>::quiet_NaN();
        scale.mutable_data()[i] = std::numeric_limits<double>::quiet_NaN();
      }
    }
  }
  return py::make_tuple(convergence, scale);
}

// Heights one way or the other (to_ellipsoidal 0 or 1): the heights, each point's datum
// (the Ordnance Survey's flag) and status.
py::tuple Heights(const Doubles& latitude, const Doubles& longitude, const Doubles& given,
                  int to_ellipsoidal, int threads) {
  const std::size_t n = SizeOf(latitude, longitude);
  if (given.ndim() != 1 || static_cast<std::size_t>(given.size()) != n) {
    throw py::value_error("three one-dimensional arrays of the same length are needed");
  }
  Doubles out(Length(n));
  Statuses datum(Length(n));
  Statuses codes(Length(n));
  {
    const py::gil_scoped_release released;
    gridmere_heights_n(to_ellipsoidal, n, latitude.data(), longitude.data(), given.data(), threads,
                       out.mutable_data(), datum.mutable_data(), codes.mutable_data());
  }
  return py::make_tuple(out, datum, codes);
}

std::string HeightMessage(int to_ellipsoidal, double latitude, double longitude, double given) {
  char text[256];
  gridmere_explain_height(to_ellipsoidal, latitude, longitude, given, text, sizeof text);
  return text;
}

// Positions (and heights, or none) in frame at epoch to ETRS89 or back, as new arrays;
// a point that fails keeps its values.
py::tuple Frames(const Doubles& latitude, const Doubles& longitude, const Doubles& height, int grid,
                 int transform, int frame, double epoch, int to_etrs89, int threads) {
  const std::size_t n = SizeOf(latitude, longitude);
  if (height.ndim() != 1 || static_cast<std::size_t>(height.size()) != n) {
    throw py::value_error("three one-dimensional arrays of the same length are needed");
  }
  Doubles lat(Length(n));
  Doubles lon(Length(n));
  Doubles h(Length(n));
  Statuses codes(Length(n));
  std::copy_n(latitude.data(), n, lat.mutable_data());
  std::copy_n(longitude.data(), n, lon.mutable_data());
  std::copy_n(height.data(), n, h.mutable_data());
  {
    const py::gil_scoped_release released;
    gridmere_frame_n(grid, transform, frame, epoch, to_etrs89, n, lat.mutable_data(),
                     lon.mutable_data(), h.mutable_data(), threads, codes.mutable_data());
  }
  return py::make_tuple(lat, lon, h, codes);
}

// An epoch text as a decimal year, or None when it does not read.
py::object ParseEpoch(const std::string& text) {
  double epoch = 0.0;
  if (!gridmere::ParseEpoch(text, epoch).ok()) {
    return py::none();
  }
  return py::float_(epoch);
}

// Each datum's flag and its name, as the Ordnance Survey writes it.
py::dict HeightDatumNames() {
  py::dict names;
  for (int flag = 1; flag < 16; ++flag) {
    const std::string name = gridmere_height_datum_name(flag);
    if (!name.empty()) {
      names[py::int_(flag)] = name;
    }
  }
  return names;
}

py::list StatusNames() {
  py::list names;
  for (int status = 0; status < gridmere::kStatusCount; ++status) {
    names.append(gridmere_status_name(status));
  }
  return names;
}

py::list GridNames() {
  py::list names;
  for (const auto grid : {gridmere::Grid::National, gridmere::Grid::Irish, gridmere::Grid::Itm}) {
    names.append(std::string(gridmere::GridName(grid)));
  }
  return names;
}

py::list TransformNames() {
  py::list names;
  for (const auto transform :
       {gridmere::Transform::Helmert, gridmere::Transform::Ostn15, gridmere::Transform::None}) {
    names.append(std::string(gridmere::TransformName(transform)));
  }
  return names;
}

}  // namespace

PYBIND11_MODULE(_core, module) {
  using py::arg;
  module.doc() = "Gridmere's conversions over numpy arrays (use the gridmere package).";
  module.def(
      "to_grid",
      [](const Doubles& a, const Doubles& b, int grid, int transform, int threads) {
        return ConvertArrays(a, b, grid, transform, threads, gridmere_to_grid_in_n);
      },
      arg("latitude"), arg("longitude"), arg("grid"), arg("transform"), arg("threads"));
  module.def(
      "to_latlong",
      [](const Doubles& a, const Doubles& b, int grid, int transform, int threads) {
        return ConvertArrays(a, b, grid, transform, threads, gridmere_to_latlong_in_n);
      },
      arg("easting"), arg("northing"), arg("grid"), arg("transform"), arg("threads"));
  module.def("to_grid_factors", &ToGridFactors, arg("latitude"), arg("longitude"), arg("grid"),
             arg("transform"));
  module.def("grid_refs", &GridRefs, arg("easting"), arg("northing"), arg("grid"), arg("digits"),
             arg("threads"));
  module.def("parse_grid_refs", &ParseGridRefs, arg("texts"), arg("grid"), arg("point"),
             arg("threads"));
  module.def("parse_positions", &ParsePositions, arg("texts"), arg("order"), arg("threads"));
  module.def("parse_angles", &ParseAngles, arg("texts"), arg("axis"), arg("threads"));
  module.def("explain", &Explain, arg("text"), arg("kind"));
  module.def("grid_ref_message", &GridRefMessage, arg("text"), arg("grid"));
  module.def("point_message", &PointMessage, arg("to_grid"), arg("first"), arg("second"),
             arg("grid"), arg("transform"));
  module.def("heights", &Heights, arg("latitude"), arg("longitude"), arg("given"),
             arg("to_ellipsoidal"), arg("threads"));
  module.def("height_message", &HeightMessage, arg("to_ellipsoidal"), arg("latitude"),
             arg("longitude"), arg("given"));
  module.def(
      "message", [](int status) { return std::string(gridmere_message(status)); }, arg("status"));
  module.attr("height_datum_names") = HeightDatumNames();
  module.def("frames", &Frames, arg("latitude"), arg("longitude"), arg("height"), arg("grid"),
             arg("transform"), arg("frame"), arg("epoch"), arg("to_etrs89"), arg("threads"));
  module.def("parse_epoch", &ParseEpoch, arg("text"));
  module.attr("status_names") = StatusNames();
  module.attr("transform_names") = TransformNames();
  module.attr("grid_names") = GridNames();
  module.attr("rounded") = GRIDMERE_ROUNDED;
  module.attr("version") = gridmere_version();
}
