// Batches of points over spans, split into runs on threads: the one loop behind the
// C++ and the C batch functions.
#pragma once

#include <cstddef>
#include <span>

#include "gridmere/types.hpp"

namespace gridmere {

enum class BatchDirection { ToGrid, ToLatLong };

// Converts every point i of (first[i], second[i]) into (out1[i], out2[i]), or NaN, NaN
// where it fails, with its status in status[i] (a Status, or its int value for the C
// interface). Spans of unequal length fail every point with InvalidArgument, as far as
// the status span reaches. threads 0 takes every core. Returns how many failed.
template <typename StatusValue>
std::size_t ConvertBatch(BatchDirection direction, std::span<const double> first,
                         std::span<const double> second, Transform transform,
                         std::span<double> out1, std::span<double> out2,
                         std::span<StatusValue> status, int threads);

extern template std::size_t ConvertBatch<Status>(BatchDirection, std::span<const double>,
                                                 std::span<const double>, Transform,
                                                 std::span<double>, std::span<double>,
                                                 std::span<Status>, int);
extern template std::size_t ConvertBatch<int>(BatchDirection, std::span<const double>,
                                              std::span<const double>, Transform, std::span<double>,
                                              std::span<double>, std::span<int>, int);

}  // namespace gridmere
