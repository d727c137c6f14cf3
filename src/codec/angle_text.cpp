// SPDX-License-Identifier: MIT
#include "codec/angle_text.h"

#include <cmath>
#include <string_view>

#include "codec/number_print.h"
#include "codec/number_scan.h"
#include "codec/text_case.h"

namespace gridmere {

namespace {

constexpr double kOneSixtieth = 0.016666666666666666;             // 1/60, nearest double
constexpr double kOneThirtySixHundredth = 0.0002777777777777778;  // 1/3600, nearest double

struct AxisRules {
  long long degreeLimit;     // whole degrees must be below this
  double decimalLimit;       // decimal degrees up to and including this
  int degreeWidth;           // zero-filled width of the whole degrees
  const char16_t* negative;  // hemisphere of a negative angle
  const char16_t* positive;  // hemisphere of zero and positive angles
};

const AxisRules& RulesFor(Axis axis) {
  static const AxisRules latitude{90, 90.0, 2, u"S", u"N"};
  static const AxisRules longitude{180, 180.0, 3, u"W", u"E"};
  return axis == Axis::Latitude ? latitude : longitude;
}

// Conversion toward zero that stays defined for every double: the angles handed to
// the split are within +-180, but a non-finite or huge value must not be undefined
// behaviour.
int TruncateToInt(double value) {
  if (!(std::fabs(value) < 2147483647.0)) {
    return 0;
  }
  return static_cast<int>(value);
}

// True when text, white space around it aside, is a plain decimal number: digits,
// with at most one '.' where decimals are allowed. The scan alone would read "51,5"
// as 51, "0x10" as 16 and "1e1" as 10; such texts must fail, not give another angle.
bool IsPlainNumber(std::u16string_view text, bool decimals) {
  constexpr std::u16string_view kSpace = u" \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::u16string_view::npos) {
    return false;
  }
  return IsBareNumber(text.substr(first, text.find_last_not_of(kSpace) - first + 1), decimals);
}

bool ReadWholeNumber(std::u16string_view text, long long& value) {
  return IsPlainNumber(text, false) && ScanWholeNumber(text, value);
}

bool ReadDecimal(std::u16string_view text, double& value) {
  return IsPlainNumber(text, true) && ScanReal(text, value);
}

bool InDecimalRange(const AxisRules& rules, double degrees) {
  return degrees <= rules.decimalLimit && degrees >= 0.0;
}

}  // namespace

std::u16string_view NegativeHemisphere(Axis axis) { return RulesFor(axis).negative; }

std::u16string_view PositiveHemisphere(Axis axis) { return RulesFor(axis).positive; }

DegMinSec SplitDegMinSec(double x) {
  const double a = std::fabs(x);
  const int d = TruncateToInt(a);
  const int m = TruncateToInt((a - d) * 60.0);
  const double s = ((a - d) - m * kOneSixtieth) * 3600.0;
  return DegMinSec{d, m, s};
}

DegMin SplitDegMin(double x) {
  const double a = std::fabs(x);
  const int d = TruncateToInt(a);
  return DegMin{d, (a - d) * 60.0};
}

double JoinDegMinSec(int degrees, int minutes, double seconds) {
  return (minutes * kOneSixtieth + seconds * kOneThirtySixHundredth) + degrees;
}

double JoinDegMin(int degrees, double minutes) { return minutes * kOneSixtieth + degrees; }

namespace {

// The checks of each number text, in the order of its notation's fields.
bool DegreesRead(const AxisRules& rules, std::u16string_view text, long long& degrees) {
  return ReadWholeNumber(text, degrees) && degrees < rules.degreeLimit && degrees >= 0;
}

bool WholeMinutesRead(std::u16string_view text, long long& minutes) {
  return ReadWholeNumber(text, minutes) && minutes < 60 && minutes >= 0;
}

// Decimal minutes or seconds: below sixty.
bool BelowSixtyRead(std::u16string_view text, double& value) {
  return ReadDecimal(text, value) && value < 60.0 && value >= 0.0;
}

bool DecimalDegreesRead(const AxisRules& rules, std::u16string_view text, double& degrees) {
  return ReadDecimal(text, degrees) && InDecimalRange(rules, degrees);
}

}  // namespace

bool ParseAngle(Axis axis, const AngleViews& texts, DisplayFormat format, bool negative,
                double& angle) {
  const AxisRules& rules = RulesFor(axis);
  // Only the texts of format are read; the others play no part, whatever they hold.
  bool valid = false;
  double value = 0.0;
  long long d = 0;
  switch (format) {
    case DisplayFormat::FormatDecimal:
      valid = DecimalDegreesRead(rules, texts.decimalDegrees, value);
      break;
    case DisplayFormat::FormatDegMin: {
      double dm = 0.0;
      valid = DegreesRead(rules, texts.wholeDegrees, d) && BelowSixtyRead(texts.decimalMinutes, dm);
      if (valid) {
        value = JoinDegMin(static_cast<int>(d), dm);
      }
      break;
    }
    case DisplayFormat::FormatDegMinSec: {
      long long m = 0;
      double s = 0.0;
      valid = DegreesRead(rules, texts.wholeDegrees, d) &&
              WholeMinutesRead(texts.wholeMinutes, m) && BelowSixtyRead(texts.seconds, s);
      if (valid) {
        value = JoinDegMinSec(static_cast<int>(d), static_cast<int>(m), s);
      }
      break;
    }
  }
  if (!valid) {
    return false;
  }
  // The range tests above act on the magnitude; the sign comes last.
  angle = negative ? -value : value;
  return true;
}

int FirstFaultyPart(Axis axis, const AngleViews& texts, DisplayFormat format) {
  const AxisRules& rules = RulesFor(axis);
  long long whole = 0;
  double decimal = 0.0;
  switch (format) {
    case DisplayFormat::FormatDecimal:
      return DecimalDegreesRead(rules, texts.decimalDegrees, decimal) ? -1 : 0;
    case DisplayFormat::FormatDegMin:
      return !DegreesRead(rules, texts.wholeDegrees, whole)   ? 0
             : !BelowSixtyRead(texts.decimalMinutes, decimal) ? 1
                                                              : -1;
    case DisplayFormat::FormatDegMinSec:
      break;
  }
  return !DegreesRead(rules, texts.wholeDegrees, whole) ? 0
         : !WholeMinutesRead(texts.wholeMinutes, whole) ? 1
         : !BelowSixtyRead(texts.seconds, decimal)      ? 2
                                                        : -1;
}

namespace {

// The kind of number a part of an angle is, for what its fault is called.
enum class PartKind { WholeDegrees, WholeMinutes, Seconds, DecimalMinutes, DecimalDegrees };

std::string_view DecimalDegreesRangeFault(const AxisRules& rules) {
  return rules.degreeLimit == 90 ? "degrees must be 90 or less" : "degrees must be 180 or less";
}

std::string_view PartFault(const AxisRules& rules, PartKind kind, std::u16string_view text) {
  // An empty text is a number that is not there, or that the text did not hold in a
  // way that reads at all: there is no more to say than the axis's message.
  if (text.find_first_not_of(u" \t\n\v\f\r") == std::u16string_view::npos) {
    return {};
  }
  switch (kind) {
    case PartKind::WholeDegrees:
      if (!IsPlainNumber(text, false)) return "degrees must be a whole number";
      return rules.degreeLimit == 90 ? "degrees must be below 90" : "degrees must be below 180";
    case PartKind::WholeMinutes:
      if (!IsPlainNumber(text, false)) return "minutes must be a whole number";
      return "minutes must be below 60";
    case PartKind::Seconds:
      if (!IsPlainNumber(text, true)) return "seconds must be a number";
      return "seconds must be below 60";
    case PartKind::DecimalMinutes:
      if (!IsPlainNumber(text, true)) return "minutes must be a number";
      return "minutes must be below 60";
    case PartKind::DecimalDegrees:
      break;
  }
  if (!IsPlainNumber(text, true)) return "degrees must be a number";
  return DecimalDegreesRangeFault(rules);
}

}  // namespace

std::string_view AngleFault(Axis axis, const AngleViews& texts, DisplayFormat format) {
  const int part = FirstFaultyPart(axis, texts, format);
  if (part < 0) {
    return {};
  }
  const AxisRules& rules = RulesFor(axis);
  switch (format) {
    case DisplayFormat::FormatDecimal:
      return PartFault(rules, PartKind::DecimalDegrees, texts.decimalDegrees);
    case DisplayFormat::FormatDegMin:
      return part == 0 ? PartFault(rules, PartKind::WholeDegrees, texts.wholeDegrees)
                       : PartFault(rules, PartKind::DecimalMinutes, texts.decimalMinutes);
    case DisplayFormat::FormatDegMinSec:
      break;
  }
  return part == 0   ? PartFault(rules, PartKind::WholeDegrees, texts.wholeDegrees)
         : part == 1 ? PartFault(rules, PartKind::WholeMinutes, texts.wholeMinutes)
                     : PartFault(rules, PartKind::Seconds, texts.seconds);
}

std::string_view DecimalDegreesFault(Axis axis, std::u16string_view digits) {
  double value = 0.0;
  if (!(ScanDecimal(digits, value) || ScanExponentNumber(digits, value))) {
    return "degrees must be a number";
  }
  return DecimalDegreesRangeFault(RulesFor(axis));
}

bool ParseAngle(Axis axis, AngleTexts texts, DisplayFormat format, double& angle) {
  UpperCaseInPlace(texts.hemisphere);
  return ParseAngle(axis, AngleViews::Of(texts), format,
                    texts.hemisphere == RulesFor(axis).negative, angle);
}

bool ParseSignedDecimalDegrees(Axis axis, std::u16string_view digits, bool negative,
                               double& angle) {
  double value = 0.0;
  if (!((ScanDecimal(digits, value) || ScanExponentNumber(digits, value)) &&
        InDecimalRange(RulesFor(axis), value))) {
    return false;
  }
  angle = negative ? -value : value;
  return true;
}

namespace {

// A fixed-point text: whole, then with decimals a point and that many digit.
std::u16string FixedText(std::u16string_view whole, int decimals, char16_t digit) {
  std::u16string text(whole);
  if (decimals > 0) {
    text.push_back(u'.');
    text.append(static_cast<std::size_t>(decimals), digit);
  }
  return text;
}

// True when text is sixty with decimals zeros: "60.000" for three.
bool IsSixty(std::u16string_view text, int decimals) {
  if (!text.starts_with(u"60")) {
    return false;
  }
  text.remove_prefix(2);
  if (decimals == 0) {
    return text.empty();
  }
  return text.size() == static_cast<std::size_t>(decimals) + 1 && text.front() == u'.' &&
         text.find_first_not_of(u'0', 1) == std::u16string_view::npos;
}

// True when value printed with "%.<decimals>f" is sixty. Only a value just below sixty
// can print so: the rest is decided without printing it.
bool PrintsAsSixty(double value, int decimals) {
  if (!(value >= 59.5)) {
    return false;
  }
  std::u16string text;
  FormatFixed(value, decimals, text);
  return IsSixty(text, decimals);
}

// Which texts of an axis a write sets; the hemisphere is always set.
struct ShownTexts {
  bool degMinSec;  // whole degrees, whole minutes, seconds
  bool degMin;     // whole degrees, decimal minutes
  bool decimal;    // decimal degrees
};

void ShowTexts(Axis axis, const AngleTexts& texts, double angle, ShownTexts shown,
               PartDecimals decimals) {
  const AxisRules& rules = RulesFor(axis);
  if (shown.degMinSec || shown.degMin) {
    const DegMinSec dms = SplitDegMinSec(angle);
    const DegMin dmin = SplitDegMin(angle);

    long long degrees = dms.degrees;
    long long minutes = dms.minutes;
    std::u16string& seconds = texts.seconds;
    std::u16string& decimalMinutes = texts.decimalMinutes;
    // A text that is not written still decides the carries below, as if it were.
    bool secondsSixty = false;
    if (shown.degMinSec) {
      FormatFixed(dms.seconds, decimals.seconds, seconds);
      // The seconds remainder can come out a rounding error below zero when the angle
      // lies on a whole minute; the texts carry no sign.
      if (!seconds.empty() && seconds.front() == u'-') {
        seconds.erase(0, 1);
      }
      secondsSixty = IsSixty(seconds, decimals.seconds);
    } else {
      secondsSixty = PrintsAsSixty(dms.seconds, decimals.seconds);
    }
    bool minutesSixty = false;
    if (shown.degMin) {
      FormatFixed(dmin.minutes, decimals.minutes, decimalMinutes);
      minutesSixty = IsSixty(decimalMinutes, decimals.minutes);
    } else {
      minutesSixty = PrintsAsSixty(dmin.minutes, decimals.minutes);
    }
    // A remainder printed as sixty would not read back: carry it into the minutes,
    // and a full sixty minutes into the degrees, shared by both formats.
    if (secondsSixty) {
      ++minutes;
    }
    const bool degreeCarry = minutes == 60 || minutesSixty;
    if (degreeCarry) {
      ++degrees;
      minutes = 0;
    }
    // Whole degrees of 90 or 180 are refused by these formats; stay just below.
    const bool clamped = degrees >= rules.degreeLimit;
    if (clamped) {
      degrees = rules.degreeLimit - 1;
      minutes = 59;
    }
    if (shown.degMinSec) {
      if (clamped) {
        seconds = FixedText(u"59", decimals.seconds, u'9');
      } else if (secondsSixty || degreeCarry) {
        seconds = FixedText(u"0", decimals.seconds, u'0');
      }
      FormatZeroPadded(minutes, 2, texts.wholeMinutes);
    }
    if (shown.degMin) {
      if (clamped) {
        decimalMinutes = FixedText(u"59", decimals.minutes, u'9');
      } else if (degreeCarry) {
        decimalMinutes = FixedText(u"0", decimals.minutes, u'0');
      }
    }
    FormatZeroPadded(degrees, rules.degreeWidth, texts.wholeDegrees);
  }
  if (shown.decimal) {
    FormatFixed(std::fabs(angle), decimals.degrees, texts.decimalDegrees);
  }
  texts.hemisphere = angle < 0.0 ? rules.negative : rules.positive;
}

}  // namespace

void ShowAngle(Axis axis, const AngleTexts& texts, double angle) {
  ShowTexts(axis, texts, angle, ShownTexts{true, true, true}, PartDecimals{});
}

void ShowAngle(Axis axis, const AngleTexts& texts, double angle, DisplayFormat format,
               PartDecimals decimals) {
  ShowTexts(
      axis, texts, angle,
      ShownTexts{format == DisplayFormat::FormatDegMinSec, format == DisplayFormat::FormatDegMin,
                 format == DisplayFormat::FormatDecimal},
      decimals);
}

namespace {

// Appends a seconds or decimal-minutes text with at least two digits before its
// point, as the whole minutes have: "4.522" as "04.522".
void AppendTwoDigitPart(std::u16string_view text, std::u16string& out) {
  const std::size_t point = text.find(u'.');
  if ((point == std::u16string_view::npos ? text.size() : point) < 2) {
    out += u'0';
  }
  out += text;
}

}  // namespace

void AppendAngleText(const AngleViews& texts, DisplayFormat format, std::u16string& out) {
  switch (format) {
    case DisplayFormat::FormatDegMinSec:
      out += texts.wholeDegrees;
      out += u':';
      out += texts.wholeMinutes;
      out += u':';
      AppendTwoDigitPart(texts.seconds, out);
      break;
    case DisplayFormat::FormatDegMin:
      out += texts.wholeDegrees;
      out += u':';
      AppendTwoDigitPart(texts.decimalMinutes, out);
      break;
    case DisplayFormat::FormatDecimal:
      out += texts.decimalDegrees;
      break;
  }
  out += texts.hemisphere;
}

}  // namespace gridmere
