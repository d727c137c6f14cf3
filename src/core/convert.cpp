#include "core/convert.h"

#include "codec/grid_ref.h"
#include "geodesy/datum.h"
#include "geodesy/grid_factors.h"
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

namespace {

// The factors at a grid point whose OSGB36 position is not at hand (OSTN15's).
void FactorsAtGridPoint(double easting, double northing, GridFactors& factors) {
  double latitude = 0.0;
  double longitude = 0.0;
  EastNorthToLatLong(easting, northing, latitude, longitude);
  GridFactorsAt(latitude, longitude, factors.convergence, factors.scale);
}

}  // namespace

Status ConvertToGrid(double latitude, double longitude, Transform transform, const Ostn15Grid* grid,
                     double& easting, double& northing, GridFactors* factors) {
  // The form's ranges, which also refuse what is not a number.
  if (!(latitude >= -90.0 && latitude <= 90.0)) {
    return Status::InvalidLatitude;
  }
  if (!(longitude >= -180.0 && longitude <= 180.0)) {
    return Status::InvalidLongitude;
  }
  double e = 0.0;
  double n = 0.0;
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
  if (!OnNationalGrid(e, n)) {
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

Status ConvertToLatLong(double easting, double northing, Transform transform,
                        const Ostn15Grid* grid, double& latitude, double& longitude,
                        GridFactors* factors) {
  if (!OnNationalGrid(easting, northing)) {
    return Status::OutsideGrid;
  }
  double lat = 0.0;
  double lon = 0.0;
  if (transform == Transform::Ostn15) {
    if (grid == nullptr) {
      return Status::Ostn15Unavailable;
    }
    if (!Osgb36ToEtrs89(*grid, easting, northing, lat, lon)) {
      return Status::OutsideOstn15Area;
    }
    if (factors != nullptr) {
      FactorsAtGridPoint(easting, northing, *factors);
    }
  } else {
    EastNorthToLatLong(easting, northing, lat, lon);
    if (factors != nullptr) {
      GridFactorsAt(lat, lon, factors->convergence, factors->scale);
    }
    if (transform == Transform::Helmert) {
      TransformDatum(lat, lon, false);
    }
  }
  latitude = lat;
  longitude = lon;
  return Status::Ok;
}

}  // namespace gridmere
