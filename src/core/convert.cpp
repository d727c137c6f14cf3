// SPDX-License-Identifier: MIT
#include "core/convert.h"

#include <cmath>

#include "codec/grid_ref.h"
#include "geodesy/datum.h"
#include "geodesy/grid_factors.h"
#include "geodesy/irish_grids.h"
#include "geodesy/land.h"
#include "geodesy/transverse_mercator.h"

namespace gridmere {

Status GridFor(Transform transform, const Ostn15Grid*& grid) {
  grid = nullptr;
  const int value = static_cast<int>(transform);
  if (value < 0 || value > static_cast<int>(Transform::None)) {
    return Status::InvalidArgument;
  }
  if (transform != Transform::Ostn15) {
    return Status::Ok;
  }
  grid = SharedOstn15Grid();
  return grid == nullptr ? Status::Ostn15Unavailable : Status::Ok;
}

Status GridFor(Grid grid, Transform transform, const Ostn15Grid*& shifts) {
  shifts = nullptr;
  switch (grid) {
    case Grid::National:
      return GridFor(transform, shifts);
    case Grid::Irish:
    case Grid::Itm:
      return transform == Transform::Helmert || transform == Transform::Ostn15
                 ? Status::Ok
                 : Status::InvalidArgument;
    case Grid::Auto:
      break;
  }
  return Status::InvalidArgument;
}

Grid GridAt(double latitude, double longitude) {
  return OnIrishIsland(PlaceAt(latitude, longitude).waters) ? Grid::Irish : Grid::National;
}

namespace {

// Where the National Grid is used: anywhere but on, or near, another country's land.
bool NationalGridHoldsOn(Country land) { return land == Country::None || OnNationalGridLand(land); }

}  // namespace

std::string ForeignLandDetail(double latitude, double longitude) {
  const Country land = PlaceAt(latitude, longitude).land;
  if (NationalGridHoldsOn(land)) {
    return {};
  }
  if (OnIrishIsland(land)) {
    return std::string(kInIreland);
  }
  std::string detail = "in ";
  detail += CountryName(land);
  return detail;
}

std::string ForeignLandDetailAt(double easting, double northing) {
  if (!OnNationalGrid(easting, northing)) {
    return {};
  }
  double latitude = 0.0;
  double longitude = 0.0;
  EastNorthToLatLong(easting, northing, latitude, longitude);
  return ForeignLandDetail(latitude, longitude);
}

namespace {

bool NationalGridHolds(double latitude, double longitude) {
  return NationalGridHoldsOn(PlaceAt(latitude, longitude).land);
}

bool IrishGridsHold(double latitude, double longitude) {
  return OnIrishIsland(PlaceAt(latitude, longitude).waters);
}

// The factors at a grid point whose OSGB36 position is not at hand (OSTN15's).
void FactorsAtGridPoint(double easting, double northing, GridFactors& factors) {
  double latitude = 0.0;
  double longitude = 0.0;
  EastNorthToLatLong(easting, northing, latitude, longitude);
  GridFactorsAt(latitude, longitude, factors.convergence, factors.scale);
}

Status NationalToGrid(double latitude, double longitude, Transform transform,
                      const Ostn15Grid* grid, double& easting, double& northing,
                      GridFactors* factors) {
  double e = 0.0;
  double n = 0.0;
  const double givenLatitude = latitude;
  const double givenLongitude = longitude;
  if (transform == Transform::Ostn15) {
    if (grid == nullptr) {
      return Status::Ostn15Unavailable;
    }
    if (!Etrs89ToOsgb36(*grid, latitude, longitude, e, n)) {
      return Status::OutsideOstn15Area;
    }
  } else {
    if (transform == Transform::Helmert) {
      TransformDatum(latitude, longitude, true);
    }
    LatLongToEastNorth(latitude, longitude, e, n);
  }
  if (!OnNationalGrid(e, n) || !NationalGridHolds(givenLatitude, givenLongitude)) {
    return Status::OutsideGrid;
  }
  if (factors != nullptr) {
    if (transform == Transform::Ostn15) {
      FactorsAtGridPoint(e, n, *factors);
    } else {
      GridFactorsAt(latitude, longitude, factors->convergence, factors->scale);
    }
  }
  easting = e;
  northing = n;
  return Status::Ok;
}

Status NationalToLatLong(double easting, double northing, Transform transform,
                         const Ostn15Grid* grid, double& latitude, double& longitude,
                         GridFactors* factors) {
  if (!OnNationalGrid(easting, northing)) {
    return Status::OutsideGrid;
  }
  double lat = 0.0;
  double lon = 0.0;
  GridFactors at;
  if (transform == Transform::Ostn15) {
    if (grid == nullptr) {
      return Status::Ostn15Unavailable;
    }
    if (!Osgb36ToEtrs89(*grid, easting, northing, lat, lon)) {
      return Status::OutsideOstn15Area;
    }
    if (factors != nullptr) {
      FactorsAtGridPoint(easting, northing, at);
    }
  } else {
    EastNorthToLatLong(easting, northing, lat, lon);
    if (factors != nullptr) {
      GridFactorsAt(lat, lon, at.convergence, at.scale);
    }
    if (transform == Transform::Helmert) {
      TransformDatum(lat, lon, false);
    }
  }
  if (!NationalGridHolds(lat, lon)) {
    return Status::OutsideGrid;
  }
  if (factors != nullptr) {
    *factors = at;
  }
  latitude = lat;
  longitude = lon;
  return Status::Ok;
}

Status IrishToGrid(double latitude, double longitude, Grid grid, double& easting, double& northing,
                   GridFactors* factors) {
  if (!IrishGridsHold(latitude, longitude)) {
    return grid == Grid::Irish ? Status::OutsideIrishGrid : Status::OutsideItm;
  }
  if (grid == Grid::Irish) {
    Etrs89ToIrishGrid(latitude, longitude, easting, northing);
    if (factors != nullptr) {
      IrishGridFactorsAt(latitude, longitude, factors->convergence, factors->scale);
    }
  } else {
    Etrs89ToItm(latitude, longitude, easting, northing);
    if (factors != nullptr) {
      ItmFactorsAt(latitude, longitude, factors->convergence, factors->scale);
    }
  }
  return Status::Ok;
}

// Eastings and northings no Irish grid comes near, kept from the inverse projection,
// which is meaningless far off.
constexpr double kIrishMetresLimit = 2000000.0;

Status IrishToLatLong(double easting, double northing, Grid grid, double& latitude,
                      double& longitude, GridFactors* factors) {
  const Status outside = grid == Grid::Irish ? Status::OutsideIrishGrid : Status::OutsideItm;
  if (!(easting >= 0.0 && easting < kIrishMetresLimit && northing >= 0.0 &&
        northing < kIrishMetresLimit)) {
    return outside;
  }
  double lat = 0.0;
  double lon = 0.0;
  if (grid == Grid::Irish) {
    IrishGridToEtrs89(easting, northing, lat, lon);
  } else {
    ItmToEtrs89(easting, northing, lat, lon);
  }
  if (!IrishGridsHold(lat, lon)) {
    return outside;
  }
  if (factors != nullptr) {
    if (grid == Grid::Irish) {
      IrishGridFactorsAt(lat, lon, factors->convergence, factors->scale);
    } else {
      ItmFactorsAt(lat, lon, factors->convergence, factors->scale);
    }
  }
  latitude = lat;
  longitude = lon;
  return Status::Ok;
}

}  // namespace

Status ConvertToGrid(double latitude, double longitude, Grid grid, Transform transform,
                     const Ostn15Grid* shifts, double& easting, double& northing,
                     GridFactors* factors) {
  // The form's ranges, which also refuse what is not a number.
  if (!(latitude >= -90.0 && latitude <= 90.0)) {
    return Status::InvalidLatitude;
  }
  if (!(longitude >= -180.0 && longitude <= 180.0)) {
    return Status::InvalidLongitude;
  }
  switch (grid) {
    case Grid::National:
      return NationalToGrid(latitude, longitude, transform, shifts, easting, northing, factors);
    case Grid::Irish:
    case Grid::Itm:
      return IrishToGrid(latitude, longitude, grid, easting, northing, factors);
    case Grid::Auto:
      break;
  }
  return Status::InvalidArgument;
}

Status ConvertToLatLong(double easting, double northing, Grid grid, Transform transform,
                        const Ostn15Grid* shifts, double& latitude, double& longitude,
                        GridFactors* factors) {
  switch (grid) {
    case Grid::National:
      return NationalToLatLong(easting, northing, transform, shifts, latitude, longitude, factors);
    case Grid::Irish:
    case Grid::Itm:
      return IrishToLatLong(easting, northing, grid, latitude, longitude, factors);
    case Grid::Auto:
      break;
  }
  return Status::InvalidArgument;
}

}  // namespace gridmere
