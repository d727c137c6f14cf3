#include "core/batch.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "core/convert.h"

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

// One run of the batch, [begin, end), on the calling thread; returns its failures.
template <typename StatusValue>
std::size_t ConvertRun(BatchDirection direction, std::span<const double> first,
                       std::span<const double> second, Transform transform, const Ostn15Grid* grid,
                       std::span<double> out1, std::span<double> out2,
                       std::span<StatusValue> status, std::size_t begin, std::size_t end) {
  std::size_t failed = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const Status result =
        direction == BatchDirection::ToGrid
            ? ConvertToGrid(first[i], second[i], transform, grid, out1[i], out2[i])
            : ConvertToLatLong(first[i], second[i], transform, grid, out1[i], out2[i]);
    if (result != Status::Ok) {
      out1[i] = kNaN;
      out2[i] = kNaN;
      ++failed;
    }
    status[i] = StatusAs<StatusValue>(result);
  }
  return failed;
}

unsigned ThreadsFor(int threads, std::size_t points) {
  unsigned wanted =
      threads > 0 ? static_cast<unsigned>(threads) : std::thread::hardware_concurrency();
  wanted = std::clamp(wanted, 1U, kMaxThreads);
  const std::size_t useful = std::max<std::size_t>(1, points / kMinPointsPerThread);
  return static_cast<unsigned>(std::min<std::size_t>(wanted, useful));
}

}  // namespace

template <typename StatusValue>
std::size_t ConvertBatch(BatchDirection direction, std::span<const double> first,
                         std::span<const double> second, Transform transform,
                         std::span<double> out1, std::span<double> out2,
                         std::span<StatusValue> status, int threads) {
  const std::size_t n = first.size();
  const Ostn15Grid* grid = nullptr;
  const Status refused =
      second.size() != n || out1.size() != n || out2.size() != n || status.size() != n
          ? Status::InvalidArgument
          : GridFor(transform, grid);
  if (refused != Status::Ok) {
    std::fill(status.begin(), status.end(), StatusAs<StatusValue>(refused));
    const std::size_t reach = std::min(n, std::min(out1.size(), out2.size()));
    std::fill_n(out1.begin(), std::min(out1.size(), reach), kNaN);
    std::fill_n(out2.begin(), std::min(out2.size(), reach), kNaN);
    return std::max(n, status.size());
  }

  const unsigned count = ThreadsFor(threads, n);
  if (count == 1) {
    return ConvertRun(direction, first, second, transform, grid, out1, out2, status, 0, n);
  }
  const std::size_t run = (n + count - 1) / count;
  std::vector<std::thread> workers;
  workers.reserve(count - 1);
  // The runs done on the calling thread: the first, and any that no thread could be
  // had for.
  std::vector<std::pair<std::size_t, std::size_t>> mine;
  mine.reserve(count);
  mine.emplace_back(0, run);
  std::atomic<std::size_t> failed{0};
  for (std::size_t begin = run; begin < n; begin += run) {
    const std::size_t end = std::min(begin + run, n);
    try {
      workers.emplace_back([&, begin, end] {
        failed +=
            ConvertRun(direction, first, second, transform, grid, out1, out2, status, begin, end);
      });
    } catch (const std::system_error&) {
      mine.emplace_back(begin, end);
    }
  }
  for (const auto& [from, to] : mine) {
    failed += ConvertRun(direction, first, second, transform, grid, out1, out2, status, from, to);
  }
  for (std::thread& worker : workers) {
    worker.join();
  }
  return failed.load();
}

template std::size_t ConvertBatch<Status>(BatchDirection, std::span<const double>,
                                          std::span<const double>, Transform, std::span<double>,
                                          std::span<double>, std::span<Status>, int);
template std::size_t ConvertBatch<int>(BatchDirection, std::span<const double>,
                                       std::span<const double>, Transform, std::span<double>,
                                       std::span<double>, std::span<int>, int);

}  // namespace gridmere
