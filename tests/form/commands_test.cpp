// SPDX-License-Identifier: MIT
#include "form/commands.h"

#include <gtest/gtest.h>

#include <string>

#include "gridmere/gridmere.hpp"

namespace gridmere {
namespace {

using F = DisplayFormat;

std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

FormFields DegMinSecPosition(std::u16string latDeg, std::u16string latMin, std::u16string latSec,
                             std::u16string latHem, std::u16string lonDeg, std::u16string lonMin,
                             std::u16string lonSec, std::u16string lonHem) {
  FormFields f;
  f.latDegrees = std::move(latDeg);
  f.latMinutes = std::move(latMin);
  f.latSeconds = std::move(latSec);
  f.latHemisphere = std::move(latHem);
  f.lonDegrees = std::move(lonDeg);
  f.lonMinutes = std::move(lonMin);
  f.lonSeconds = std::move(lonSec);
  f.lonHemisphere = std::move(lonHem);
  return f;
}

TEST(ToGridRef, ChecksInOrderAndStopsAtTheFirstFailure) {
  struct Case {
    const char* name;
    FormFields fields;
    Status error;
  };
  const Case cases[] = {
      {"empty form: letters before numbers", FormFields{}, Status::LatitudeDirection},
      {"lower-case letter as read",
       DegMinSecPosition(u"52", u"0", u"0", u"n", u"1", u"0", u"0", u"E"),
       Status::LatitudeDirection},
      {"empty latitude letter", DegMinSecPosition(u"52", u"0", u"0", u"", u"1", u"0", u"0", u"E"),
       Status::LatitudeDirection},
      {"longitude letter", DegMinSecPosition(u"52", u"0", u"0", u"N", u"1", u"0", u"0", u"X"),
       Status::LongitudeDirection},
      {"neither angle reads", DegMinSecPosition(u"", u"", u"", u"N", u"", u"", u"", u"W"),
       Status::InvalidLatitude},
      {"longitude does not read",
       DegMinSecPosition(u"52", u"0", u"0", u"N", u"1", u"60", u"0", u"W"),
       Status::InvalidLongitude},
      {"off the letter grid", DegMinSecPosition(u"10", u"0", u"0", u"N", u"30", u"0", u"0", u"E"),
       Status::OutsideGrid},
      // On the letter block but off the National Grid, where the projection is no
      // longer the grid's: Reykjavik and Amsterdam.
      {"Reykjavik", DegMinSecPosition(u"64", u"9", u"0", u"N", u"21", u"56", u"24", u"W"),
       Status::OutsideGrid},
      {"Amsterdam", DegMinSecPosition(u"52", u"22", u"12", u"N", u"4", u"53", u"42", u"E"),
       Status::OutsideGrid},
      // Inside the grid's rectangle, on other countries' land: Dublin, Belfast, Calais.
      {"Dublin", DegMinSecPosition(u"53", u"20", u"59", u"N", u"6", u"15", u"37", u"W"),
       Status::OutsideGrid},
      {"Belfast", DegMinSecPosition(u"54", u"35", u"50", u"N", u"5", u"55", u"48", u"W"),
       Status::OutsideGrid},
      {"Calais", DegMinSecPosition(u"50", u"57", u"5", u"N", u"1", u"51", u"31", u"E"),
       Status::OutsideGrid},
  };
  for (const Case& c : cases) {
    FormFields fields = c.fields;
    fields.gridLetters = u"XX";
    fields.gridEasting = u"1";
    fields.gridNorthing = u"2";
    Status error{};
    EXPECT_FALSE(ToGridRef(fields, F::FormatDegMinSec, error)) << c.name;
    EXPECT_EQ(Narrow(MessageText(error)), Narrow(MessageText(c.error))) << c.name;
    EXPECT_EQ(Narrow(fields.gridLetters + fields.gridEasting + fields.gridNorthing), "XX12")
        << c.name;
  }
}

TEST(ToGridRef, WritesTheReferenceAndLeavesTheAnglesAsTyped) {
  // 52 39 28.716 N, 1 42 57.738 E on WGS84 is TG 51409 13177 on the National Grid.
  FormFields fields =
      DegMinSecPosition(u"52", u"39", u"28.716", u"N", u"1", u"42", u"57.738", u"E");
  const FormFields before = fields;
  Status error{};
  ASSERT_TRUE(ToGridRef(fields, F::FormatDegMinSec, error));
  EXPECT_EQ(Narrow(fields.gridLetters + u" " + fields.gridEasting + u" " + fields.gridNorthing),
            "TG 51409 13177");
  FormFields rest = fields;
  rest.gridLetters = before.gridLetters;
  rest.gridEasting = before.gridEasting;
  rest.gridNorthing = before.gridNorthing;
  EXPECT_EQ(rest, before);  // "1" stays "1": nothing is reformatted
}

TEST(ToGridRef, ConvertsOnEitherDatum) {
  FormFields fields;
  fields.latDecimalDegrees = u"52.6579766021";
  fields.latHemisphere = u"N";
  fields.lonDecimalDegrees = u"1.7160384187";
  fields.lonHemisphere = u"E";
  ConversionValues values;
  Status error{};
  ASSERT_TRUE(ToGridRef(fields, F::FormatDecimal, Transform::Helmert, values, error));
  EXPECT_EQ(Narrow(fields.gridLetters + fields.gridEasting + fields.gridNorthing), "TG5140913177");
  EXPECT_EQ(values.latitude, 52.6579766021);
  EXPECT_NEAR(values.easting, 651409.0, 0.5);  // projected metres before rounding

  // The OS worked example is on OSGB36 already.
  FormFields osgb = DegMinSecPosition(u"52", u"39", u"27.2531", u"N", u"1", u"43", u"4.5177", u"E");
  ASSERT_TRUE(ToGridRef(osgb, F::FormatDegMinSec, Transform::None, values, error));
  EXPECT_NEAR(values.easting, 651409.903, 0.0005);
  EXPECT_NEAR(values.northing, 313177.270, 0.0005);
  EXPECT_EQ(Narrow(osgb.gridLetters + osgb.gridEasting + osgb.gridNorthing), "TG5141013177");
}

TEST(ToLatLong, ChecksLettersThenReference) {
  struct Case {
    std::u16string letters, easting, northing;
    Status error;
  };
  const Case cases[] = {
      {u"", u"", u"", Status::InvalidGridLetters},
      {u"T", u"1", u"1", Status::InvalidGridLetters},
      {u"T1", u"1", u"1", Status::InvalidGridLetters},
      {u"TI", u"1", u"1", Status::InvalidGridLetters},
      {u"IT", u"1", u"1", Status::InvalidGridLetters},
      {u"TG", u"9e9", u"1", Status::BadGridReference},
      {u"TG", u"1", u"-1", Status::BadGridReference},
      {u"ZZ", u"00000", u"00000", Status::BadGridReference},  // a square off the grid
      {u"AP", u"42361", u"38340", Status::BadGridReference},
      // Groups of unequal length would count in different units; an empty one is none.
      {u"TG", u"514", u"13177", Status::BadGridReference},
      {u"TG", u"", u"13177", Status::BadGridReference},
      {u"TG", u"51409", u"", Status::BadGridReference},
      // A square on the grid whose point lies on other countries' land: Belfast.
      {u"NW", u"46241", u"29560", Status::BadGridReference},
  };
  for (const Case& c : cases) {
    FormFields fields;
    fields.gridLetters = c.letters;
    fields.gridEasting = c.easting;
    fields.gridNorthing = c.northing;
    fields.latDegrees = u"keep";
    Status error{};
    EXPECT_FALSE(ToLatLong(fields, error)) << Narrow(c.letters);
    EXPECT_EQ(Narrow(MessageText(error)), Narrow(MessageText(c.error))) << Narrow(c.letters);
    EXPECT_EQ(Narrow(fields.latDegrees), "keep");
  }
  FormFields square;  // letters alone: the whole 100 km square
  square.gridLetters = u"TG";
  Status error{};
  EXPECT_TRUE(ToLatLong(square, error));
}

TEST(ToLatLong, WritesEveryFormatFromTheWgs84Position) {
  FormFields fields;
  fields.gridLetters = u"tg";
  fields.gridEasting = u"51409";
  fields.gridNorthing = u"13177";
  Status error{};
  ASSERT_TRUE(ToLatLong(fields, error));
  const FormFields& f = fields;
  EXPECT_EQ(Narrow(f.gridLetters), "TG");
  EXPECT_EQ(Narrow(f.latDegrees + u":" + f.latMinutes + u":" + f.latSeconds + f.latHemisphere),
            "52:39:28.716N");
  EXPECT_EQ(Narrow(f.lonDegrees + u":" + f.lonMinutes + u":" + f.lonSeconds + f.lonHemisphere),
            "001:42:57.738E");
  EXPECT_EQ(Narrow(f.latDegrees + u":" + f.latDecimalMinutes), "52:39.4785961");
  EXPECT_EQ(Narrow(f.lonDegrees + u":" + f.lonDecimalMinutes), "001:42.9623051");
  EXPECT_EQ(Narrow(f.latDecimalDegrees), "52.6579766021");
  EXPECT_EQ(Narrow(f.lonDecimalDegrees), "1.7160384187");
  EXPECT_EQ(Narrow(f.gridEasting + f.gridNorthing), "5140913177");
}

TEST(ToLatLong, OnOsgb36SkipsTheDatumShift) {
  FormFields fields;
  fields.gridLetters = u"SV";
  fields.gridEasting = u"00000";
  fields.gridNorthing = u"00000";
  ConversionValues values;
  Status error{};
  ASSERT_TRUE(ToLatLong(fields, Transform::None, values, error));
  EXPECT_EQ(values.easting, 0.0);
  EXPECT_EQ(values.northing, 0.0);
  EXPECT_LT(values.longitude, -7.0);
  EXPECT_EQ(fields.lonHemisphere, u"W");
}

// OSTN15: the Ordnance Survey's test point TP01 (ETRS89 49.92226393730 N,
// 6.29977752014 W is E 91492.146, N 11318.804), both ways, and a position north of
// the grid, which the Helmert set converts and OSTN15 refuses with its own message.
// Positions where an optimising compiler's x * x for pow(x, 2.0) gives another last
// bit than the C library's pow: every build must give the library's results.
TEST(Commands, EveryPowerIsTheLibrarysPowInEveryBuild) {
  struct ToGrid {
    const char16_t* latitude;
    const char16_t* longitude;  // west
    double easting;
    double northing;
  };
  const ToGrid toGrid[] = {
      {u"57.8391667", u"5.3082675", 203715.63001845696, 888094.3706005141},
      {u"58.8391965", u"7.5764396", 78454.78404222161, 1008049.155625932},
      {u"51.0891312", u"4.8503506", 200483.42540121233, 136067.6178853568},
      {u"51.2582262", u"7.4870885", 17326.721234114957, 165323.7146239316},
  };
  for (const ToGrid& c : toGrid) {
    FormFields f;
    f.latDecimalDegrees = c.latitude;
    f.latHemisphere = u"N";
    f.lonDecimalDegrees = c.longitude;
    f.lonHemisphere = u"W";
    ConversionValues values;
    Status error{};
    ASSERT_TRUE(ToGridRef(f, F::FormatDecimal, Transform::Helmert, values, error));
    EXPECT_EQ(values.easting, c.easting) << Narrow(c.latitude);
    EXPECT_EQ(values.northing, c.northing) << Narrow(c.latitude);
  }
  LatLong position;
  ASSERT_TRUE(gridmere::ToLatLong({264326.213, 54433.537}, Transform::Helmert, position).ok());
  EXPECT_EQ(position.latitude, 50.374110923834365);
  EXPECT_EQ(position.longitude, -3.9093208328744224);
}

TEST(Ostn15Commands, ConvertEtrs89BothWaysAndRefuseTheOffGridPosition) {
  FormFields fields;
  fields.latDecimalDegrees = u"49.92226393730";
  fields.latHemisphere = u"N";
  fields.lonDecimalDegrees = u"6.29977752014";
  fields.lonHemisphere = u"W";
  ConversionValues values;
  Status error{};
  ASSERT_TRUE(ToGridRef(fields, F::FormatDecimal, Transform::Ostn15, values, error));
  EXPECT_EQ(Narrow(fields.gridLetters + fields.gridEasting + fields.gridNorthing), "SV9149211319");
  EXPECT_NEAR(values.easting, 91492.146, 0.0005);
  EXPECT_NEAR(values.northing, 11318.804, 0.0005);

  FormFields reference;
  reference.gridLetters = u"SV";
  reference.gridEasting = u"91492";
  reference.gridNorthing = u"11319";
  ASSERT_TRUE(ToLatLong(reference, Transform::Ostn15, values, error));
  EXPECT_NEAR(values.latitude, 49.9222656, 1e-7);
  EXPECT_NEAR(values.longitude, -6.2997797, 1e-7);
  EXPECT_EQ(Narrow(reference.latDecimalDegrees + reference.latHemisphere), "49.9222656199N");

  FormFields north;
  north.latDecimalDegrees = u"61.5";
  north.latHemisphere = u"N";
  north.lonDecimalDegrees = u"1";
  north.lonHemisphere = u"W";
  ASSERT_TRUE(ToGridRef(north, F::FormatDecimal, Transform::Helmert, values, error));
  north.gridLetters = u"keep";
  EXPECT_FALSE(ToGridRef(north, F::FormatDecimal, Transform::Ostn15, values, error));
  EXPECT_EQ(Narrow(MessageText(error)), "Position outside OSTN15 area");
  EXPECT_EQ(Narrow(north.gridLetters), "keep");

  FormFields corner;
  corner.gridLetters = u"SV";
  corner.gridEasting = u"0";
  corner.gridNorthing = u"0";
  corner.latDegrees = u"keep";
  EXPECT_FALSE(ToLatLong(corner, Transform::Ostn15, values, error));
  EXPECT_EQ(error, Status::OutsideOstn15Area);
  EXPECT_EQ(Narrow(corner.latDegrees), "keep");
}

}  // namespace
}  // namespace gridmere
