// SPDX-License-Identifier: MIT
#include "sample_points.h"

#include <random>

#include "form/commands.h"
#include "form/latlong_fields.h"
#include "geodesy/datum.h"
#include "geodesy/transverse_mercator.h"

namespace gridmere::bench {

namespace {

std::vector<SamplePoint> MakeSamplePoints() {
  std::mt19937_64 random(20240905);
  std::uniform_real_distribution<double> latitudes(49.9, 60.9);
  std::uniform_real_distribution<double> longitudes(-8.0, 1.9);
  std::vector<SamplePoint> points;
  points.reserve(kSampleCount);
  while (points.size() < kSampleCount) {
    SamplePoint p{};
    p.wgs84Latitude = latitudes(random);
    p.wgs84Longitude = longitudes(random);

    p.osgb36Latitude = p.wgs84Latitude;
    p.osgb36Longitude = p.wgs84Longitude;
    TransformDatum(p.osgb36Latitude, p.osgb36Longitude, true, &p.toOsgb36Passes);
    double backLatitude = p.osgb36Latitude;
    double backLongitude = p.osgb36Longitude;
    TransformDatum(backLatitude, backLongitude, false, &p.toWgs84Passes);
    LatLongToEastNorth(p.osgb36Latitude, p.osgb36Longitude, p.easting, p.northing);
    FootpointLatitude(p.northing, &p.footpointPasses);

    ShowLatitude(p.latLongFields, p.wgs84Latitude);
    ShowLongitude(p.latLongFields, p.wgs84Longitude);
    p.gridRefFields = p.latLongFields;
    Status error{};
    if (!ToGridRef(p.gridRefFields, DisplayFormat::FormatDegMinSec, error)) {
      continue;  // not on the grid; the box over Britain never gets here
    }
    p.gridDigitsLength = static_cast<double>(p.gridRefFields.gridEasting.size());
    points.push_back(p);
  }
  return points;
}

}  // namespace

const std::vector<SamplePoint>& SamplePoints() {
  static const std::vector<SamplePoint> points = MakeSamplePoints();
  return points;
}

}  // namespace gridmere::bench
