// SPDX-License-Identifier: MIT
// The library's C++ API: conversions of one point and of batches, and the texts each
// way, through the public header alone.
#include <gtest/gtest.h>
#include <sched.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gridmere/gridmere.hpp"

namespace gridmere {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string GridRefText(EastNorth grid, int digits) {
  std::string text;
  const Error error =
      digits < 0 ? AppendRoundedGridRef(grid, text) : AppendGridRef(grid, digits, text);
  return error.ok() ? text : error.Message();
}

TEST(ToGrid, WritesTheRoundedOrATruncatedReference) {
  // Easting 651473.87, northing 313182.96: the form rounds, a short reference never does.
  EastNorth grid;
  ASSERT_TRUE(ToGrid({52.658, 1.717}, Transform::Helmert, grid).ok());
  const struct {
    int digits;  // -1: rounded
    const char* reference;
  } cases[] = {{-1, "TG 51474 13183"},  {10, "TG 51473 13182"},  {8, "TG 5147 1318"},
               {6, "TG 514 131"},       {2, "TG 5 1"},           {0, "TG"},
               {7, "Invalid argument"}, {12, "Invalid argument"}};
  for (const auto& c : cases) {
    EXPECT_EQ(GridRefText(grid, c.digits), c.reference) << c.digits;
  }
  // Truncation keeps a point by the north-east edge on the grid; rounding leaves it.
  EXPECT_EQ(GridRefText({450000.3, 1299999.7}, 10), "HP 50000 99999");
  EXPECT_EQ(GridRefText({450000.3, 1299999.7}, -1), "Position outside OS grid range");
  EXPECT_EQ(GridRefText({-0.1, 5.0}, 10), "Position outside OS grid range");
}

TEST(ToGrid, RefusesWithTheValueAtFault) {
  const struct {
    LatLong position;
    Transform transform;
    const char* message;
  } cases[] = {
      {{95.0, 1.0}, Transform::Helmert, "Invalid latitude entered: 95"},
      {{-90.5, 1.0}, Transform::None, "Invalid latitude entered: -90.5"},
      {{kNaN, 1.0}, Transform::Ostn15, "Invalid latitude entered: nan"},
      {{52.0, 180.25}, Transform::Helmert, "Invalid longitude entered: 180.25"},
      {{0.0, 0.0}, Transform::Helmert, "Position outside OS grid range"},
      {{64.15, -21.94}, Transform::None, "Position outside OS grid range"},
      {{61.3, -1.0}, Transform::Ostn15, "Position outside OSTN15 area"},
      {{52.0, 1.0}, static_cast<Transform>(7), "Invalid argument"},
  };
  for (const auto& c : cases) {
    EastNorth grid{-1.0, -1.0};
    const Error error = ToGrid(c.position, c.transform, grid);
    EXPECT_EQ(error.Message(), c.message) << c.position.latitude;
    EXPECT_EQ(grid.easting, -1.0);
  }
}

TEST(ToLatLong, RefusesAPointOffTheGrid) {
  // Numbers off the grid are a position outside it; a reference off it is a bad one.
  LatLong position{-1.0, -1.0};
  EXPECT_EQ(ToLatLong({700000.0, 0.0}, Transform::Helmert, position).Message(),
            "Position outside OS grid range");
  EXPECT_EQ(ToLatLong({kNaN, 0.0}, Transform::None, position).status, Status::OutsideGrid);
  GridSquare square;
  square.easting = 700000.0;
  PositionResult result;
  EXPECT_EQ(ConvertSquare(square, Request{}, result).Message(),
            "Bad OS grid reference: the position lies outside the National Grid");
  square.point = true;
  EXPECT_EQ(ConvertSquare(square, Request{}, result).status, Status::OutsideGrid);
  EXPECT_EQ(ToLatLong({440000.0, 1260000.0}, Transform::Ostn15, position).status,
            Status::OutsideOstn15Area);
  EXPECT_EQ(position.latitude, -1.0);
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Batches give each point's single answer bit for bit, on any number of threads, with
// NaN and the status where a point fails.
TEST(Batch, GivesTheSingleAnswersOnEveryNumberOfThreads) {
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> latitudes(49.0, 61.5);
  std::uniform_real_distribution<double> longitudes(-8.5, 2.5);
  const std::size_t n = 20011;  // more than a thread's run, and not a multiple of it
  std::vector<double> lat(n);
  std::vector<double> lon(n);
  for (std::size_t i = 0; i < n; ++i) {
    lat[i] = latitudes(random);
    lon[i] = longitudes(random);
  }
  lat[5] = 95.0;
  lon[6] = kNaN;
  for (const Transform transform : {Transform::Helmert, Transform::Ostn15, Transform::None}) {
    std::vector<double> e1(n), n1(n);
    std::vector<Status> s1(n);
    const std::size_t failed = ToGrid(lat, lon, transform, e1, n1, s1, 1);
    std::size_t expectedFailed = 0;
    for (std::size_t i = 0; i < n; ++i) {
      EastNorth grid{kNaN, kNaN};
      const Error error = ToGrid({lat[i], lon[i]}, transform, grid);
      expectedFailed += error.ok() ? 0U : 1U;
      ASSERT_EQ(s1[i], error.status) << i;
      ASSERT_EQ(Bits(e1[i]), Bits(grid.easting)) << i;
      ASSERT_EQ(Bits(n1[i]), Bits(grid.northing)) << i;
    }
    EXPECT_EQ(failed, expectedFailed);
    EXPECT_EQ(s1[5], Status::InvalidLatitude);
    EXPECT_EQ(s1[6], Status::InvalidLongitude);
    for (const int threads : {0, 3, 8}) {
      std::vector<double> e2(n), n2(n);
      std::vector<Status> s2(n);
      EXPECT_EQ(ToGrid(lat, lon, transform, e2, n2, s2, threads), failed);
      EXPECT_EQ(s2, s1);
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(Bits(e2[i]), Bits(e1[i])) << i;
      }
      // And back, against the single conversion.
      std::vector<double> lat2(n), lon2(n);
      std::vector<Status> s3(n);
      ToLatLong(e2, n2, transform, lat2, lon2, s3, threads);
      for (std::size_t i = 0; i < n; i += 97) {
        LatLong position{kNaN, kNaN};
        const Error error = ToLatLong({e2[i], n2[i]}, transform, position);
        ASSERT_EQ(s3[i], error.status) << i;
        ASSERT_EQ(Bits(lat2[i]), Bits(position.latitude)) << i;
      }
    }
  }
}

TEST(Batch, RefusesSpansOfUnequalLength) {
  std::vector<double> lat(10, 52.0), lon(10, 1.0), e(9), n(10);
  std::vector<Status> status(10);
  EXPECT_EQ(ToGrid(lat, lon, Transform::Helmert, e, n, status), 10U);
  EXPECT_EQ(status[9], Status::InvalidArgument);
  EXPECT_TRUE(std::isnan(n[0]));
}

// A column holds one value: an empty one is missing, two values or a letter of the
// other axis are refused, never read across columns.
TEST(ParseAngle, ReadsOneAngleOfItsAxis) {
  const struct {
    const char* text;
    Axis axis;
    const char* message;  // empty: reads as the angle of the text in a whole position
  } cases[] = {
      {"52:39:28.716N", Axis::Latitude, ""},
      {"51 30 02.52 N", Axis::Latitude, ""},
      {"N 51 30 02.52", Axis::Latitude, ""},
      {"-0.1246", Axis::Longitude, ""},
      {"0°07′28.56″W", Axis::Longitude, ""},
      {" 1.5W ", Axis::Longitude, ""},
      {"", Axis::Latitude, "Latitude missing"},
      {"  ", Axis::Longitude, "Longitude missing"},
      {"51.5 -0.1", Axis::Longitude,
       "Invalid longitude entered: the text holds more than one angle"},
      {"1.5W", Axis::Latitude, "Latitude direction must be 'N' or 'S'"},
      {"52.5N", Axis::Longitude, "Longitude direction must be 'W' or 'E'"},
      {"52:30", Axis::Latitude, "Latitude direction must be 'N' or 'S'"},
      {"95", Axis::Latitude, "Invalid latitude entered: degrees must be 90 or less"},
      {"hello", Axis::Latitude, "Invalid latitude entered"},
      {"\xff", Axis::Latitude, "Text is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    double angle = -7.0;
    const Error error = ParseAngle(c.text, c.axis, angle);
    if (*c.message != '\0') {
      EXPECT_EQ(error.Message(), c.message) << c.text;
      EXPECT_EQ(angle, -7.0) << c.text;
      continue;
    }
    EXPECT_TRUE(error.ok()) << c.text << ": " << error.Message();
    const bool latitude = c.axis == Axis::Latitude;
    LatLong position;
    ASSERT_TRUE(
        ParsePosition(latitude ? std::string(c.text) + ", 1E" : "52N, " + std::string(c.text),
                      position)
            .ok())
        << c.text;
    EXPECT_EQ(angle, latitude ? position.latitude : position.longitude) << c.text;
  }
}

TEST(ParseEasting, ReadsOneNumberOfMetres) {
  double metres = -1.0;
  EXPECT_TRUE(ParseEasting(" 651409.903 ", metres).ok());
  EXPECT_EQ(metres, 651409.903);
  EXPECT_EQ(ParseEasting("", metres).Message(), "Easting missing");
  EXPECT_EQ(ParseNorthing(" ", metres).Message(), "Northing missing");
  EXPECT_EQ(ParseEasting("651409 313177", metres).Message(),
            "Bad OS grid reference: an easting or a northing is one number in metres");
  EXPECT_EQ(ParseNorthing("6e5", metres).status, Status::BadGridReference);
}

TEST(ParseGridRef, GivesTheSquareAndItsDigits) {
  const struct {
    const char* text;
    double easting, northing;
    int digits;
    EastNorth centre;  // of the whole square
    EastNorth named;   // the default reading's point
  } cases[] = {
      {"TG 51409 13177", 651409.0, 313177.0, 10, {651409.5, 313177.5}, {651409.0, 313177.0}},
      {"tq 302,796", 530200.0, 179600.0, 6, {530250.0, 179650.0}, {530250.0, 179650.0}},
      {"TG", 600000.0, 300000.0, 0, {650000.0, 350000.0}, {650000.0, 350000.0}},
      {"651409.5 313177.5", 651409.5, 313177.5, 10, {651409.5, 313177.5}, {651409.5, 313177.5}},
  };
  for (const auto& c : cases) {
    GridSquare square;
    ASSERT_TRUE(ParseGridRef(c.text, square).ok()) << c.text;
    EXPECT_EQ(square.easting, c.easting) << c.text;
    EXPECT_EQ(square.northing, c.northing) << c.text;
    EXPECT_EQ(square.Digits(), c.digits) << c.text;
    const EastNorth centre = PointOf(square, SquarePoint::CentreAlways);
    const EastNorth named = PointOf(square, SquarePoint::Centre);
    const EastNorth corner = PointOf(square, SquarePoint::Corner);
    EXPECT_EQ(centre.easting, c.centre.easting) << c.text;
    EXPECT_EQ(centre.northing, c.centre.northing) << c.text;
    EXPECT_EQ(named.easting, c.named.easting) << c.text;
    EXPECT_EQ(named.northing, c.named.northing) << c.text;
    EXPECT_EQ(corner.easting, c.easting) << c.text;
    EXPECT_EQ(corner.northing, c.northing) << c.text;
  }
  GridSquare square;
  EXPECT_EQ(ParseGridRef("TG 51409 1317X", square).Message(),
            "Bad OS grid reference: the easting and northing must be digits");
}

TEST(Texts, PositionsAndAnglesInEveryNotation) {
  LatLong position;
  ASSERT_TRUE(ParsePosition("0.1246W 51.5007N", position).ok());
  EXPECT_EQ(position.latitude, 51.5007);
  EXPECT_EQ(position.longitude, -0.1246);
  EXPECT_EQ(ParsePosition("95N 1E", position).Message(),
            "Invalid latitude entered: degrees must be 90 or less");
  const LatLong norwich{52.65797660212236, 1.7160384187053266};
  const struct {
    DisplayFormat format;
    const char* text;
  } cases[] = {
      {DisplayFormat::FormatDegMinSec, "52:39:28.716N 001:42:57.738E"},
      {DisplayFormat::FormatDegMin, "52:39.4785961N 001:42.9623051E"},
      {DisplayFormat::FormatDecimal, "52.6579766021N 1.7160384187E"},
  };
  for (const auto& c : cases) {
    std::string text;
    AppendPosition(norwich, c.format, text);
    EXPECT_EQ(text, c.text);
  }
}

// What other programs write: signed degrees, minutes and seconds, 'd' for the degree
// sign, the marks of many fonts, and WKT's point (longitude first); each the position
// that "51:30:02.52N 0:07:28.56W" is.
TEST(Texts, PositionsAsOtherProgramsWriteThem) {
  LatLong expected;
  ASSERT_TRUE(ParsePosition("51:30:02.52N 0:07:28.56W", expected).ok());
  const char* const texts[] = {
      "+51:30:02.52 -0:07:28.56",
      "51:30:02.52N -0:07:28.56",
      "51d30'02.52\"N 0d07'28.56\"W",
      "51D30'02.52\"N, 0D07'28.56\"W",
      "51°30ʹ02.52ʺN 0°07´28.56“W",
      "51⁰30‘02.52“N 0∘07′28.56″W",
      "POINT(-0.12459999999999999 51.5007)",
      "point ( -0.12459999999999999  51.5007 )",
  };
  for (const char* text : texts) {
    LatLong position;
    const Error error = ParsePosition(text, position);
    ASSERT_TRUE(error.ok()) << text << ": " << error.Message();
    EXPECT_NEAR(position.latitude, expected.latitude, 1e-12) << text;
    EXPECT_NEAR(position.longitude, expected.longitude, 1e-12) << text;
  }
  LatLong south;
  ASSERT_TRUE(ParsePosition("-51:30:02.52 -0:07:28.56", south).ok());
  EXPECT_EQ(south.latitude, -expected.latitude);
  // Degrees with minutes still need a letter or a sign, and a sign never goes with one.
  EXPECT_EQ(ParsePosition("51:30:02.52 -0:07:28.56", south).status, Status::LatitudeDirection);
  EXPECT_EQ(ParsePosition("-51:30:02.52N 0:07:28.56W", south).status, Status::InvalidLatitude);
  EXPECT_EQ(ParsePosition("POINT(-0.1246 51.5007", south).status, Status::InvalidLatitude);
}

// threads = 0 takes the cores this process may run on, as taskset sets them.
TEST(ThreadsAvailable, FollowTheCpuAffinity) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (std::size_t cpu = 0; cpu < static_cast<std::size_t>(CPU_SETSIZE); ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(ThreadsAvailable(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(ThreadsAvailable(), CPU_COUNT(&all));
}

TEST(Transform, IsADatumAndAMethodNamedApart) {
  const struct {
    Transform transform;
    Datum datum;
    Method method;
    const char* name;
  } cases[] = {
      {Transform::Helmert, Datum::Wgs84, Method::Helmert, "helmert"},
      {Transform::Ostn15, Datum::Etrs89, Method::Ostn15, "ostn15"},
      {Transform::None, Datum::Osgb36, Method::None, "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DatumOf(c.transform), c.datum);
    EXPECT_EQ(MethodOf(c.transform), c.method);
    EXPECT_EQ(TransformName(c.transform), c.name);
    Transform transform = Transform::None;
    ASSERT_TRUE(TransformFor(c.datum, c.method, transform));
    EXPECT_EQ(transform, c.transform);
  }
  Transform untouched = Transform::Ostn15;
  EXPECT_FALSE(TransformFor(Datum::Osgb36, Method::Helmert, untouched));
  EXPECT_EQ(untouched, Transform::Ostn15);
}

// Each reader's refusal names the part at fault, for a face to point at it.
TEST(Error, NamesThePartAtFault) {
  LatLong position;
  GridSquare square;
  EastNorth grid;
  double value = 0.0;
  const struct {
    Error error;
    Part part;
  } cases[] = {
      {ParsePosition("95N 1E", position), Part::Latitude},
      {ParsePosition("52N 1Q", position), Part::Longitude},
      {ParsePosition("52N", position), Part::Longitude},
      {ParseGridRef("TI 1 1", square), Part::GridLetters},
      {ParseGridRef("TG 514 1317", square), Part::Reference},
      {ParseGridRef(" ", square), Part::Reference},
      {ParseEasting("", value), Part::Easting},
      {ParseNorthing("", value), Part::Northing},
      {ParseAngle("1.5W", Axis::Latitude, value), Part::Latitude},
      {ParsePosition("\xff", position), Part::Text},
      {ToGrid({64.15, -21.94}, Transform::Helmert, grid), Part::Position},
      {ParsePosition("51.5 -0.1", position), Part::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.part(), c.part) << c.error.Message();
  }
}

TEST(AppendNumber, PlainNotationThatReadsBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{400000.0, "400000"},
               {530269.901555183, "530269.901555183"},
               {1e22, "10000000000000000000000"},
               {-0.0001246, "-0.0001246"},
               {1e-7, "0.0000001"},
               {-0.0, "-0"},
               {kNaN, "nan"}};
  for (const auto& c : cases) {
    std::string text;
    AppendNumber(c.value, text);
    EXPECT_EQ(text, c.text);
  }
}

TEST(Heights, ATrailingNumberIsAHeightOnlyAfterAWholePosition) {
  struct Case {
    const char* text;
    Status status;
    double height;  // NaN for none
  };
  const Case cases[] = {
      {"51.5007 -0.1246 66.057", Status::Ok, 66.057},
      {"51.5007, -0.1246, 66", Status::Ok, 66.0},
      {"51:30:02N 0:07:28W -3.5m", Status::Ok, -3.5},
      {"51.5007N 0.1246W 12 m", Status::Ok, 12.0},
      {"51.5007 -0.1246", Status::Ok, kNaN},
      // The last number belongs to the angle before it.
      {"N51 30 02.52 W0 07 28.56", Status::Ok, kNaN},
      // Whole numbers alone might be any parts: no height is taken from them.
      {"52 39 28 1 43 4", Status::InvalidLongitude, kNaN},
      {"51.5007 -0.1246 1e3", Status::InvalidLongitude, kNaN},
      {"51.5007 -0.1246 1.2.3", Status::InvalidLongitude, kNaN},
  };
  for (const Case& c : cases) {
    LatLong position;
    std::optional<double> height;
    const Error error = ParsePosition(c.text, AxisOrder::LatitudeFirst, position, height);
    EXPECT_EQ(error.status, c.status) << c.text;
    EXPECT_EQ(height.has_value(), !std::isnan(c.height)) << c.text;
    if (height && !std::isnan(c.height)) {
      EXPECT_EQ(*height, c.height) << c.text;
    }
  }
  // After a lettered reference a height needs a point or the unit; after a numeric one not.
  const struct {
    const char* text;
    bool height;
  } references[] = {{"TQ 30268 79641 20.5", true},
                    {"TQ 30268 79641 20 m", true},
                    {"530268 179641 20", true},
                    {"TQ 302 796", false}};
  for (const auto& r : references) {
    GridSquare square;
    std::optional<double> height;
    EXPECT_TRUE(ParseGridRef(r.text, Grid::National, square, height).ok()) << r.text;
    EXPECT_EQ(height.has_value(), r.height) << r.text;
  }
  GridSquare square;
  std::optional<double> height;
  EXPECT_EQ(ParseGridRef("TQ 30 79 64", Grid::National, square, height).status,
            Status::BadGridReference);
}

TEST(Heights, BatchesGiveTheSingleAnswers) {
  std::mt19937_64 random(28);
  std::uniform_real_distribution<double> lat(49.0, 62.0);
  std::uniform_real_distribution<double> lon(-11.0, 3.0);
  const std::size_t n = 4000;
  std::vector<double> latitude(n);
  std::vector<double> longitude(n);
  std::vector<double> given(n, 120.0);
  for (std::size_t i = 0; i < n; ++i) {
    latitude[i] = lat(random);
    longitude[i] = lon(random);
  }
  latitude[0] = kNaN;
  given[1] = std::numeric_limits<double>::infinity();
  std::vector<double> height(n);
  std::vector<HeightDatum> datum(n);
  std::vector<Status> status(n);
  const std::size_t failed =
      OrthometricHeights(latitude, longitude, given, height, datum, status, 4);
  std::size_t refused = 0;
  for (std::size_t i = 0; i < n; ++i) {
    double one = kNaN;
    HeightDatum oneDatum = HeightDatum::None;
    const Error error = OrthometricHeight({latitude[i], longitude[i]}, given[i], one, oneDatum);
    ASSERT_EQ(status[i], error.status) << i;
    if (error.ok()) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(height[i]), std::bit_cast<std::uint64_t>(one));
      EXPECT_EQ(datum[i], oneDatum);
      EXPECT_FALSE(HeightDatumName(oneDatum).empty());
    } else {
      ++refused;
      EXPECT_TRUE(std::isnan(height[i]));
      EXPECT_EQ(datum[i], HeightDatum::None);
    }
  }
  EXPECT_EQ(failed, refused);
  EXPECT_EQ(status[0], Status::InvalidLatitude);
  EXPECT_EQ(status[1], Status::InvalidHeight);
  EXPECT_GT(refused, 100u);  // the Atlantic, France, beyond the grids
  EXPECT_LT(refused, n / 2);
  EXPECT_EQ(HeightDatumName(HeightDatum::StMarys), "St Marys");
  EXPECT_EQ(HeightDatumKey(HeightDatum::OdnOffshore), "odn_offshore");
  EXPECT_EQ(HeightDatumName(HeightDatum::None), "");
}

TEST(Names, EveryStatusHasItsMessage) {
  EXPECT_EQ(Message(Status::OutsideGrid), "Position outside OS grid range");
  EXPECT_EQ(Message(Status::LatitudeMissing), "Latitude missing");
  EXPECT_EQ(Message(static_cast<Status>(kStatusCount)), "Unknown status");
  EXPECT_EQ(Message(static_cast<Status>(-1)), "Unknown status");
  EXPECT_FALSE(Version().empty());
}

}  // namespace
}  // namespace gridmere
