// SPDX-License-Identifier: MIT
#include "core/batch.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "core/convert.h"
#include "gridmere/gridmere.hpp"

namespace gridmere {

namespace {

// Below this many points a run is not worth a thread of its own.
constexpr std::size_t kMinPointsPerThread = 4096;
// The most threads a batch starts, whatever it is asked for.
constexpr unsigned kMaxThreads = 256;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

template <typename StatusValue>
StatusValue StatusAs(Status status) {
  if constexpr (std::is_same_v<StatusValue, int>) {
    return static_cast<int>(status);
  } else {
    return status;
  }
}

unsigned ThreadsFor(int threads, std::size_t points) {
  unsigned wanted =
      threads > 0 ? static_cast<unsigned>(threads) : static_cast<unsigned>(ThreadsAvailable());
  wanted = std::clamp(wanted, 1U, kMaxThreads);
  const std::size_t useful = std::max<std::size_t>(1, points / kMinPointsPerThread);
  return static_cast<unsigned>(std::min<std::size_t>(wanted, useful));
}

}  // namespace

int ThreadsAvailable() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1, CPU_COUNT(&set));
  }
#endif
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

std::size_t RunInParallel(std::size_t n, int threads,
                          const std::function<std::size_t(std::size_t, std::size_t)>& run) {
  const unsigned count = ThreadsFor(threads, n);
  if (count == 1) {
    return run(0, n);
  }
  const std::size_t size = (n + count - 1) / count;
  std::vector<std::thread> workers;
  workers.reserve(count - 1);
  std::vector<std::pair<std::size_t, std::size_t>> mine;
  mine.reserve(count);
  mine.emplace_back(0, size);
  std::atomic<std::size_t> total{0};
  for (std::size_t begin = size; begin < n; begin += size) {
    const std::size_t end = std::min(begin + size, n);
    try {
      workers.emplace_back([&, begin, end] { total += run(begin, end); });
    } catch (const std::system_error&) {
      mine.emplace_back(begin, end);
    }
  }
  for (const auto& [from, to] : mine) {
    total += run(from, to);
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  return total.load();
}

template <typename StatusValue>
std::size_t ConvertBatch(BatchDirection direction, std::size_t n, StridedDoubles first,
                         StridedDoubles second, Grid grid, Transform transform, StridedOutput out1,
                         StridedOutput out2, StatusValue* status, int threads) {
  const Ostn15Grid* shifts = nullptr;
  const Status refused = GridFor(grid, transform, shifts);
  if (refused != Status::Ok) {
    for (std::size_t i = 0; i < n; ++i) {
      out1.Put(i, kNaN);
      out2.Put(i, kNaN);
      status[i] = StatusAs<StatusValue>(refused);
    }
    return n;
  }
  const auto convert = [&](std::size_t begin, std::size_t end) {
    std::size_t failed = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const double a = first[i];
      const double b = second[i];
      double x = kNaN;
      double y = kNaN;
      const Status result = direction == BatchDirection::ToGrid
                                ? ConvertToGrid(a, b, grid, transform, shifts, x, y)
                                : ConvertToLatLong(a, b, grid, transform, shifts, x, y);
      if (result != Status::Ok) {
        x = kNaN;
        y = kNaN;
        ++failed;
      }
      out1.Put(i, x);
      out2.Put(i, y);
      status[i] = StatusAs<StatusValue>(result);
    }
    return failed;
  };
  return RunInParallel(n, threads, convert);
}

template <typename StatusValue>
std::size_t ParseGridRefBatch(std::span<const std::string_view> texts, Grid grid, SquarePoint point,
                              double* easting, double* northing, int* digits, StatusValue* status,
                              int threads) {
  const auto read = [&](std::size_t begin, std::size_t end) {
    std::size_t failed = 0;
    for (std::size_t i = begin; i < end; ++i) {
      GridSquare square;
      const Error error = ParseGridRef(texts[i], grid, square);
      const EastNorth named = PointOf(square, point);
      easting[i] = error.ok() ? named.easting : kNaN;
      northing[i] = error.ok() ? named.northing : kNaN;
      digits[i] = error.ok() ? square.Digits() : 0;
      status[i] = StatusAs<StatusValue>(error.status);
      failed += error.ok() ? 0U : 1U;
    }
    return failed;
  };
  return RunInParallel(texts.size(), threads, read);
}

template <typename StatusValue>
std::size_t ParsePositionBatch(std::span<const std::string_view> texts, AxisOrder order,
                               double* latitude, double* longitude, StatusValue* status,
                               int threads) {
  const auto read = [&](std::size_t begin, std::size_t end) {
    std::size_t failed = 0;
    for (std::size_t i = begin; i < end; ++i) {
      LatLong position;
      const Error error = ParsePosition(texts[i], order, position);
      latitude[i] = error.ok() ? position.latitude : kNaN;
      longitude[i] = error.ok() ? position.longitude : kNaN;
      status[i] = StatusAs<StatusValue>(error.status);
      failed += error.ok() ? 0U : 1U;
    }
    return failed;
  };
  return RunInParallel(texts.size(), threads, read);
}

template <typename StatusValue>
std::size_t ParseAngleBatch(std::span<const std::string_view> texts, Axis axis, double* angle,
                            StatusValue* status, int threads) {
  const auto read = [&](std::size_t begin, std::size_t end) {
    std::size_t failed = 0;
    for (std::size_t i = begin; i < end; ++i) {
      double value = kNaN;
      const Error error = ParseAngle(texts[i], axis, value);
      angle[i] = error.ok() ? value : kNaN;
      status[i] = StatusAs<StatusValue>(error.status);
      failed += error.ok() ? 0U : 1U;
    }
    return failed;
  };
  return RunInParallel(texts.size(), threads, read);
}

template std::size_t ParseAngleBatch<int>(std::span<const std::string_view>, Axis, double*, int*,
                                          int);

template <typename StatusValue>
std::size_t GridRefBatch(std::size_t n, StridedDoubles easting, StridedDoubles northing, Grid grid,
                         int digits, char* out, std::size_t width, StatusValue* status,
                         int threads) {
  const auto write = [&](std::size_t begin, std::size_t end) {
    std::size_t failed = 0;
    std::string text;
    for (std::size_t i = begin; i < end; ++i) {
      text.clear();
      Error error = AppendGridRef(EastNorth{easting[i], northing[i]}, grid, digits, text);
      if (error.ok() && text.size() > width) {
        error.status = Status::NoRoom;
      }
      char* field = out + i * width;
      const std::size_t used = error.ok() ? text.size() : 0;
      // A fixed-width field: NUL-padded, not NUL-terminated when the text fills it.
      std::copy_n(text.data(), used, field);
      std::fill_n(field + used, width - used, '\0');
      status[i] = StatusAs<StatusValue>(error.status);
      failed += error.ok() ? 0U : 1U;
    }
    return failed;
  };
  return RunInParallel(n, threads, write);
}

template std::size_t ConvertBatch<Status>(BatchDirection, std::size_t, StridedDoubles,
                                          StridedDoubles, Grid, Transform, StridedOutput,
                                          StridedOutput, Status*, int);
template std::size_t ParseGridRefBatch<Status>(std::span<const std::string_view>, Grid, SquarePoint,
                                               double*, double*, int*, Status*, int);
template std::size_t ParsePositionBatch<Status>(std::span<const std::string_view>, AxisOrder,
                                                double*, double*, Status*, int);
template std::size_t GridRefBatch<Status>(std::size_t, StridedDoubles, StridedDoubles, Grid, int,
                                          char*, std::size_t, Status*, int);
template std::size_t ConvertBatch<int>(BatchDirection, std::size_t, StridedDoubles, StridedDoubles,
                                       Grid, Transform, StridedOutput, StridedOutput, int*, int);
template std::size_t ParseGridRefBatch<int>(std::span<const std::string_view>, Grid, SquarePoint,
                                            double*, double*, int*, int*, int);
template std::size_t ParsePositionBatch<int>(std::span<const std::string_view>, AxisOrder, double*,
                                             double*, int*, int);
template std::size_t GridRefBatch<int>(std::size_t, StridedDoubles, StridedDoubles, Grid, int,
                                       char*, std::size_t, int*, int);

}  // namespace gridmere
