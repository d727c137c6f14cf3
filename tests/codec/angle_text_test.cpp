// SPDX-License-Identifier: MIT
#include "codec/angle_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gridmere {
namespace {

using F = DisplayFormat;

// The six texts of one axis, owned, so that cases can be written as literals.
struct Texts {
  std::u16string degrees, minutes, seconds, decimalMinutes, decimalDegrees, hemisphere;

  AngleTexts View() {
    return AngleTexts{degrees, minutes, seconds, decimalMinutes, decimalDegrees, hemisphere};
  }
};

std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

struct ParseCase {
  Axis axis;
  F format;
  Texts texts;
  bool valid;
  double angle;
};

TEST(ParseAngle, FormatsRangesAndSigns) {
  const Axis lat = Axis::Latitude;
  const Axis lon = Axis::Longitude;
  const ParseCase cases[] = {
      // decimal degrees: both ends included, sign from the letter
      {lat, F::FormatDecimal, {u"", u"", u"", u"", u"90", u"N"}, true, 90.0},
      {lon, F::FormatDecimal, {u"", u"", u"", u"", u"180", u"E"}, true, 180.0},
      {lat, F::FormatDecimal, {u"", u"", u"", u"", u"0", u"N"}, true, 0.0},
      {lat, F::FormatDecimal, {u"", u"", u"", u"", u"90.0000001", u"N"}, false, 0},
      {lat, F::FormatDecimal, {u"", u"", u"", u"", u"-1", u"N"}, false, 0},
      {lat, F::FormatDecimal, {u"", u"", u"", u"", u"", u"N"}, false, 0},
      {lat, F::FormatDecimal, {u"", u"", u"", u"", u"nan", u"N"}, false, 0},
      {lat, F::FormatDecimal, {u"", u"", u"", u"", u"52.5", u"s"}, true, -52.5},
      {lon, F::FormatDecimal, {u"", u"", u"", u"", u"1.5", u"w"}, true, -1.5},
      {lon, F::FormatDecimal, {u"", u"", u"", u"", u"1.5", u"X"}, true, 1.5},
      {lon, F::FormatDecimal, {u"", u"", u"", u"", u"1.5", u""}, true, 1.5},
      {lon, F::FormatDecimal, {u"", u"", u"", u"", u"1.5", u"WW"}, true, 1.5},
      // other formats' texts are ignored, even when they would fail
      {lat, F::FormatDecimal, {u"zz", u"99", u"x", u"x", u"10", u"N"}, true, 10.0},
      // degrees and decimal minutes
      {lat, F::FormatDegMin, {u"52", u"", u"", u"30", u"", u"N"}, true, 52.5},
      {lat,
       F::FormatDegMin,
       {u"89", u"", u"", u"59.9999999", u"", u"N"},
       true,
       59.9999999 * 0.016666666666666666 + 89},
      {lat, F::FormatDegMin, {u"90", u"", u"", u"0", u"", u"N"}, false, 0},
      {lon, F::FormatDegMin, {u"180", u"", u"", u"0", u"", u"E"}, false, 0},
      {lon, F::FormatDegMin, {u"179", u"", u"", u"0", u"", u"E"}, true, 179.0},
      {lat, F::FormatDegMin, {u"52", u"", u"", u"60", u"", u"N"}, false, 0},
      {lat, F::FormatDegMin, {u"52", u"", u"", u"", u"", u"N"}, false, 0},
      {lat, F::FormatDegMin, {u"-1", u"", u"", u"0", u"", u"N"}, false, 0},
      // degrees, minutes and seconds
      {lat,
       F::FormatDegMinSec,
       {u"52", u"39", u"27.2531", u"", u"", u"N"},
       true,
       (39 * 0.016666666666666666 + 27.2531 * 0.0002777777777777778) + 52},
      {lat, F::FormatDegMinSec, {u"52", u"60", u"0", u"", u"", u"N"}, false, 0},
      {lat, F::FormatDegMinSec, {u"52", u"59", u"60", u"", u"", u"N"}, false, 0},
      {lat,
       F::FormatDegMinSec,
       {u"52", u"59", u"59.999", u"", u"", u"N"},
       true,
       (59 * 0.016666666666666666 + 59.999 * 0.0002777777777777778) + 52},
      {lat, F::FormatDegMinSec, {u"52", u"", u"0", u"", u"", u"N"}, false, 0},
      {lat, F::FormatDegMinSec, {u"52", u"0", u"", u"", u"", u"N"}, false, 0},
      {lat, F::FormatDegMinSec, {u"4294967301", u"0", u"0", u"", u"", u"N"}, false, 0},
      {lon,
       F::FormatDegMinSec,
       {u"179", u"59", u"59.9", u"", u"", u"W"},
       true,
       -((59 * 0.016666666666666666 + 59.9 * 0.0002777777777777778) + 179)},
  };
  for (const ParseCase& c : cases) {
    Texts texts = c.texts;
    double angle = -999.0;
    const bool valid = ParseAngle(c.axis, texts.View(), c.format, angle);
    EXPECT_EQ(valid, c.valid) << Narrow(c.texts.degrees) << "|" << Narrow(c.texts.decimalDegrees)
                              << "|" << Narrow(c.texts.decimalMinutes);
    if (c.valid) {
      EXPECT_EQ(angle, c.angle) << Narrow(c.texts.decimalDegrees);
    }
  }
}

// A number text reads only when all of it, white space around it aside, is a plain
// decimal number: the scan alone would take a shorter or another number from these.
TEST(ParseAngle, ReadsOnlyPlainDecimalNumbers) {
  struct Case {
    F format;
    Texts texts;
    bool valid;
    double angle;
  } const cases[] = {
      {F::FormatDecimal, {u"", u"", u"", u"", u"51,5007", u"N"}, false, 0},
      {F::FormatDecimal, {u"", u"", u"", u"", u"2.52abc", u"N"}, false, 0},
      {F::FormatDecimal, {u"", u"", u"", u"", u"2.5.2", u"N"}, false, 0},
      {F::FormatDecimal, {u"", u"", u"", u"", u"0x10", u"N"}, false, 0},
      {F::FormatDecimal, {u"", u"", u"", u"", u"1e1", u"N"}, false, 0},
      {F::FormatDecimal, {u"", u"", u"", u"", u"+5", u"N"}, false, 0},
      {F::FormatDecimal, {u"", u"", u"", u"", u".", u"N"}, false, 0},
      {F::FormatDecimal, {u"", u"", u"", u"", u"5 5", u"N"}, false, 0},
      {F::FormatDecimal, {u"", u"", u"", u"", u"\uFF15", u"N"}, false, 0},  // fullwidth 5
      {F::FormatDecimal, {u"", u"", u"", u"", u"   ", u"N"}, false, 0},
      {F::FormatDecimal, {u"", u"", u"", u"", u" \t51.5007  ", u"N"}, true, 51.5007},
      {F::FormatDecimal, {u"", u"", u"", u"", u".5", u"N"}, true, 0.5},
      {F::FormatDecimal, {u"", u"", u"", u"", u"5.", u"N"}, true, 5.0},
      {F::FormatDegMin, {u"52.5", u"", u"", u"30", u"", u"N"}, false, 0},
      {F::FormatDegMin, {u"52", u"", u"", u"30,5", u"", u"N"}, false, 0},
      {F::FormatDegMin, {u" 52 ", u"", u"", u" 30 ", u"", u"N"}, true, 52.5},
      {F::FormatDegMinSec, {u"52", u"30x", u"0", u"", u"", u"N"}, false, 0},
      {F::FormatDegMinSec, {u"52", u"30", u"1e1", u"", u"", u"N"}, false, 0},
      {F::FormatDegMinSec, {u"52", u"30", u"10.5s", u"", u"", u"N"}, false, 0},
      {F::FormatDegMinSec,
       {u"52", u"30", u"10.5 ", u"", u"", u"N"},
       true,
       (30 * 0.016666666666666666 + 10.5 * 0.0002777777777777778) + 52},
  };
  for (const Case& c : cases) {
    Texts texts = c.texts;
    double angle = -999.0;
    EXPECT_EQ(ParseAngle(Axis::Latitude, texts.View(), c.format, angle), c.valid)
        << Narrow(c.texts.degrees) << "|" << Narrow(c.texts.minutes) << "|"
        << Narrow(c.texts.seconds) << "|" << Narrow(c.texts.decimalMinutes) << "|"
        << Narrow(c.texts.decimalDegrees);
    if (c.valid) {
      EXPECT_EQ(angle, c.angle) << Narrow(c.texts.decimalDegrees);
    }
  }
}

TEST(ParseAngle, ChangesOnlyTheHemisphereCase) {
  Texts texts{u"x", u"y", u"z", u"q", u"r", u"s"};
  double angle = 0.0;
  EXPECT_FALSE(ParseAngle(Axis::Latitude, texts.View(), F::FormatDecimal, angle));
  EXPECT_EQ(texts.hemisphere, u"S");
  EXPECT_EQ(texts.degrees, u"x");
  EXPECT_EQ(texts.decimalDegrees, u"r");
}

TEST(SplitJoin, UseTheReciprocalConstants) {
  const DegMinSec dms = SplitDegMinSec(-52.5);
  EXPECT_EQ(dms.degrees, 52);
  EXPECT_EQ(dms.minutes, 30);
  EXPECT_EQ(dms.seconds, ((52.5 - 52) - 30 * 0.016666666666666666) * 3600.0);
  const DegMin dm = SplitDegMin(1.75);
  EXPECT_EQ(dm.degrees, 1);
  EXPECT_EQ(dm.minutes, 45.0);
  EXPECT_EQ(JoinDegMin(1, 45.0), 45.0 * 0.016666666666666666 + 1);
  EXPECT_EQ(JoinDegMinSec(52, 39, 27.2531),
            (39 * 0.016666666666666666 + 27.2531 * 0.0002777777777777778) + 52);
  // Non-finite and huge values split to defined numbers.
  EXPECT_EQ(SplitDegMin(std::nan("")).degrees, 0);
  EXPECT_EQ(SplitDegMinSec(1e300).degrees, 0);
}

struct ShowCase {
  Axis axis;
  double angle;
  Texts expected;
};

TEST(ShowAngle, WritesEveryFormat) {
  const Axis lat = Axis::Latitude;
  const Axis lon = Axis::Longitude;
  const ShowCase cases[] = {
      {lat, 52.5, {u"52", u"30", u"0.000", u"30.0000000", u"52.5000000000", u"N"}},
      {lat, -5.25, {u"05", u"15", u"0.000", u"15.0000000", u"5.2500000000", u"S"}},
      {lon, -1.75, {u"001", u"45", u"0.000", u"45.0000000", u"1.7500000000", u"W"}},
      {lon, 0.0, {u"000", u"00", u"0.000", u"0.0000000", u"0.0000000000", u"E"}},
      {lon, -0.0, {u"000", u"00", u"0.000", u"0.0000000", u"0.0000000000", u"E"}},
      {lat, 0.0, {u"00", u"00", u"0.000", u"0.0000000", u"0.0000000000", u"N"}},
      // 51.3 splits to 51 deg 17 min 59.99999999999 s: carried to 18 minutes
      {lat, 51.3, {u"51", u"18", u"0.000", u"18.0000000", u"51.3000000000", u"N"}},
      // 51.99999999 ends in 59 min 59.99996 s: carried to the next degree in both formats
      {lat, 51.99999999, {u"52", u"00", u"0.000", u"0.0000000", u"51.9999999900", u"N"}},
      {lon, 1.9999999999, {u"002", u"00", u"0.000", u"0.0000000", u"1.9999999999", u"E"}},
      // the next degree would be 90 / 180, refused by those formats: stay just below
      {lat, 89.99999999, {u"89", u"59", u"59.999", u"59.9999999", u"89.9999999900", u"N"}},
      {lat, -90.0, {u"89", u"59", u"59.999", u"59.9999999", u"90.0000000000", u"S"}},
      {lon, 180.0, {u"179", u"59", u"59.999", u"59.9999999", u"180.0000000000", u"E"}},
  };
  for (const ShowCase& c : cases) {
    Texts texts{u"?", u"?", u"?", u"?", u"?", u"?"};
    ShowAngle(c.axis, texts.View(), c.angle);
    EXPECT_EQ(Narrow(texts.degrees), Narrow(c.expected.degrees)) << c.angle;
    EXPECT_EQ(Narrow(texts.minutes), Narrow(c.expected.minutes)) << c.angle;
    EXPECT_EQ(Narrow(texts.seconds), Narrow(c.expected.seconds)) << c.angle;
    EXPECT_EQ(Narrow(texts.decimalMinutes), Narrow(c.expected.decimalMinutes)) << c.angle;
    EXPECT_EQ(Narrow(texts.decimalDegrees), Narrow(c.expected.decimalDegrees)) << c.angle;
    EXPECT_EQ(Narrow(texts.hemisphere), Narrow(c.expected.hemisphere)) << c.angle;
  }
}

// Writing one format gives that format's texts of the full write, the carries at
// sixty (decided by the texts of the other format too) and the stop below 90/180
// included, and leaves the other texts alone.
TEST(ShowAngle, OneFormatWritesItsTextsOfTheFullWrite) {
  std::vector<double> angles = {0.0,         -0.0,         51.3,
                                51.99999999, 1.9999999999, 89.99999999,
                                -90.0,       180.0,        52.0 + 59.9999999 / 60.0};
  for (int i = -18000; i <= 18000; ++i) {
    for (const double offset : {0.0, -1e-9, -3e-8, 1e-11}) {
      angles.push_back(i * 0.01 + offset);
    }
  }
  for (const Axis axis : {Axis::Latitude, Axis::Longitude}) {
    const double limit = axis == Axis::Latitude ? 90.0 : 180.0;
    for (const double raw : angles) {
      const double angle = std::fmin(std::fmax(raw, -limit), limit);
      Texts all;
      ShowAngle(axis, all.View(), angle);
      for (const F format : {F::FormatDegMinSec, F::FormatDegMin, F::FormatDecimal}) {
        Texts one{u"?", u"?", u"?", u"?", u"?", u"?"};
        ShowAngle(axis, one.View(), angle, format);
        const bool dms = format == F::FormatDegMinSec;
        const bool dm = format == F::FormatDegMin;
        const bool dec = format == F::FormatDecimal;
        const auto expect = [](bool shown, const std::u16string& full) {
          return Narrow(shown ? full : u"?");
        };
        const auto where = [&] {
          return std::to_string(angle) + " " + std::to_string(static_cast<int>(format));
        };
        ASSERT_EQ(Narrow(one.degrees), expect(dms || dm, all.degrees)) << where();
        ASSERT_EQ(Narrow(one.minutes), expect(dms, all.minutes)) << where();
        ASSERT_EQ(Narrow(one.seconds), expect(dms, all.seconds)) << where();
        ASSERT_EQ(Narrow(one.decimalMinutes), expect(dm, all.decimalMinutes)) << where();
        ASSERT_EQ(Narrow(one.decimalDegrees), expect(dec, all.decimalDegrees)) << where();
        ASSERT_EQ(Narrow(one.hemisphere), Narrow(all.hemisphere)) << where();
      }
    }
  }
}

// Whatever is written reads back in each format, to the precision printed there.
TEST(ShowAngle, EveryWrittenTextReadsBack) {
  struct Precision {
    F format;
    double degrees;  // half a unit of the last printed digit, in degrees
  };
  const Precision formats[] = {{F::FormatDegMinSec, 0.0005 / 3600.0 + 1e-12},
                               {F::FormatDegMin, 0.00000005 / 60.0 + 1e-12},
                               {F::FormatDecimal, 0.00000000005 + 1e-12}};
  for (const Axis axis : {Axis::Latitude, Axis::Longitude}) {
    const double limit = axis == Axis::Latitude ? 90.0 : 180.0;
    for (int i = -1800; i <= 1800; ++i) {
      // one-decimal values (the common sixty-boundary case) and offsets just below
      for (const double base : {i * 0.1, i * 0.1 - 1e-9, i * 0.01 + 1e-11}) {
        const double angle = std::fmin(std::fmax(base * limit / 180.0, -limit), limit);
        Texts texts;
        ShowAngle(axis, texts.View(), angle);
        for (const Precision& p : formats) {
          Texts copy = texts;
          double back = 0.0;
          ASSERT_TRUE(ParseAngle(axis, copy.View(), p.format, back))
              << angle << " " << static_cast<int>(p.format) << " " << Narrow(texts.degrees) << ":"
              << Narrow(texts.minutes) << ":" << Narrow(texts.seconds);
          // Next to 90/180 the whole-degree formats stay just below the limit; a
          // degree carried by the seconds is shared by the decimal minutes.
          double slack = std::fabs(angle) > limit - 0.001 ? 0.001 : 0.0;
          if (p.format == F::FormatDegMin && texts.decimalMinutes == u"0.0000000") {
            slack = 0.0005 / 3600.0;
          }
          EXPECT_NEAR(back, angle, p.degrees + slack) << angle << " " << static_cast<int>(p.format);
        }
      }
    }
  }
}

}  // namespace
}  // namespace gridmere
