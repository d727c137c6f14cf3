// SPDX-License-Identifier: MIT
// Each conversion of the core and the two whole commands of the form, over a spread
// of positions across Great Britain, each beside its floor (math_floor.h): the same
// library math calls with trivial arithmetic between them; and the OSTN15 conversions
// beside the Helmert ones they replace (X_Ostn15 beside X), and the grid's loading.
// bench/floor-ratios prints every conversion's time as a ratio to its floor's, and
// every OSTN15 one as a ratio to its Helmert twin's.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "form/commands.h"
#include "geodesy/built_in_data.h"
#include "geodesy/datum.h"
#include "geodesy/frames.h"
#include "geodesy/land.h"
#include "geodesy/osgm15.h"
#include "geodesy/ostn15.h"
#include "geodesy/transverse_mercator.h"
#include "gridmere/gridmere.h"
#include "math_floor.h"
#include "sample_points.h"

namespace gridmere::bench {

namespace {

constexpr std::size_t kSampleMask = kSampleCount - 1;

// Keeps a result alive. Only the read-only form of benchmark::DoNotOptimize is used:
// with the read-write form on a local that was then passed by reference, g++ 12 gave
// the callee a copy last written by the previous iteration (seen in the disassembly),
// so each call converted the last one's output instead of its sample. The inputs
// need no guard: they come from memory through a call into another translation unit.
void Keep(double value) {
  const double kept = value;
  benchmark::DoNotOptimize(kept);
}

// Cycles through the samples, calling convert(point) once per benchmark iteration.
template <typename Convert>
void RunOverSamples(benchmark::State& state, Convert convert) {
  const std::vector<SamplePoint>& points = SamplePoints();
  std::size_t i = 0;
  for (auto _ : state) {
    convert(points[i]);
    i = (i + 1) & kSampleMask;
  }
  state.SetItemsProcessed(state.iterations());
}

// The mean of a pass count over all samples, shown as a counter beside the time.
template <typename Passes>
double MeanPasses(Passes passes) {
  double total = 0.0;
  for (const SamplePoint& p : SamplePoints()) {
    total += passes(p);
  }
  return total / static_cast<double>(kSampleCount);
}

// The input of one datum direction: WGS84 samples to OSGB36, their OSGB36
// counterparts back to WGS84, with the passes the real call makes on each.
struct DatumInput {
  double latitude;
  double longitude;
  int passes;
};

DatumInput DatumInputOf(const SamplePoint& p, bool toOsgb36) {
  return toOsgb36 ? DatumInput{p.wgs84Latitude, p.wgs84Longitude, p.toOsgb36Passes}
                  : DatumInput{p.osgb36Latitude, p.osgb36Longitude, p.toWgs84Passes};
}

void BM_TransformDatum(benchmark::State& state, bool toOsgb36) {
  RunOverSamples(state, [toOsgb36](const SamplePoint& p) {
    const DatumInput input = DatumInputOf(p, toOsgb36);
    double latitude = input.latitude;
    double longitude = input.longitude;
    TransformDatum(latitude, longitude, toOsgb36);
    Keep(latitude);
    Keep(longitude);
  });
  state.counters["passes"] =
      MeanPasses([toOsgb36](const SamplePoint& p) { return DatumInputOf(p, toOsgb36).passes; });
}

void BM_TransformDatum_Floor(benchmark::State& state, bool toOsgb36) {
  RunOverSamples(state, [toOsgb36](const SamplePoint& p) {
    const DatumInput input = DatumInputOf(p, toOsgb36);
    Keep(FloorTransformDatum(input.latitude, input.longitude, input.passes));
  });
}

// Both projections take two coordinates and write two.
using Projection = void (*)(double, double, double&, double&);

// Runs project on the two coordinates input(point) gives for each sample.
template <typename Input>
void RunProjectionOverSamples(benchmark::State& state, Projection project, Input input) {
  RunOverSamples(state, [project, input](const SamplePoint& p) {
    const auto [first, second] = input(p);
    double firstOut = 0.0;
    double secondOut = 0.0;
    project(first, second, firstOut, secondOut);
    Keep(firstOut);
    Keep(secondOut);
  });
}

void BM_LatLongToEastNorth(benchmark::State& state) {
  RunProjectionOverSamples(state, LatLongToEastNorth, [](const SamplePoint& p) {
    return std::pair{p.osgb36Latitude, p.osgb36Longitude};
  });
}

void BM_LatLongToEastNorth_Floor(benchmark::State& state) {
  RunOverSamples(state, [](const SamplePoint& p) {
    Keep(FloorLatLongToEastNorth(p.osgb36Latitude, p.osgb36Longitude));
  });
}

void BM_EastNorthToLatLong(benchmark::State& state) {
  RunProjectionOverSamples(state, EastNorthToLatLong, [](const SamplePoint& p) {
    return std::pair{p.easting, p.northing};
  });
  state.counters["passes"] = MeanPasses([](const SamplePoint& p) { return p.footpointPasses; });
}

void BM_EastNorthToLatLong_Floor(benchmark::State& state) {
  RunOverSamples(state, [](const SamplePoint& p) {
    Keep(FloorEastNorthToLatLong(p.easting, p.northing, p.footpointPasses));
  });
}

// Runs command on a copy of each sample's fields. The commands write their results
// into the fields they read from, which leaves the input texts as they were.
template <typename Command>
void RunCommandOverSamples(benchmark::State& state, FormFields SamplePoint::*input,
                           Command command) {
  std::vector<FormFields> fields;
  fields.reserve(kSampleCount);
  for (const SamplePoint& p : SamplePoints()) {
    fields.push_back(p.*input);
  }
  std::size_t i = 0;
  for (auto _ : state) {
    Status error{};
    benchmark::DoNotOptimize(command(fields[i], error));
    benchmark::ClobberMemory();
    i = (i + 1) & kSampleMask;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ToGridRef(benchmark::State& state) {
  RunCommandOverSamples(state, &SamplePoint::latLongFields, [](FormFields& fields, Status& error) {
    return ToGridRef(fields, DisplayFormat::FormatDegMinSec, error);
  });
}

void BM_ToGridRef_Floor(benchmark::State& state) {
  RunOverSamples(state, [](const SamplePoint& p) {
    Keep(FloorTransformDatum(p.wgs84Latitude, p.wgs84Longitude, p.toOsgb36Passes));
    Keep(FloorLatLongToEastNorth(p.osgb36Latitude, p.osgb36Longitude));
  });
}

void BM_ToLatLong(benchmark::State& state) {
  RunCommandOverSamples(state, &SamplePoint::gridRefFields,
                        [](FormFields& fields, Status& error) { return ToLatLong(fields, error); });
}

void BM_ToLatLong_Floor(benchmark::State& state) {
  RunOverSamples(state, [](const SamplePoint& p) {
    Keep(FloorGridDigits(p.gridDigitsLength));
    Keep(FloorGridDigits(p.gridDigitsLength));
    Keep(FloorEastNorthToLatLong(p.easting, p.northing, p.footpointPasses));
    Keep(FloorTransformDatum(p.osgb36Latitude, p.osgb36Longitude, p.toWgs84Passes));
  });
}

// A whole transformation of the numbers, without the texts: WGS84 by the Helmert set
// and the projection, or ETRS89 by OSTN15 (the samples' WGS84 positions standing in
// for ETRS89 ones), to the grid or back.
void BM_TransformAndProject(benchmark::State& state, bool toGrid) {
  RunOverSamples(state, [toGrid](const SamplePoint& p) {
    double first = 0.0;
    double second = 0.0;
    if (toGrid) {
      double latitude = p.wgs84Latitude;
      double longitude = p.wgs84Longitude;
      TransformDatum(latitude, longitude, true);
      LatLongToEastNorth(latitude, longitude, first, second);
    } else {
      EastNorthToLatLong(p.easting, p.northing, first, second);
      TransformDatum(first, second, false);
    }
    Keep(first);
    Keep(second);
  });
}

void BM_TransformAndProject_Ostn15(benchmark::State& state, bool toGrid) {
  const Ostn15Grid& grid = *SharedOstn15Grid();
  RunOverSamples(state, [toGrid, &grid](const SamplePoint& p) {
    double first = 0.0;
    double second = 0.0;
    const bool inside = toGrid
                            ? Etrs89ToOsgb36(grid, p.wgs84Latitude, p.wgs84Longitude, first, second)
                            : Osgb36ToEtrs89(grid, p.easting, p.northing, first, second);
    benchmark::DoNotOptimize(inside);
    Keep(first);
    Keep(second);
  });
}

void BM_ToGridRef_Ostn15(benchmark::State& state) {
  SharedOstn15Grid();  // loaded before the clock runs
  RunCommandOverSamples(state, &SamplePoint::latLongFields, [](FormFields& fields, Status& error) {
    ConversionValues values;
    return ToGridRef(fields, DisplayFormat::FormatDegMinSec, Transform::Ostn15, values, error);
  });
}

void BM_ToLatLong_Ostn15(benchmark::State& state) {
  SharedOstn15Grid();
  RunCommandOverSamples(state, &SamplePoint::gridRefFields, [](FormFields& fields, Status& error) {
    ConversionValues values;
    return ToLatLong(fields, Transform::Ostn15, values, error);
  });
}

// The C interface's batch over a million points (the samples repeated), one thread or
// state.range(1) of them, to the grid or back: per point, against BM_TransformAndProject.
void BM_BatchCApi(benchmark::State& state, bool toGrid, int transform) {
  constexpr std::size_t kPoints = 1 << 20;
  SharedOstn15Grid();
  std::vector<double> first(kPoints);
  std::vector<double> second(kPoints);
  const std::vector<SamplePoint>& samples = SamplePoints();
  for (std::size_t i = 0; i < kPoints; ++i) {
    const SamplePoint& p = samples[i & kSampleMask];
    first[i] = toGrid ? p.wgs84Latitude : p.easting;
    second[i] = toGrid ? p.wgs84Longitude : p.northing;
  }
  std::vector<double> out1(kPoints);
  std::vector<double> out2(kPoints);
  std::vector<int> status(kPoints);
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const std::size_t failed =
        toGrid ? gridmere_to_grid_n(kPoints, first.data(), second.data(), transform, threads,
                                    out1.data(), out2.data(), status.data())
               : gridmere_to_latlong_n(kPoints, first.data(), second.data(), transform, threads,
                                       out1.data(), out2.data(), status.data());
    benchmark::DoNotOptimize(failed);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kPoints));
}

// Where each grid holds: the land raster's lookup, which every conversion makes.
void BM_PlaceAt(benchmark::State& state) {
  RunOverSamples(state, [](const SamplePoint& p) {
    Keep(static_cast<double>(PlaceAt(p.wgs84Latitude, p.wgs84Longitude).land));
  });
}

// A height above sea level: the place's datum from the land raster and N from its grid.
void BM_OrthometricHeight(benchmark::State& state) {
  const Osgm15Grids& grids = *SharedOsgm15Grids();
  RunOverSamples(state, [&](const SamplePoint& p) {
    double height = 0.0;
    HeightDatum datum = HeightDatum::None;
    OrthometricHeight(grids, p.wgs84Latitude, p.wgs84Longitude, 100.0, height, datum);
    Keep(height);
  });
}

// A GNSS fix from ITRF2020 at its date to Great Britain's ETRS89: two time-dependent
// Helmert steps between geodetic and geocentric coordinates.
void BM_TransformFrame(benchmark::State& state) {
  RunOverSamples(state, [](const SamplePoint& p) {
    const GeodeticPoint point =
        TransformFrame({p.wgs84Latitude, p.wgs84Longitude, 0.0}, Frame::Itrf2020, 2027.0,
                       FrameChain::GreatBritain, true);
    Keep(point.latitude);
  });
}

// Decoding the built-in grid, as the first OSTN15 conversion of a run does; the
// counter is the memory the decoded grid holds.
void BM_LoadOstn15Grid(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    Ostn15Grid grid;
    benchmark::DoNotOptimize(grid.Load(BuiltInOstn15Data()));
    bytes = grid.MemoryBytes();
  }
  state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

BENCHMARK_CAPTURE(BM_TransformDatum, ToOsgb36, true);
BENCHMARK_CAPTURE(BM_TransformDatum_Floor, ToOsgb36, true);
BENCHMARK_CAPTURE(BM_TransformDatum, ToWgs84, false);
BENCHMARK_CAPTURE(BM_TransformDatum_Floor, ToWgs84, false);
BENCHMARK(BM_LatLongToEastNorth);
BENCHMARK(BM_LatLongToEastNorth_Floor);
BENCHMARK(BM_EastNorthToLatLong);
BENCHMARK(BM_EastNorthToLatLong_Floor);
BENCHMARK(BM_ToGridRef);
BENCHMARK(BM_ToGridRef_Floor);
BENCHMARK(BM_ToLatLong);
BENCHMARK(BM_ToLatLong_Floor);
BENCHMARK_CAPTURE(BM_TransformAndProject, ToGrid, true);
BENCHMARK_CAPTURE(BM_TransformAndProject_Ostn15, ToGrid, true);
BENCHMARK_CAPTURE(BM_TransformAndProject, ToLatLong, false);
BENCHMARK_CAPTURE(BM_TransformAndProject_Ostn15, ToLatLong, false);
BENCHMARK(BM_PlaceAt);
BENCHMARK(BM_OrthometricHeight);
BENCHMARK(BM_TransformFrame);
BENCHMARK(BM_ToGridRef_Ostn15);
BENCHMARK(BM_ToLatLong_Ostn15);
BENCHMARK_CAPTURE(BM_BatchCApi, ToGrid, true, GRIDMERE_HELMERT)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(15)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchCApi, ToLatLong, false, GRIDMERE_HELMERT)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchCApi, ToGridOstn15, true, GRIDMERE_OSTN15)
    ->Arg(1)
    ->Arg(15)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BatchCApi, ToLatLongOstn15, false, GRIDMERE_OSTN15)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOstn15Grid)->Unit(benchmark::kMillisecond);

}  // namespace gridmere::bench

BENCHMARK_MAIN();
