// SPDX-License-Identifier: MIT
// The one batch executor: runs of a batch split over threads, for the conversions of
// the C++ and C interfaces, the references and texts read and written in batches, and
// the command line's --jobs.
#pragma once

#include <cstddef>
#include <cstring>
#include <functional>
#include <span>
#include <string_view>

#include "gridmere/types.hpp"

namespace gridmere {

// Calls run(begin, end) for runs that cover [0, n) once, on up to threads threads
// (0: ThreadsAvailable()), the first run on the calling thread, and any run no thread
// could be had for as well. Returns the sum of what the runs return (their failures).
std::size_t RunInParallel(std::size_t n, int threads,
                          const std::function<std::size_t(std::size_t, std::size_t)>& run);

// Doubles at a stride in bytes, as proj_trans_generic takes them (sizeof(double) for
// an array; 16 for one coordinate of an interleaved x/y array). Unaligned is fine.
struct StridedDoubles {
  const void* base = nullptr;
  std::size_t stride = sizeof(double);

  double operator[](std::size_t i) const {
    double value = 0.0;
    std::memcpy(&value, static_cast<const char*>(base) + i * stride, sizeof value);
    return value;
  }
};

struct StridedOutput {
  void* base = nullptr;
  std::size_t stride = sizeof(double);

  void Put(std::size_t i, double value) const {
    std::memcpy(static_cast<char*>(base) + i * stride, &value, sizeof value);
  }
};

enum class BatchDirection { ToGrid, ToLatLong };

enum class HeightDirection { ToOrthometric, ToEllipsoidal };

// Each point's height the other way (OrthometricHeight or EllipsoidalHeight) in out[i]
// and its datum in datum[i], or NaN and None where it fails, with its status in
// status[i] (the enums, or their int values for the C interface). out may lie over
// given. Returns how many failed.
template <typename DatumValue, typename StatusValue>
std::size_t HeightBatch(HeightDirection direction, std::size_t n, const double* latitude,
                        const double* longitude, const double* given, double* out,
                        DatumValue* datum, StatusValue* status, int threads);

// The error of one height as HeightBatch would give it, with its detail.
Error ExplainHeight(HeightDirection direction, LatLong position, double given);

// Converts every point i of (first[i], second[i]) into (out1[i], out2[i]) on grid, or
// NaN, NaN where it fails, with its status in status[i] (a Status, or its int value for
// the C interface). Each point is read whole before its outputs are written, so outputs
// may lie over the inputs. An unknown grid or transform, or Auto, fails every point
// with InvalidArgument.
// Returns how many failed.
template <typename StatusValue>
std::size_t ConvertBatch(BatchDirection direction, std::size_t n, StridedDoubles first,
                         StridedDoubles second, Grid grid, Transform transform, StridedOutput out1,
                         StridedOutput out2, StatusValue* status, int threads);

// Each text read as ParseGridRef reads it on grid, the point of its square that point picks in
// (easting[i], northing[i]) and its digits in all; NaN, NaN and 0 where it fails.
template <typename StatusValue>
std::size_t ParseGridRefBatch(std::span<const std::string_view> texts, Grid grid, SquarePoint point,
                              double* easting, double* northing, int* digits, StatusValue* status,
                              int threads);

// Each text read as ParsePosition reads it with order; NaN, NaN where it fails.
template <typename StatusValue>
std::size_t ParsePositionBatch(std::span<const std::string_view> texts, AxisOrder order,
                               double* latitude, double* longitude, StatusValue* status,
                               int threads);

// Each text read as ParseAngle reads one of axis; NaN where it fails.
template <typename StatusValue>
std::size_t ParseAngleBatch(std::span<const std::string_view> texts, Axis axis, double* angle,
                            StatusValue* status, int threads);

// The reference of each point on grid as AppendGridRef writes it with digits, in a field of
// width bytes at out + i * width, NUL-padded (NoRoom when it does not fit, with the
// other failures an empty field).
template <typename StatusValue>
std::size_t GridRefBatch(std::size_t n, StridedDoubles easting, StridedDoubles northing, Grid grid,
                         int digits, char* out, std::size_t width, StatusValue* status,
                         int threads);

// The instantiations, for a StatusValue of Status (the C++ interface) or int (C); the
// angles' for C alone.
extern template std::size_t ParseAngleBatch<int>(std::span<const std::string_view>, Axis, double*,
                                                 int*, int);
extern template std::size_t ConvertBatch<Status>(BatchDirection, std::size_t, StridedDoubles,
                                                 StridedDoubles, Grid, Transform, StridedOutput,
                                                 StridedOutput, Status*, int);
extern template std::size_t ParseGridRefBatch<Status>(std::span<const std::string_view>, Grid,
                                                      SquarePoint, double*, double*, int*, Status*,
                                                      int);
extern template std::size_t ParsePositionBatch<Status>(std::span<const std::string_view>, AxisOrder,
                                                       double*, double*, Status*, int);
extern template std::size_t GridRefBatch<Status>(std::size_t, StridedDoubles, StridedDoubles, Grid,
                                                 int, char*, std::size_t, Status*, int);
extern template std::size_t ConvertBatch<int>(BatchDirection, std::size_t, StridedDoubles,
                                              StridedDoubles, Grid, Transform, StridedOutput,
                                              StridedOutput, int*, int);
extern template std::size_t ParseGridRefBatch<int>(std::span<const std::string_view>, Grid,
                                                   SquarePoint, double*, double*, int*, int*, int);
extern template std::size_t ParsePositionBatch<int>(std::span<const std::string_view>, AxisOrder,
                                                    double*, double*, int*, int);
extern template std::size_t GridRefBatch<int>(std::size_t, StridedDoubles, StridedDoubles, Grid,
                                              int, char*, std::size_t, int*, int);

}  // namespace gridmere
