// SPDX-License-Identifier: MIT
// The API's heights above sea level: OSGM15 at one point and over arrays, and the names
// of the datums.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/batch.h"
#include "core/convert.h"
#include "geodesy/land.h"
#include "geodesy/osgm15.h"
#include "gridmere/gridmere.hpp"

namespace gridmere {

namespace {

using HeightStep = bool (*)(const Osgm15Grids&, double, double, double, double&, HeightDatum&);

// The checks of a height at a position in their order, then step: H from h, or back.
Status HeightStatus(HeightStep step, LatLong position, double given, double& out,
                    HeightDatum& datum) {
  // The position is judged before the height, so a latitude of 91 with a NaN height gives
  // InvalidLatitude. The negated range refuses NaN as well, while exactly 90 passes.
  if (!(position.latitude >= -90.0 && position.latitude <= 90.0)) {
    return Status::InvalidLatitude;
  }
  if (!(position.longitude >= -180.0 && position.longitude <= 180.0)) {
    return Status::InvalidLongitude;
  }
  // Refuses infinities as well as NaN; a finite height of any size goes on to step.
  if (!std::isfinite(given)) {
    return Status::InvalidHeight;
  }
  const Osgm15Grids* grids = SharedOsgm15Grids();
  // Missing grids and a refusal by step share one status; HasOsgm15 tells the two apart. The null
  // test must come first, as step takes the grids by reference.
  if (grids == nullptr || !step(*grids, position.latitude, position.longitude, given, out, datum)) {
    return Status::HeightOutsideOsgm15;
  }
  return Status::Ok;
}

// "in France" where a height is refused on or near another country's land.
std::string HeightDetail(LatLong position) {
  const Country land = PlaceAt(position.latitude, position.longitude).land;
  // Open sea, National Grid land and the island of Ireland get no detail. Ireland is left out
  // because OSGM15 has datums there too, such as Malin Head and Belfast.
  if (land == Country::None || OnNationalGridLand(land) || OnIrishIsland(land)) {
    return {};
  }
  return "in " + std::string(CountryName(land));
}

// Puts into the detail the one value that the status blames, or the country for
// HeightOutsideOsgm15. Ok falls to the default and gives an Error with an empty detail, so this
// serves success and failure alike.
Error HeightError(Status status, LatLong position, double given) {
  std::string detail;
  switch (status) {
    case Status::InvalidLatitude:
      AppendNumber(position.latitude, detail);
      break;
    case Status::InvalidLongitude:
      AppendNumber(position.longitude, detail);
      break;
    case Status::InvalidHeight:
      AppendNumber(given, detail);
      break;
    case Status::HeightOutsideOsgm15:
      detail = HeightDetail(position);
      break;
    default:
      break;
  }
  return Error{status, std::move(detail)};
}

// Wraps HeightStatus with the detail text for single points. HeightBatch calls HeightStatus
// directly and so builds no strings.
Error OneHeight(HeightStep step, LatLong position, double given, double& out, HeightDatum& datum) {
  return HeightError(HeightStatus(step, position, given, out, datum), position, given);
}

}  // namespace

Error OrthometricHeight(LatLong position, double ellipsoidal, double& height, HeightDatum& datum) {
  // The name is overloaded, and the HeightStep parameter picks the overload that takes the grids,
  // not this function.
  return OneHeight(gridmere::OrthometricHeight, position, ellipsoidal, height, datum);
}

Error EllipsoidalHeight(LatLong position, double height, double& ellipsoidal, HeightDatum& datum) {
  return OneHeight(gridmere::EllipsoidalHeight, position, height, ellipsoidal, datum);
}

// Converts the point again and drops the result, keeping only the Error. This gives the detail for
// a point of a batch, which reports bare status codes.
Error ExplainHeight(HeightDirection direction, LatLong position, double given) {
  double out = 0.0;
  HeightDatum datum = HeightDatum::None;
  return direction == HeightDirection::ToOrthometric
             ? OrthometricHeight(position, given, out, datum)
             : EllipsoidalHeight(position, given, out, datum);
}

// Runs HeightStatus on each point, and a failed point does not stop the rest. DatumValue and
// StatusValue let the same loop fill arrays of enums or of plain ints.
template <typename DatumValue, typename StatusValue>
std::size_t HeightBatch(HeightDirection direction, std::size_t n, const double* latitude,
                        const double* longitude, const double* given, double* out,
                        DatumValue* datum, StatusValue* status, int threads) {
  // The braces name the pointer type, which picks the right overload on each side; the bare
  // overloaded names would give the conditional no type.
  const HeightStep step = direction == HeightDirection::ToOrthometric
                              ? HeightStep{gridmere::OrthometricHeight}
                              : HeightStep{gridmere::EllipsoidalHeight};
  return RunInParallel(n, threads, [&](std::size_t begin, std::size_t end) {
    // Each range counts its own failures and returns them, so the threads share no counter.
    std::size_t failed = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const LatLong position{latitude[i], longitude[i]};
      const double value = given[i];  // read before out[i], which may lie over it
      double result = 0.0;
      HeightDatum at = HeightDatum::None;
      const Status code = HeightStatus(step, position, value, result, at);
      const bool ok = code == Status::Ok;
      // A failed point is overwritten with NaN, so no old value can pass for a height. For
      // example, a latitude of 95 gives NaN, datum None and InvalidLatitude, and adds one to the
      // count.
      out[i] = ok ? result : std::nan("");
      datum[i] = static_cast<DatumValue>(ok ? at : HeightDatum::None);
      status[i] = static_cast<StatusValue>(code);
      failed += ok ? 0 : 1;
    }
    return failed;
  });
}

// The template is defined in this source file, so other files can link only to the type pairs
// instantiated here. A new pair needs a line of its own.
template std::size_t HeightBatch<HeightDatum, Status>(HeightDirection, std::size_t, const double*,
                                                      const double*, const double*, double*,
                                                      HeightDatum*, Status*, int);
template std::size_t HeightBatch<int, int>(HeightDirection, std::size_t, const double*,
                                           const double*, const double*, double*, int*, int*, int);

namespace {

// Either batch over spans, all of one length (else every status InvalidArgument).
std::size_t HeightSpans(HeightDirection direction, std::span<const double> latitude,
                        std::span<const double> longitude, std::span<const double> given,
                        std::span<double> out, std::span<HeightDatum> datum,
                        std::span<Status> status, int threads) {
  const std::size_t n = latitude.size();
  if (longitude.size() != n || given.size() != n || out.size() != n || datum.size() != n ||
      status.size() != n) {
    // On a length mismatch nothing is converted, and out and datum are left alone. With three
    // latitudes but two statuses, both statuses become InvalidArgument and 2 is returned: the
    // count follows status, not latitude.
    std::fill(status.begin(), status.end(), Status::InvalidArgument);
    return status.size();
  }
  return HeightBatch(direction, n, latitude.data(), longitude.data(), given.data(), out.data(),
                     datum.data(), status.data(), threads);
}

}  // namespace

std::size_t OrthometricHeights(std::span<const double> latitude, std::span<const double> longitude,
                               std::span<const double> ellipsoidal, std::span<double> height,
                               std::span<HeightDatum> datum, std::span<Status> status,
                               int threads) {
  return HeightSpans(HeightDirection::ToOrthometric, latitude, longitude, ellipsoidal, height,
                     datum, status, threads);
}

std::size_t EllipsoidalHeights(std::span<const double> latitude, std::span<const double> longitude,
                               std::span<const double> height, std::span<double> ellipsoidal,
                               std::span<HeightDatum> datum, std::span<Status> status,
                               int threads) {
  return HeightSpans(HeightDirection::ToEllipsoidal, latitude, longitude, height, ellipsoidal,
                     datum, status, threads);
}

bool ProvideOsgm15(std::span<const std::uint8_t> packed) { return ProvideOsgm15Data(packed); }

// Asks for the same shared grids as HeightStatus. While this is false, a height that passes the
// range checks still ends as HeightOutsideOsgm15.
bool HasOsgm15() { return SharedOsgm15Grids() != nullptr; }

namespace {

// One datum with its readable name and its lower-case key. The views point at string literals, so
// they stay valid for the whole run and can be handed out freely.
struct DatumNames {
  HeightDatum datum;
  std::string_view name;
  std::string_view key;
};

// NamesOf searches by value, so the order of the rows does not matter. HeightDatum::None has no
// row, and a new datum without one would get an empty name and key.
constexpr DatumNames kDatumNames[] = {
    {HeightDatum::Odn, "ODN", "odn"},
    {HeightDatum::StMarys, "St Marys", "st_marys"},
    {HeightDatum::Douglas02, "Douglas02", "douglas02"},
    {HeightDatum::Stornoway, "Stornoway", "stornoway"},
    {HeightDatum::Lerwick, "Lerwick", "lerwick"},
    {HeightDatum::Orkney, "Orkney", "orkney"},
    {HeightDatum::MalinHead, "Malin Head", "malin_head"},
    {HeightDatum::Belfast, "Belfast", "belfast"},
    {HeightDatum::OdnOffshore, "ODN Offshore", "odn_offshore"},
};

// Returns a pointer into the constant table, which the caller does not own, or null for a datum
// without a row, such as None.
const DatumNames* NamesOf(HeightDatum datum) {
  for (const DatumNames& names : kDatumNames) {
    if (names.datum == datum) {
      return &names;
    }
  }
  return nullptr;
}

}  // namespace

// Gives an empty view for None or an unlisted value, so callers need no check before using the
// result.
std::string_view HeightDatumName(HeightDatum datum) {
  const DatumNames* names = NamesOf(datum);
  return names == nullptr ? std::string_view("") : names->name;
}

// Same lookup and same empty result as HeightDatumName, but from the key column: MalinHead gives
// "malin_head" where the name is "Malin Head".
std::string_view HeightDatumKey(HeightDatum datum) {
  const DatumNames* names = NamesOf(datum);
  return names == nullptr ? std::string_view("") : names->key;
}

}  // namespace gridmere
