// SPDX-License-Identifier: MIT
#include "form/latlong_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace gridmere {
namespace {

using F = DisplayFormat;

TEST(SwitchDisplayFormat, RewritesOnlyTheAxesThatRead) {
  struct Case {
    const char* name;
    F from;
    F to;
    FormFields before;
    FormFields after;
  };
  FormFields latitudeOnly;
  latitudeOnly.latDecimalDegrees = u"52.5";
  latitudeOnly.latHemisphere = u"n";
  latitudeOnly.lonDecimalDegrees = u"abc";
  latitudeOnly.lonHemisphere = u"w";
  FormFields latitudeOnlyAfter = latitudeOnly;
  latitudeOnlyAfter.latDegrees = u"52";
  latitudeOnlyAfter.latMinutes = u"30";
  latitudeOnlyAfter.latSeconds = u"0.000";
  latitudeOnlyAfter.latDecimalMinutes = u"30.0000000";
  latitudeOnlyAfter.latDecimalDegrees = u"52.5000000000";
  latitudeOnlyAfter.latHemisphere = u"N";
  latitudeOnlyAfter.lonHemisphere = u"W";  // upper-cased by the read even when it fails

  FormFields longitudeOnly;
  longitudeOnly.latDegrees = u"95";
  longitudeOnly.lonDegrees = u"1";
  longitudeOnly.lonMinutes = u"5";
  longitudeOnly.lonSeconds = u"7.5";
  longitudeOnly.lonHemisphere = u"e";
  FormFields longitudeOnlyAfter = longitudeOnly;
  longitudeOnlyAfter.lonDegrees = u"001";
  longitudeOnlyAfter.lonMinutes = u"05";
  longitudeOnlyAfter.lonSeconds = u"7.500";
  longitudeOnlyAfter.lonDecimalMinutes = u"5.1250000";
  longitudeOnlyAfter.lonDecimalDegrees = u"1.0854166667";
  longitudeOnlyAfter.lonHemisphere = u"E";

  FormFields sameFormat;
  sameFormat.latDegrees = u"5";
  sameFormat.latDecimalMinutes = u"7.25";
  sameFormat.latHemisphere = u"s";
  FormFields sameFormatAfter = sameFormat;
  sameFormatAfter.latDegrees = u"05";
  sameFormatAfter.latMinutes = u"07";
  sameFormatAfter.latSeconds = u"15.000";
  sameFormatAfter.latDecimalMinutes = u"7.2500000";
  sameFormatAfter.latDecimalDegrees = u"5.1208333333";
  sameFormatAfter.latHemisphere = u"S";

  const Case cases[] = {
      {"empty form", F::FormatDegMinSec, F::FormatDecimal, FormFields{}, FormFields{}},
      {"latitude reads, longitude does not", F::FormatDecimal, F::FormatDegMin, latitudeOnly,
       latitudeOnlyAfter},
      {"longitude reads, latitude does not", F::FormatDegMinSec, F::FormatDecimal, longitudeOnly,
       longitudeOnlyAfter},
      {"same format normalises", F::FormatDegMin, F::FormatDegMin, sameFormat, sameFormatAfter},
  };
  for (const Case& c : cases) {
    FormFields fields = c.before;
    F format = c.from;
    SwitchDisplayFormat(fields, format, c.to);
    EXPECT_EQ(format, c.to) << c.name;
    EXPECT_EQ(fields, c.after) << c.name;
  }
}

// An axis that does not read must not leave an earlier position in the fields that
// only the new format reads, while everything typed stays for the way back.
// An axis that does not read leaves the new format's own texts empty, whichever texts
// it holds, so that none shows an earlier position as if typed; the texts of the format
// switched from stay as they were.
TEST(SwitchDisplayFormat, EmptiesTheNewFormatsOwnTextsOfAnAxisThatDoesNotRead) {
  FormFields converted;  // every latitude format filled by an earlier conversion
  ShowLatitude(converted, 52.6579766021);

  struct Case {
    const char* name;
    F from;
    F to;
    FormFields before;
    FormFields after;
  };
  FormFields halfTyped = converted;
  halfTyped.latDegrees = u"51";
  halfTyped.latMinutes = u"30";
  halfTyped.latSeconds = u"";
  FormFields halfTypedToDecimal = halfTyped;
  halfTypedToDecimal.latDecimalDegrees = u"";
  FormFields halfTypedToDegMin = halfTyped;
  halfTypedToDegMin.latDecimalMinutes = u"";  // the degrees are shared and stay

  FormFields backFromDecimal = halfTypedToDecimal;  // nothing of dd.dd to read back from
  backFromDecimal.latDegrees = u"";
  backFromDecimal.latMinutes = u"";
  FormFields backFromDegMin = halfTypedToDegMin;
  backFromDegMin.latMinutes = u"";  // the shared degrees stay

  // Only the degrees, which both formats read, hold text, the minutes cleared: the
  // seconds of the earlier answer go too.
  FormFields degreesOnly = converted;
  degreesOnly.latDegrees = u"53";
  degreesOnly.latDecimalMinutes = u"";
  FormFields degreesOnlyAfter = degreesOnly;
  degreesOnlyAfter.latMinutes = u"";
  degreesOnlyAfter.latSeconds = u"";

  FormFields lettersOnly;
  lettersOnly.latHemisphere = u"N";
  lettersOnly.latDecimalDegrees = u"12.5";
  FormFields lettersOnlyAfter = lettersOnly;
  lettersOnlyAfter.latDecimalDegrees = u"";

  const Case cases[] = {
      {"to decimal", F::FormatDegMinSec, F::FormatDecimal, halfTyped, halfTypedToDecimal},
      {"to degrees and minutes", F::FormatDegMinSec, F::FormatDegMin, halfTyped, halfTypedToDegMin},
      {"back from decimal", F::FormatDecimal, F::FormatDegMinSec, halfTypedToDecimal,
       backFromDecimal},
      {"back from degrees and minutes", F::FormatDegMin, F::FormatDegMinSec, halfTypedToDegMin,
       backFromDegMin},
      {"shared degrees only", F::FormatDegMin, F::FormatDegMinSec, degreesOnly, degreesOnlyAfter},
      {"nothing typed but the letter", F::FormatDegMinSec, F::FormatDecimal, lettersOnly,
       lettersOnlyAfter},
  };
  for (const Case& c : cases) {
    FormFields fields = c.before;
    F format = c.from;
    SwitchDisplayFormat(fields, format, c.to);
    EXPECT_EQ(format, c.to) << c.name;
    EXPECT_EQ(fields, c.after) << c.name;
  }
}

}  // namespace
}  // namespace gridmere
