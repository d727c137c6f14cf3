// SPDX-License-Identifier: MIT
// The API's texts: UTF-8 at the edge, the codecs' readers and writers inside.
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "codec/angle_text.h"
#include "codec/grid_ref.h"
#include "codec/number_print.h"
#include "codec/number_scan.h"
#include "codec/position_text.h"
#include "codec/reference_text.h"
#include "codec/utf8_text.h"
#include "gridmere/gridmere.hpp"

namespace gridmere {

namespace {

Error Failure(Status status, std::string_view detail = {}) {
  return Error{status, std::string(detail)};
}

// Reads text (UTF-8) through read, a codec reader of UTF-16 texts that gives a status
// and a fixed detail when it fails.
template <typename Read>
Error ReadText(std::string_view text, Read read) {
  if (!IsValidUtf8(text)) {
    return Failure(Status::InvalidText);
  }
  thread_local std::u16string wide;  // its buffer kept from call to call
  wide.clear();
  AppendUtf16(text, wide);
  Status status{};
  std::string_view detail;
  return read(wide, status, detail) ? Error{} : Failure(status, detail);
}

}  // namespace

Error ParsePosition(std::string_view text, LatLong& position) {
  return ParsePosition(text, AxisOrder::LatitudeFirst, position);
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Decimal digits with at most one point ("66.057", "2027"), read as the codecs read
// numbers, correctly rounded; false for any other text.
bool ReadDecimal(std::string_view digits, double& value) {
  std::u16string wide(digits.begin(), digits.end());
  return IsBareNumber(wide, true) && ScanDecimal(wide, value);
}

// A height at the end of a text: its last word, after blanks or a comma, a signed
// decimal with an optional unit "m" ("66.057", "-3", "12.5m", "12.5 m").
struct TrailingHeight {
  std::string_view before;  // the text before it, without the blanks and comma between
  double metres = 0.0;
  bool marked = false;  // written with a decimal point or the unit
};

// Where the height that ends text starts (its sign, or its first digit), with its value
// in height; npos when the text does not end with one.
std::size_t HeightStart(std::string_view text, TrailingHeight& height) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) {
    --end;
  }
  bool unit = false;
  if (end > 0 && text[end - 1] == 'm') {
    unit = true;
    --end;
    while (end > 0 && IsBlank(text[end - 1])) {
      --end;
    }
  }
  std::size_t start = end;
  while (start > 0 &&
         ((text[start - 1] >= '0' && text[start - 1] <= '9') || text[start - 1] == '.')) {
    --start;
  }
  const std::string_view digits = text.substr(start, end - start);
  double value = 0.0;
  if (digits.empty() || !ReadDecimal(digits, value)) {
    return std::string_view::npos;
  }
  const bool negative = start > 0 && text[start - 1] == '-';
  if (start > 0 && (text[start - 1] == '-' || text[start - 1] == '+')) {
    --start;
  }
  height.metres = negative ? -value : value;
  height.marked = unit || digits.find('.') != std::string_view::npos;
  return start;
}

// The height that ends text and what comes before it; false when the text does not end
// with one, or nothing comes before it.
bool SplitTrailingHeight(std::string_view text, TrailingHeight& height) {
  std::size_t before = HeightStart(text, height);
  if (before == std::string_view::npos || before == 0 ||
      !(IsBlank(text[before - 1]) || text[before - 1] == ',')) {
    return false;
  }
  while (before > 0 && IsBlank(text[before - 1])) {
    --before;
  }
  if (before > 0 && text[before - 1] == ',') {
    --before;
    while (before > 0 && IsBlank(text[before - 1])) {
      --before;
    }
  }
  height.before = text.substr(0, before);
  return before > 0;
}

}  // namespace

Error ParsePosition(std::string_view text, AxisOrder order, LatLong& position,
                    std::optional<double>& height) {
  height.reset();
  // A text that reads as a position is one, whatever its last word: in
  // "N51 30 02.52 W0 07 28.56" the last number is the longitude's seconds.
  Error whole = ParsePosition(text, order, position);
  TrailingHeight trailing;
  if (!whole.ok() && SplitTrailingHeight(text, trailing)) {
    const Error marked =
        ReadText(trailing.before, [&](std::u16string_view wide, Status&, std::string_view&) {
          return PositionAnglesMarked(wide, order);
        });
    LatLong read;
    if (marked.ok() && ParsePosition(trailing.before, order, read).ok()) {
      if (!std::isfinite(trailing.metres)) {
        return Failure(Status::InvalidHeight);
      }
      position = read;
      height = trailing.metres;
      return {};
    }
  }
  return whole;
}

Error ParsePosition(std::string_view text, AxisOrder order, LatLong& position) {
  return ReadText(text, [&](std::u16string_view wide, Status& status, std::string_view& detail) {
    return ParsePositionText(wide, position.latitude, position.longitude, status, detail, order);
  });
}

Error ParseAngle(std::string_view text, Axis axis, double& angle) {
  return ReadText(text, [&](std::u16string_view wide, Status& status, std::string_view& detail) {
    return ParseAngleText(wide, axis, angle, status, detail);
  });
}

Error ParseGridRef(std::string_view text, GridSquare& square) {
  if (text.find_first_not_of(" \t") == std::string_view::npos) {
    return Failure(Status::GridReferenceMissing);
  }
  return ReadText(text, [&](std::u16string_view wide, Status& status, std::string_view& detail) {
    return ParseReferenceText(wide, square, status, detail);
  });
}

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A reference that starts with one letter alone: the Irish Grid's.
bool StartsWithOneLetter(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  return first != std::string_view::npos && IsAsciiLetter(text[first]) &&
         (first + 1 == text.size() || !IsAsciiLetter(text[first + 1]));
}

}  // namespace

Error ParseGridRef(std::string_view text, Grid grid, GridSquare& square) {
  if (grid == Grid::Auto) {
    grid = StartsWithOneLetter(text) ? Grid::Irish : Grid::National;
  }
  switch (grid) {
    case Grid::National:
      return ParseGridRef(text, square);
    case Grid::Irish:
    case Grid::Itm:
      break;
    default:
      return Failure(Status::InvalidArgument);
  }
  if (text.find_first_not_of(" \t") == std::string_view::npos) {
    return Failure(Status::GridReferenceMissing);
  }
  return ReadText(text, [&](std::u16string_view wide, Status& status, std::string_view& detail) {
    return grid == Grid::Irish ? ParseIrishReferenceText(wide, square, status, detail)
                               : ParseItmText(wide, square, status, detail);
  });
}

Error ParseGridRef(std::string_view text, Grid grid, GridSquare& square,
                   std::optional<double>& height) {
  height.reset();
  Error whole = ParseGridRef(text, grid, square);
  TrailingHeight trailing;
  if (!whole.ok() && SplitTrailingHeight(text, trailing)) {
    GridSquare read;
    // A whole number after a lettered reference may be a group of its digits, so it is
    // a height only after a numeric one ("530624 178388 20").
    if (ParseGridRef(trailing.before, grid, read).ok() && (trailing.marked || read.point)) {
      if (!std::isfinite(trailing.metres)) {
        return Failure(Status::InvalidHeight);
      }
      square = read;
      height = trailing.metres;
      return {};
    }
  }
  return whole;
}

Error ParseHeight(std::string_view text, double& height) {
  TrailingHeight read;
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos || HeightStart(text, read) != first ||
      !std::isfinite(read.metres)) {
    return Failure(Status::InvalidHeight);
  }
  height = read.metres;
  return {};
}

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// "2027-01-02" as a decimal year at the start of that day; false for any other text or
// a day the calendar does not have.
bool DateEpoch(std::string_view text, double& epoch) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return false;
  }
  int parts[3] = {0, 0, 0};
  const std::string_view fields[3] = {text.substr(0, 4), text.substr(5, 2), text.substr(8, 2)};
  for (int i = 0; i < 3; ++i) {
    const std::from_chars_result read =
        std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), parts[i]);
    if (read.ec != std::errc() || read.ptr != fields[i].data() + fields[i].size()) {
      return false;
    }
  }
  const int year = parts[0];
  const int month = parts[1];
  const int day = parts[2];
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) {
    return false;
  }
  const bool leap = IsLeapYear(year);
  const int monthDays = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day < 1 || day > monthDays) {
    return false;
  }
  int dayOfYear = day - 1;
  for (int m = 1; m < month; ++m) {
    dayOfYear += kDays[m - 1] + (m == 2 && leap ? 1 : 0);
  }
  epoch = year + dayOfYear / (leap ? 366.0 : 365.0);
  return true;
}

}  // namespace

Error ParseEpoch(std::string_view text, double& epoch) {
  const std::size_t first = text.find_first_not_of(" \t");
  const std::size_t last = text.find_last_not_of(" \t");
  const std::string_view trimmed =
      first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
  double value = 0.0;
  bool read = DateEpoch(trimmed, value);
  if (!read) {
    read = ReadDecimal(trimmed, value);
  }
  if (!read || !(value >= kFirstEpoch && value <= kLastEpoch)) {
    return Failure(Status::InvalidEpoch, trimmed.empty() ? std::string_view() : trimmed);
  }
  epoch = value;
  return {};
}

Error ParseEasting(std::string_view text, double& easting) {
  return ReadText(text, [&](std::u16string_view wide, Status& status, std::string_view& detail) {
    return ParseMetresText(wide, Status::EastingMissing, easting, status, detail);
  });
}

Error ParseNorthing(std::string_view text, double& northing) {
  return ReadText(text, [&](std::u16string_view wide, Status& status, std::string_view& detail) {
    return ParseMetresText(wide, Status::NorthingMissing, northing, status, detail);
  });
}

bool IsUtf8(std::string_view text) { return IsValidUtf8(text); }

namespace {

// The writers of a lettered grid's references: rounded to the metre, and truncated to
// digitsEach digits each; outside, the status off that grid.
struct LetteredWriters {
  bool (*rounded)(double, double, GridRefDigits&);
  bool (*truncated)(double, double, int, GridRefDigits&);
  Status outside;
};

constexpr LetteredWriters kNationalWriters{RoundedGridRefDigits, TruncatedGridRefDigits,
                                           Status::OutsideGrid};
constexpr LetteredWriters kIrishWriters{RoundedIrishGridRefDigits, TruncatedIrishGridRefDigits,
                                        Status::OutsideIrishGrid};

Error AppendLetteredRef(EastNorth point, int digits, const LetteredWriters& writers,
                        std::string& out) {
  const bool rounded = digits == kRoundedTenFigure;
  if (!rounded && (digits < 0 || digits > 10 || digits % 2 != 0)) {
    return Failure(Status::InvalidArgument);
  }
  GridRefDigits reference{};
  const bool written =
      rounded ? writers.rounded(point.easting, point.northing, reference)
              : writers.truncated(point.easting, point.northing, digits / 2, reference);
  if (!written) {
    return Failure(writers.outside);
  }
  AppendGridRefText(reference, out);
  return {};
}

}  // namespace

Error AppendGridRef(EastNorth grid, int digits, std::string& out) {
  return AppendLetteredRef(grid, digits, kNationalWriters, out);
}

Error AppendGridRef(EastNorth point, Grid grid, int digits, std::string& out) {
  switch (grid) {
    case Grid::National:
      return AppendLetteredRef(point, digits, kNationalWriters, out);
    case Grid::Irish:
      return AppendLetteredRef(point, digits, kIrishWriters, out);
    case Grid::Itm:
      break;
    default:
      return Failure(Status::InvalidArgument);
  }
  // Two numbers of whole metres, rounded half up; ITM has no short form.
  if (digits != kRoundedTenFigure) {
    return Failure(Status::InvalidArgument);
  }
  if (!(point.easting >= 0.0 && point.easting < 1e7 && point.northing >= 0.0 &&
        point.northing < 1e7)) {
    return Failure(Status::OutsideItm);
  }
  AppendNumber(std::floor(point.easting + 0.5), out);
  out += ' ';
  AppendNumber(std::floor(point.northing + 0.5), out);
  return {};
}

Error AppendRoundedGridRef(EastNorth grid, std::string& out) {
  return AppendLetteredRef(grid, kRoundedTenFigure, kNationalWriters, out);
}

void AppendAngle(double angle, Axis axis, DisplayFormat format, std::string& out) {
  AppendAngle(angle, axis, format, -1, out);
}

void AppendAngle(double angle, Axis axis, DisplayFormat format, int decimals, std::string& out) {
  PartDecimals parts;
  if (decimals >= 0 && decimals <= 17) {
    parts = PartDecimals{decimals, decimals, decimals};
  }
  thread_local std::u16string wholeDegrees;
  thread_local std::u16string wholeMinutes;
  thread_local std::u16string seconds;
  thread_local std::u16string decimalMinutes;
  thread_local std::u16string decimalDegrees;
  thread_local std::u16string hemisphere;
  thread_local std::u16string text;
  const AngleTexts texts{wholeDegrees,   wholeMinutes,   seconds,
                         decimalMinutes, decimalDegrees, hemisphere};
  ShowAngle(axis, texts, angle, format, parts);
  text.clear();
  AppendAngleText(AngleViews::Of(texts), format, text);
  AppendUtf8(text, out);
}

void AppendSignedDegrees(double angle, Axis axis, int decimals, std::string& out) {
  // The decimal notation's digits, its letter turned into a sign; none on zero.
  const std::size_t start = out.size();
  AppendAngle(angle, axis, DisplayFormat::FormatDecimal, decimals, out);
  const char letter = out.back();
  out.pop_back();
  const bool zero = out.find_first_not_of("0.", start) == std::string::npos;
  if ((letter == 'S' || letter == 'W') && !zero) {
    out.insert(start, 1, '-');
  }
}

void AppendPosition(LatLong position, DisplayFormat format, std::string& out) {
  AppendAngle(position.latitude, Axis::Latitude, format, out);
  out.push_back(' ');
  AppendAngle(position.longitude, Axis::Longitude, format, out);
}

void AppendNumber(double value, std::string& out) { AppendPlainNumber(value, out); }

}  // namespace gridmere
