// SPDX-License-Identifier: MIT
// Latitude and longitude as the texts of one axis of the form: whole degrees, whole
// minutes, seconds, decimal minutes, decimal degrees and a hemisphere letter. The
// texts never carry a sign; the hemisphere letter does.
#pragma once

#include <string>
#include <string_view>

#include "gridmere/types.hpp"

namespace gridmere {

// The hemisphere letter that makes an angle of axis negative: "S" or "W".
std::u16string_view NegativeHemisphere(Axis axis);

// The hemisphere letter written for an angle of axis of zero or more: "N" or "E".
std::u16string_view PositiveHemisphere(Axis axis);

// The six texts of one axis, all formats at once.
struct AngleTexts {
  std::u16string& wholeDegrees;
  std::u16string& wholeMinutes;
  std::u16string& seconds;
  std::u16string& decimalMinutes;
  std::u16string& decimalDegrees;
  std::u16string& hemisphere;
};

// The number texts of one angle, read only: the texts of a form's axis, or the parts
// of an angle in a text.
struct AngleViews {
  std::u16string_view wholeDegrees;
  std::u16string_view wholeMinutes;
  std::u16string_view seconds;
  std::u16string_view decimalMinutes;
  std::u16string_view decimalDegrees;
  std::u16string_view hemisphere;

  static AngleViews Of(const AngleTexts& texts) {
    return AngleViews{texts.wholeDegrees,   texts.wholeMinutes,   texts.seconds,
                      texts.decimalMinutes, texts.decimalDegrees, texts.hemisphere};
  }
};

// The magnitude of an angle split for "dd:mm:ss.ss".
struct DegMinSec {
  int degrees;
  int minutes;
  double seconds;
};

// The magnitude of an angle split for "dd:mm.mm".
struct DegMin {
  int degrees;
  double minutes;
};

// Splits |x| (degrees) as d = trunc(a), m = trunc((a - d) * 60),
// s = ((a - d) - m * (1/60)) * 3600. Magnitudes beyond the int range give 0 degrees.
DegMinSec SplitDegMinSec(double x);

// Splits |x| (degrees) as d = trunc(a), minutes = (a - d) * 60.
DegMin SplitDegMin(double x);

// (m * (1/60) + s * (1/3600)) + d, the reciprocals as the nearest doubles.
double JoinDegMinSec(int degrees, int minutes, double seconds);

// minutes * (1/60) + d.
double JoinDegMin(int degrees, double minutes);

// Reads the angle (signed degrees) from the texts of format, each of which must be a
// plain decimal number (whole numbers digits only), white space around it aside;
// tests the ranges of the axis (latitude 0..90, longitude 0..180, whole degrees below
// 90/180, minutes and seconds below 60), then applies the sign: negative when negative
// is set. False when the texts of format do not read or are out of range.
bool ParseAngle(Axis axis, const AngleViews& texts, DisplayFormat format, bool negative,
                double& angle);

// The first number text of format that ParseAngle refuses, by its place among the
// format's texts left to right (whole degrees, then whole minutes or decimal minutes,
// then seconds; decimal degrees alone): 0 to 2, or -1 when every one reads.
int FirstFaultyPart(Axis axis, const AngleViews& texts, DisplayFormat format);

// What is wrong with the first number text of format that ParseAngle refuses, said
// after the axis's message ("Invalid latitude entered: minutes must be below 60"): a
// fixed text; empty when every text reads, and when the faulty text is empty.
std::string_view AngleFault(Axis axis, const AngleViews& texts, DisplayFormat format);

// The fault of decimal degrees that ParseSignedDecimalDegrees refuses: not a number,
// or beyond the axis's range.
std::string_view DecimalDegreesFault(Axis axis, std::u16string_view digits);

// As above, the sign from the hemisphere text: "S"/"W" negative, anything else
// positive. Upper-cases the hemisphere text in place first; changes no other text.
bool ParseAngle(Axis axis, AngleTexts texts, DisplayFormat format, double& angle);

// Reads digits (decimal digits with at most one point, nothing else) as ParseAngle
// reads decimal degrees, with the hemisphere given as negative ("S"/"W") or not: the
// same checks give the same double, without the six texts. Digits may also carry an
// exponent ("8.557759017149017e-05", IsExponentNumber), which no form field takes.
// False when digits is no such text or is out of range.
bool ParseSignedDecimalDegrees(Axis axis, std::u16string_view digits, bool negative, double& angle);

// Writes angle (signed degrees) into all six texts. A remainder that would print as
// sixty carries into the minutes and degrees, so every text written reads back in its
// own format; at 90 (latitude) or 180 (longitude) whole degrees, which those formats
// refuse, the texts stay just below.
void ShowAngle(Axis axis, const AngleTexts& texts, double angle);

// The decimals of the last part of each notation: the form's 3 for seconds, 7 for
// decimal minutes and 10 for decimal degrees, unless a caller asks for others.
struct PartDecimals {
  int seconds = 3;
  int minutes = 7;
  int degrees = 10;
};

// As ShowAngle, but writes only the texts that format shows and the hemisphere, each as
// ShowAngle writes it (the last part with its decimals from decimals, 0 to 17); the
// other texts keep what they held.
void ShowAngle(Axis axis, const AngleTexts& texts, double angle, DisplayFormat format,
               PartDecimals decimals = {});

// Appends the texts of format as one notation, joined by ':' and followed by the
// hemisphere, the seconds and decimal minutes zero-filled to two digits before the
// point as the whole minutes are: "51:30:02.529N", "000:07.4759109W",
// "52.6579766021N". The one writer of an angle's text, for every front end.
void AppendAngleText(const AngleViews& texts, DisplayFormat format, std::u16string& out);

}  // namespace gridmere
