// SPDX-License-Identifier: MIT
#include "codec/position_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "form/commands.h"
#include "form/pasted_text.h"

namespace gridmere {
namespace {

std::string Narrow(std::u16string_view s) {
  std::string out;
  for (const char16_t c : s) {
    out += c < 0x80 ? static_cast<char>(c) : '?';
  }
  return out;
}

// An axis as the command will read it: the number texts of format joined by ':',
// then the hemisphere, e.g. "52:39:27.253N"; the letter alone when no number was put
// in.
std::string ShownAxis(const FormFields& f, const AxisFields& axis, DisplayFormat format) {
  std::u16string text;
  switch (format) {
    case DisplayFormat::FormatDegMinSec:
      if (!(f.*axis.wholeDegrees).empty()) {
        text = f.*axis.wholeDegrees + u":" + f.*axis.wholeMinutes + u":" + f.*axis.seconds;
      }
      break;
    case DisplayFormat::FormatDegMin:
      if (!(f.*axis.wholeDegrees).empty()) {
        text = f.*axis.wholeDegrees + u":" + f.*axis.decimalMinutes;
      }
      break;
    case DisplayFormat::FormatDecimal:
      text = f.*axis.decimalDegrees;
      break;
  }
  return Narrow(text + f.*axis.hemisphere);
}

struct FieldsCase {
  const char16_t* text;
  const char* latitude;
  const char* longitude;
  DisplayFormat latitudeFormat;
  DisplayFormat longitudeFormat;
};

constexpr auto kDms = DisplayFormat::FormatDegMinSec;
constexpr auto kDm = DisplayFormat::FormatDegMin;
constexpr auto kDec = DisplayFormat::FormatDecimal;

// Reads c.text and compares both axes with the row. An angle without number texts is
// shown with the decimal format, whatever format was picked for it.
void ExpectFields(const FieldsCase& c) {
  FormFields f;
  f.latSeconds = u"left over";  // every field of both axes is cleared first
  f.lonDecimalMinutes = u"left over";
  DisplayFormat latitudeFormat{};
  DisplayFormat longitudeFormat{};
  PositionTextToFields(c.text, f, latitudeFormat, longitudeFormat);
  const std::string shown = Narrow(c.text);
  EXPECT_EQ(ShownAxis(f, kLatitudeFields, latitudeFormat), c.latitude) << shown;
  EXPECT_EQ(ShownAxis(f, kLongitudeFields, longitudeFormat), c.longitude) << shown;
  EXPECT_EQ(latitudeFormat, c.latitudeFormat) << shown;
  EXPECT_EQ(longitudeFormat, c.longitudeFormat) << shown;
  if (latitudeFormat != kDms) {
    EXPECT_EQ(f.latSeconds, u"") << shown;
  }
  if (longitudeFormat != kDm) {
    EXPECT_EQ(f.lonDecimalMinutes, u"") << shown;
  }
}

TEST(PositionTextToFields, PutsEachNotationIntoTheFieldsOfItsFormat) {
  const FieldsCase cases[] = {
      {u"52:39:27.253N 1:43:4.518E", "52:39:27.253N", "1:43:4.518E", kDms, kDms},
      {u"52:39.45422N 001:43.07529W", "52:39.45422N", "001:43.07529W", kDm, kDm},
      {u"52.6575703N 1.7178E", "52.6575703N", "1.7178E", kDec, kDec},
      {u"52.6575703 s 1.7178 w", "52.6575703S", "1.7178W", kDec, kDec},
      {u"52:30N 1.5W", "52:30N", "1.5W", kDm, kDec},
      {u"52.5N,1.5W", "52.5N", "1.5W", kDec, kDec},
      {u"  52.5 N ,\t1.5 W  ", "52.5N", "1.5W", kDec, kDec},
      {u"52.65798, 1.71604", "52.65798N", "1.71604E", kDec, kDec},
      {u"52.5, -0.1246", "52.5N", "0.1246W", kDec, kDec},
      {u"-52.5 +1.5", "52.5S", "1.5E", kDec, kDec},
      {u"51.5 -.1", "51.5N", ".1W", kDec, kDec},
      {u"52. .5", "52.N", ".5E", kDec, kDec},
      // Degree, minute and second marks, typed or typeset, spaced or not.
      {u"52°39′27.253″N 1°43′4.518″E", "52:39:27.253N", "1:43:4.518E", kDms, kDms},
      {u"52°39'27.253\"N 1°43'4.518\"W", "52:39:27.253N", "1:43:4.518W", kDms, kDms},
      {u"52° 39′ 27.253″ N, 1° 43′ 4.518″ E", "52:39:27.253N", "1:43:4.518E", kDms, kDms},
      {u"52º39.4542’N 1º43.0753’E", "52:39.4542N", "1:43.0753E", kDm, kDm},
      {u"52.6575703°N 1.7178°W", "52.6575703N", "1.7178W", kDec, kDec},
      {u"52° 39′ 1° 43′", "", "", kDec, kDec},  // marks but no letters: no direction
      // Parts separated by spaces, the letter after or before.
      {u"51 30 02.52 N 0 07 28.56 W", "51:30:02.52N", "0:07:28.56W", kDms, kDms},
      {u"51 30.042N 0 7.476W", "51:30.042N", "0:7.476W", kDm, kDm},
      {u"N51.5007 W0.1246", "51.5007N", "0.1246W", kDec, kDec},
      {u"n 51 30 2.5 w 0 7 28", "51:30:2.5N", "0:7:28W", kDms, kDms},
      {u"N51:30:02.52, W0:07:28.56", "51:30:02.52N", "0:07:28.56W", kDms, kDms},
      {u"52 1E", "52N", "1E", kDec, kDec},  // already two angles
      {u"52 30N 1E", "52:30N", "1E", kDm, kDec},
      // Taken by their letters when they stand the other way round.
      {u"1.5W 52.5N", "52.5N", "1.5W", kDec, kDec},
      {u"0.1246W 51.5007N", "51.5007N", "0.1246W", kDec, kDec},
      {u"1.5e 52:30n", "52:30N", "1.5E", kDm, kDec},
      {u"W0.1246 N51.5007", "51.5007N", "0.1246W", kDec, kDec},
      // Only written letters swap; a direction that is wrong stays for the command.
      {u"1.5W 52.5", "1.5W", "52.5E", kDec, kDec},
      {u"1.5W 52.5W", "1.5W", "52.5W", kDec, kDec},
      // Texts longer than the form's controls hold: they are not held to their widths.
      {u"52.6579766021N 179.9999999999E", "52.6579766021N", "179.9999999999E", kDec, kDec},
      {u"89:59:59.999N 179:59.99999999E", "89:59:59.999N", "179:59.99999999E", kDms, kDm},
      {u"052:30N 1E", "052:30N", "1E", kDm, kDec},
      {u"52:039:00N 1E", "52:039:00N", "1E", kDms, kDec},
  };
  for (const FieldsCase& c : cases) {
    ExpectFields(c);
  }
}

TEST(PositionTextToFields, LeavesTheNumbersOfAMalformedAngleEmpty) {
  const FieldsCase cases[] = {
      {u"5x2N 1E", "N", "1E", kDec, kDec},
      {u"-52.5N 1E", "N", "1E", kDec, kDec},      // a sign and a letter
      {u"52.5N -1 E", "52.5N", "E", kDec, kDec},  // the same with a space
      {u"N-52.5 E1", "N", "1E", kDec, kDec},
      {u"52:30:00 1E", "", "1E", kDec, kDec},    // no letter: no direction
      {u"52:30 -1:30", "", "1:30W", kDec, kDm},  // a sign stands for the letter
      {u"1e1N 1E", "N", "1E", kDec, kDec},
      {u"nanN infE", "N", "E", kDec, kDec},  // words, not letters: no angle of either axis
      {u"1.2.3N 1E", "N", "1E", kDec, kDec},
      {u"52:30:N 1E", "N", "1E", kDec, kDec},
      {u"52::30N 1E", "N", "1E", kDec, kDec},
      {u"1:2:3:4N 1E", "N", "1E", kDec, kDec},
      {u"52.5:30N 1E", "N", "1E", kDec, kDec},      // decimals only in the last part
      {u"52°39:27N 1E", "N", "1E", kDec, kDec},     // colons and marks mixed
      {u"52′39°N 1E", "N", "1E", kDec, kDec},       // marks out of order
      {u"52 39 27 10N 1E", "N", "1E", kDec, kDec},  // four parts
      {u"N52.5N 1E", "N", "1E", kDec, kDec},        // a letter on both sides
      {u"52.5NN 1E", "N", "1E", kDec, kDec},
      {u"North 52.5 1E", "N", "E", kDec, kDec},  // a word for a letter: no angle
      {u"52.5N1.5E", "E", "", kDec, kDec},
      {u"52.5N 1E 3", "52.5N", "E", kDec, kDec},  // more than two angles
      {u"52.5N 1E W", "52.5N", "E", kDec, kDec},
      {u"52.5N 1E 1 2 3 4 5 6 7 8 9 10 11 12 13", "52.5N", "E", kDec, kDec},
      {u"52.5N", "52.5N", "", kDec, kDec},
      {u"N 52.5", "52.5N", "", kDec, kDec},
      {u"", "", "", kDec, kDec},
      {u"52.5\u00f1 1E", "N", "1E", kDec, kDec},  // a letter outside ASCII: not an angle
  };
  for (const FieldsCase& c : cases) {
    ExpectFields(c);
  }
}

// The form's checks then speak about what is wrong: the direction only when the letter
// is the fault.
// The form's checks then speak about what is wrong: the direction only when the letter
// is the fault, and for an angle that does not read, which of its numbers and why.
TEST(ParsePositionText, RefusesWithTheMessageOfTheFault) {
  const struct {
    const char16_t* text;
    Status error;
    const char* detail;
  } cases[] = {
      {u"", Status::LatitudeMissing, ""},
      {u" , ", Status::LatitudeMissing, ""},
      {u"52:30:00 1E", Status::LatitudeDirection, ""},  // sexagesimal needs a letter
      {u"5x2X 5x2Q", Status::LatitudeDirection, ""},
      {u"1.5E 52.5E", Status::LatitudeDirection, ""},
      {u"52.5Q 1E", Status::LatitudeDirection, ""},
      {u"52.5N", Status::LongitudeMissing, ""},
      {u"5x2X", Status::LatitudeDirection, ""},  // the latitude's own fault first
      {u"52.5N 1.5Q", Status::LongitudeDirection, ""},
      {u"hello 1E", Status::InvalidLatitude, ""},
      {u"nanN infE", Status::InvalidLatitude, ""},
      {u"52.5\u00f1 1E", Status::InvalidLatitude, ""},
      {u"5x2N 5x2E", Status::InvalidLatitude, ""},
      {u"-52.5N 1E", Status::InvalidLatitude, ""},
      {u"90:00:00N 1E", Status::InvalidLatitude, "degrees must be below 90"},
      {u"52°60′N 1E", Status::InvalidLatitude, "minutes must be below 60"},
      {u"52 75 10N 1E", Status::InvalidLatitude, "minutes must be below 60"},
      {u"52:39:75N 1E", Status::InvalidLatitude, "seconds must be below 60"},
      {u"90.1 1", Status::InvalidLatitude, "degrees must be 90 or less"},
      {u"52.5N 1E 3", Status::InvalidLongitude, ""},
      {u"52.5N 180:00E", Status::InvalidLongitude, "degrees must be below 180"},
      {u"52.5 -180.5", Status::InvalidLongitude, "degrees must be 180 or less"},
      {u"52.5N 1€", Status::InvalidLongitude, ""},
      {u"8.5e-05N 1E", Status::InvalidLatitude,
       ""},  // an exponent only in a signed decimal, in range, and not after a letter
      {u"52.5N 1e5", Status::InvalidLongitude, "degrees must be 180 or less"},
      {u"9.1e1 1", Status::InvalidLatitude, "degrees must be 90 or less"},
      {u"1e2 1", Status::InvalidLatitude, "degrees must be 90 or less"},
      {u"52.5 1e400", Status::InvalidLongitude, "degrees must be 180 or less"},
      {u"52.5 1e+", Status::InvalidLongitude, ""},
      {u"52.5 1e12345", Status::InvalidLongitude, ""},
  };
  for (const auto& c : cases) {
    double latitude = 7.0;
    double longitude = 7.0;
    Status error{};
    std::string_view detail = "unset";
    EXPECT_FALSE(ParsePositionText(c.text, latitude, longitude, error, detail)) << Narrow(c.text);
    EXPECT_EQ(Narrow(MessageText(error)), Narrow(MessageText(c.error))) << Narrow(c.text);
    EXPECT_EQ(detail, c.detail) << Narrow(c.text);
    EXPECT_EQ(latitude, 7.0);
    EXPECT_EQ(longitude, 7.0);
  }
}

TEST(ParsePositionText, EveryNotationGivesTheSameAngles) {
  const char16_t* const texts[] = {
      u"51:30:02.52N 0:07:28.56W",
      u"51°30′02.52″N 0°07′28.56″W",
      u"51 30 02.52 N 0 07 28.56 W",
      u"N51 30 02.52 W0 07 28.56",
      u"0°07'28.56\"W, 51°30'02.52\"N",
      // The look-alikes pasted from web pages and word processors.
      u"51˚30′02.52”N 0˚07′28.56”W",
      u"51°30'02.52''N 0°07'28.56''W",
      u"51°30’02.52’’N\u00a00°07’28.56’’W",
      u"51\u202F30\u200902.52\u00a0N 0 07 28.56 W",
  };
  for (const char16_t* text : texts) {
    double latitude = 0.0;
    double longitude = 0.0;
    Status error{};
    std::string_view detail;
    ASSERT_TRUE(ParsePositionText(text, latitude, longitude, error, detail)) << Narrow(text);
    EXPECT_EQ(latitude, JoinDegMinSec(51, 30, 2.52)) << Narrow(text);
    EXPECT_EQ(longitude, -JoinDegMinSec(0, 7, 28.56)) << Narrow(text);
  }
  double latitude = 0.0;
  double longitude = 0.0;
  Status error{};
  std::string_view detail;
  ASSERT_TRUE(ParsePositionText(u"52.65798, 1.71604", latitude, longitude, error, detail));
  EXPECT_EQ(latitude, 52.65798);
  EXPECT_EQ(longitude, 1.71604);
}

// Position texts are read without the fields (the commonest ones at once); the answer,
// refusals included, is the form's reading of the fields they fill, to the bit, sign of
// zero and digits beyond a double's precision too.
// Signs written as dashes or the minus sign, exponents as programs print numbers, and
// the longitude first on request read to the very doubles of the plain text.
TEST(ParsePositionText, OtherWritingsOfSignedDecimalsReadAsThePlainOnes) {
  const struct {
    const char16_t* text;
    const char16_t* plain;
    AxisOrder order = AxisOrder::LatitudeFirst;
  } cases[] = {
      {u"51.5007 \u22120.1246", u"51.5007 -0.1246"},
      {u"51.5007,\u20130.1246", u"51.5007,-0.1246"},
      {u"\u201251.5007 \uFF0D0.1246", u"-51.5007 -0.1246"},
      {u"51.5007 -1.246e-1", u"51.5007 -0.1246"},
      {u"5.15007E1, -1.246E-1", u"51.5007, -0.1246"},
      {u"51.5007 -8.557759017149017e-05", u"51.5007 -0.00008557759017149017"},
      {u"51.5007 \u22128.557759017149017e-05", u"51.5007 -0.00008557759017149017"},
      {u"5e1 0e0", u"50 0"},
      {u"-0.1246 51.5007", u"51.5007 -0.1246", AxisOrder::LongitudeFirst},
      {u"-1.246e-1, 51.5007", u"51.5007 -0.1246", AxisOrder::LongitudeFirst},
      {u"51.5007N 0.1246W", u"51.5007 -0.1246", AxisOrder::LongitudeFirst},  // letters decide
      {u"0.1246W 51.5007N", u"51.5007 -0.1246", AxisOrder::LongitudeFirst},
      {u"0 07 28.56 W 51 30 02.52 N", u"51 30 02.52 N 0 07 28.56 W", AxisOrder::LongitudeFirst},
  };
  for (const auto& c : cases) {
    double latitude = 0.0;
    double longitude = 0.0;
    double plainLatitude = 0.0;
    double plainLongitude = 0.0;
    Status error{};
    std::string_view detail;
    ASSERT_TRUE(ParsePositionText(c.text, latitude, longitude, error, detail, c.order))
        << Narrow(c.text);
    ASSERT_TRUE(ParsePositionText(c.plain, plainLatitude, plainLongitude, error, detail))
        << Narrow(c.plain);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(latitude), std::bit_cast<std::uint64_t>(plainLatitude))
        << Narrow(c.text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(longitude), std::bit_cast<std::uint64_t>(plainLongitude))
        << Narrow(c.text);
  }
  // Read column by column too.
  double angle = 0.0;
  Status error{};
  std::string_view detail;
  ASSERT_TRUE(ParseAngleText(u"\u22121.246e-1", Axis::Longitude, angle, error, detail));
  EXPECT_EQ(angle, -0.1246);
  EXPECT_FALSE(ParseAngleText(u"1.246e-1W", Axis::Longitude, angle, error, detail));
  EXPECT_EQ(error, Status::InvalidLongitude);
}

TEST(ParsePositionText, CommonTextsReadAsTheirFieldsRead) {
  const char16_t* const texts[] = {
      u"52.65757 -0.1246",
      u"52.65757,-0.1246",
      u" 52.65757 , -0.1246\t",
      u"-0 -0",
      u"+52.5 +1",
      u"52. .5",
      u"-.5,-180",
      u"90 180",
      u"0.1 0.2",
      u"52.12345678901234567890123 1.9999999999999999999",
      u"90.0000001 1",
      u"52.5 180.0000001",
      u"52.5,,1.5",
      u"52.5 1.5,",
      u"52.5.1 1",
      u"52.5 - 1",
      u"+-52.5 1",
      u"52.5",
      u"52.5 1 2",
      u"52.5\u00a01.5",
      // decimals each with its letter, in either order, any case
      u"52.65757N 0.1246W",
      u"0.1246w, 52.65757s",
      u" 52.5N,1.5E ",
      u"90N 180W",
      u"90.0000001N 1E",
      u"52.5N 1.5N",
      u"52.5E 1.5W",
      u"52.5N 1.5",
      u"-52.5N 1E",
      u"52.5NE 1E",
      u"52.5N1.5E",
      u".N 1E",
      u"52.5Q 1E",
      u"52.5N 1.5W 3",
  };
  for (const char16_t* text : texts) {
    FormFields fields;
    DisplayFormat latitudeFormat{};
    DisplayFormat longitudeFormat{};
    PositionTextToFields(text, fields, latitudeFormat, longitudeFormat);
    double fieldLatitude = 7.0;
    double fieldLongitude = 7.0;
    Status fieldError{};
    const bool fieldsRead = ReadPosition(fields, latitudeFormat, longitudeFormat, fieldLatitude,
                                         fieldLongitude, fieldError);
    double latitude = 7.0;
    double longitude = 7.0;
    Status error{};
    std::string_view detail;
    ASSERT_EQ(ParsePositionText(text, latitude, longitude, error, detail), fieldsRead)
        << Narrow(text);
    if (!fieldsRead) {
      // A missing angle is named so; the form's fields can only say its letter is missing.
      const Status expected =
          fieldError == Status::LongitudeDirection && error == Status::LongitudeMissing
              ? Status::LongitudeMissing
              : fieldError;
      EXPECT_EQ(error, expected) << Narrow(text);
      EXPECT_EQ(latitude, 7.0) << Narrow(text);
      continue;
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(latitude), std::bit_cast<std::uint64_t>(fieldLatitude))
        << Narrow(text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(longitude), std::bit_cast<std::uint64_t>(fieldLongitude))
        << Narrow(text);
  }
}

}  // namespace
}  // namespace gridmere
