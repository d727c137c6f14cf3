// gridmere._core: the library's batch conversions and texts over numpy arrays. The
// Python package (gridmere/__init__.py) checks and shapes the arguments and turns
// statuses into errors; this module takes contiguous float64 arrays of one length and
// gives arrays back, the GIL released while it converts.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/batch.h"
#include "gridmere/gridmere.hpp"
#include "gridmere/version.h"

namespace py = pybind11;

namespace {

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
using Statuses = py::array_t<std::int32_t>;

gridmere::Transform TransformOf(int code) {
  if (code < 0 || code > 2) {
    throw py::value_error("transform must be 0, 1 or 2");
  }
  return static_cast<gridmere::Transform>(code);
}

std::size_t SizeOf(const Doubles& first, const Doubles& second) {
  if (first.ndim() != 1 || second.ndim() != 1 || first.size() != second.size()) {
    throw py::value_error("two one-dimensional arrays of the same length are needed");
  }
  return static_cast<std::size_t>(first.size());
}

// The batch conversion both ways: two arrays out and a status each (written straight
// into the int32 array), the GIL released.
py::tuple ConvertArrays(gridmere::BatchDirection direction, const Doubles& first,
                        const Doubles& second, int transform, int threads) {
  const std::size_t n = SizeOf(first, second);
  const gridmere::Transform chosen = TransformOf(transform);
  Doubles out1(static_cast<py::ssize_t>(n));
  Doubles out2(static_cast<py::ssize_t>(n));
  Statuses codes(static_cast<py::ssize_t>(n));
  {
    const py::gil_scoped_release released;
    gridmere::ConvertBatch<std::int32_t>(direction, std::span<const double>(first.data(), n),
                                         std::span<const double>(second.data(), n), chosen,
                                         std::span<double>(out1.mutable_data(), n),
                                         std::span<double>(out2.mutable_data(), n),
                                         std::span<std::int32_t>(codes.mutable_data(), n), threads);
  }
  return py::make_tuple(out1, out2, codes);
}

py::tuple ToGrid(const Doubles& latitude, const Doubles& longitude, int transform, int threads) {
  return ConvertArrays(gridmere::BatchDirection::ToGrid, latitude, longitude, transform, threads);
}

py::tuple ToLatLong(const Doubles& easting, const Doubles& northing, int transform, int threads) {
  return ConvertArrays(gridmere::BatchDirection::ToLatLong, easting, northing, transform, threads);
}

// Calls run(begin, end) over [0, n) in runs, one a thread (threads 0: every core), the
// first on the calling thread and any run no thread could be had for as well.
template <typename Run>
void RunInRuns(std::size_t n, int threads, const Run& run) {
  constexpr std::size_t kMinPointsPerThread = 4096;
  const unsigned wanted = threads > 0 ? static_cast<unsigned>(threads)
                                      : std::max(1U, std::thread::hardware_concurrency());
  const std::size_t count =
      std::min<std::size_t>(wanted, std::max<std::size_t>(1, n / kMinPointsPerThread));
  const std::size_t size = (n + count - 1) / count;
  std::vector<std::thread> workers;
  workers.reserve(count);
  for (std::size_t begin = size; begin < n; begin += size) {
    const std::size_t end = std::min(n, begin + size);
    try {
      workers.emplace_back(run, begin, end);
    } catch (const std::system_error&) {
      run(begin, end);
    }
  }
  run(0, std::min(n, size));
  for (std::thread& worker : workers) {
    worker.join();
  }
}

// The longest reference: "TG 51409 13177".
constexpr py::ssize_t kReferenceWidth = 14;

// References of digits written straight into a numpy array of fixed-width unicode
// strings (UCS-4), runs of it on threads; a failed point gets "" and its status.
py::tuple GridRefs(const Doubles& easting, const Doubles& northing, int digits, int threads) {
  const std::size_t n = SizeOf(easting, northing);
  if (digits < 0 || digits > 10 || digits % 2 != 0) {
    throw py::value_error("digits must be 0, 2, 4, 6, 8 or 10");
  }
  py::array texts(py::dtype("<U" + std::to_string(kReferenceWidth)),
                  std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)});
  Statuses codes(static_cast<py::ssize_t>(n));
  auto* units = static_cast<char32_t*>(texts.mutable_data());
  std::int32_t* code = codes.mutable_data();
  const double* e = easting.data();
  const double* north = northing.data();
  {
    const py::gil_scoped_release released;
    const auto run = [&](std::size_t begin, std::size_t end) {
      std::string text;
      for (std::size_t i = begin; i < end; ++i) {
        text.clear();
        const gridmere::Error error = gridmere::AppendGridRef({e[i], north[i]}, digits, text);
        char32_t* out = units + i * static_cast<std::size_t>(kReferenceWidth);
        std::size_t k = 0;
        for (; k < text.size(); ++k) {
          out[k] = static_cast<unsigned char>(text[k]);  // letters, digits, spaces: ASCII
        }
        for (; k < static_cast<std::size_t>(kReferenceWidth); ++k) {
          out[k] = 0;
        }
        code[i] = static_cast<std::int32_t>(error.status);
      }
    };
    RunInRuns(n, threads, run);
  }
  return py::make_tuple(texts, codes);
}

// A list of texts read one by one with reader, the GIL held (each is a Python str).
template <typename Read>
py::tuple ReadTexts(const py::list& texts, Read read) {
  const auto n = static_cast<py::ssize_t>(texts.size());
  Doubles out1(n);
  Doubles out2(n);
  Statuses digits(n);
  Statuses codes(n);
  for (py::ssize_t i = 0; i < n; ++i) {
    const py::handle item = texts[static_cast<std::size_t>(i)];
    if (!py::isinstance<py::str>(item)) {
      throw py::type_error("texts must be str, not " +
                           std::string(py::str(item.get_type().attr("__name__"))));
    }
    const std::string text = item.cast<std::string>();
    double first = std::numeric_limits<double>::quiet_NaN();
    double second = std::numeric_limits<double>::quiet_NaN();
    int count = 0;
    const gridmere::Status status = read(text, first, second, count);
    out1.mutable_data()[i] = first;
    out2.mutable_data()[i] = second;
    digits.mutable_data()[i] = count;
    codes.mutable_data()[i] = static_cast<std::int32_t>(status);
  }
  return py::make_tuple(out1, out2, digits, codes);
}

py::tuple ParseGridRefs(const py::list& texts) {
  return ReadTexts(texts, [](const std::string& text, double& e, double& n, int& digits) {
    gridmere::GridSquare square;
    const gridmere::Error error = gridmere::ParseGridRef(text, square);
    if (error.ok()) {
      e = square.easting;
      n = square.northing;
      digits = square.Digits();
    }
    return error.status;
  });
}

py::tuple ParsePositions(const py::list& texts) {
  return ReadTexts(texts, [](const std::string& text, double& lat, double& lon, int&) {
    gridmere::LatLong position;
    const gridmere::Error error = gridmere::ParsePosition(text, position);
    if (error.ok()) {
      lat = position.latitude;
      lon = position.longitude;
    }
    return error.status;
  });
}

}  // namespace

PYBIND11_MODULE(_core, module) {
  module.doc() = "Gridmere's conversions over numpy arrays (use the gridmere package).";
  module.def("to_grid", &ToGrid);
  module.def("to_latlong", &ToLatLong);
  module.def("grid_refs", &GridRefs);
  module.def("parse_grid_refs", &ParseGridRefs);
  module.def("parse_positions", &ParsePositions);
  module.def("message", [](int status) {
    return std::string(gridmere::Message(static_cast<gridmere::Status>(status)));
  });
  module.attr("version") = GRIDMERE_VERSION;
}
