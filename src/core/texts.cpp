// The API's texts: UTF-8 at the edge, the codecs' readers and writers inside.
#include <string>

#include "codec/angle_text.h"
#include "codec/grid_ref.h"
#include "codec/number_print.h"
#include "codec/position_text.h"
#include "codec/reference_text.h"
#include "codec/utf8_text.h"
#include "gridmere/gridmere.hpp"

namespace gridmere {

namespace {

// text as UTF-16 in a buffer of this thread's, kept from call to call. False for text
// that is not UTF-8.
bool Widen(std::string_view text, std::u16string*& wide) {
  thread_local std::u16string buffer;
  if (!IsValidUtf8(text)) {
    return false;
  }
  buffer.clear();
  AppendUtf16(text, buffer);
  wide = &buffer;
  return true;
}

Error Failure(Status status, std::string_view detail = {}) {
  return Error{status, std::string(detail)};
}

// A reference's three texts, in UTF-16 as the grid codec writes them, kept for this
// thread.
struct ReferenceTexts {
  std::u16string letters;
  std::u16string easting;
  std::u16string northing;

  static ReferenceTexts& ForThisThread() {
    thread_local ReferenceTexts texts;
    return texts;
  }

  void AppendTo(std::string& out) const {
    thread_local std::u16string text;
    text.clear();
    AppendGridRefText(letters, easting, northing, text);
    AppendUtf8(text, out);
  }
};

}  // namespace

Error ParsePosition(std::string_view text, LatLong& position) {
  std::u16string* wide = nullptr;
  if (!Widen(text, wide)) {
    return Failure(Status::InvalidText);
  }
  Status status{};
  if (!ParsePositionText(*wide, position.latitude, position.longitude, status)) {
    return Failure(status);
  }
  return {};
}

Error ParseAngle(std::string_view text, Axis axis, double& angle) {
  std::u16string* wide = nullptr;
  if (!Widen(text, wide)) {
    return Failure(Status::InvalidText);
  }
  Status status{};
  std::string_view detail;
  if (!ParseAngleText(*wide, axis, angle, status, detail)) {
    return Failure(status, detail);
  }
  return {};
}

Error ParseGridRef(std::string_view text, GridSquare& square) {
  std::u16string* wide = nullptr;
  if (!Widen(text, wide)) {
    return Failure(Status::InvalidText);
  }
  Status status{};
  std::string_view detail;
  if (!ParseReferenceText(*wide, square, status, detail)) {
    return Failure(status, detail);
  }
  return {};
}

namespace {

Error ParseMetres(std::string_view text, Status missing, double& metres) {
  std::u16string* wide = nullptr;
  if (!Widen(text, wide)) {
    return Failure(Status::InvalidText);
  }
  Status status{};
  std::string_view detail;
  if (!ParseMetresText(*wide, missing, metres, status, detail)) {
    return Failure(status, detail);
  }
  return {};
}

}  // namespace

Error ParseEasting(std::string_view text, double& easting) {
  return ParseMetres(text, Status::EastingMissing, easting);
}

Error ParseNorthing(std::string_view text, double& northing) {
  return ParseMetres(text, Status::NorthingMissing, northing);
}

EastNorth Centre(const GridSquare& square) {
  if (square.point) {
    return EastNorth{square.easting, square.northing};
  }
  return EastNorth{square.easting + square.size * 0.5, square.northing + square.size * 0.5};
}

Error AppendGridRef(EastNorth grid, int digits, std::string& out) {
  if (digits < 0 || digits > 10 || digits % 2 != 0) {
    return Failure(Status::InvalidArgument);
  }
  ReferenceTexts& texts = ReferenceTexts::ForThisThread();
  // The letters alone are those of any reference of the square: its shortest.
  if (!EastNorthToTruncatedGridRef(grid.easting, grid.northing, digits == 0 ? 1 : digits / 2,
                                   texts.letters, texts.easting, texts.northing)) {
    return Failure(Status::OutsideGrid);
  }
  if (digits == 0) {
    texts.easting.clear();
    texts.northing.clear();
  }
  texts.AppendTo(out);
  return {};
}

Error AppendRoundedGridRef(EastNorth grid, std::string& out) {
  ReferenceTexts& texts = ReferenceTexts::ForThisThread();
  if (!EastNorthToGridRef(grid.easting, grid.northing, texts.letters, texts.easting,
                          texts.northing)) {
    return Failure(Status::OutsideGrid);
  }
  texts.AppendTo(out);
  return {};
}

void AppendAngle(double angle, Axis axis, DisplayFormat format, std::string& out) {
  thread_local std::u16string wholeDegrees;
  thread_local std::u16string wholeMinutes;
  thread_local std::u16string seconds;
  thread_local std::u16string decimalMinutes;
  thread_local std::u16string decimalDegrees;
  thread_local std::u16string hemisphere;
  thread_local std::u16string text;
  const AngleTexts texts{wholeDegrees,   wholeMinutes,   seconds,
                         decimalMinutes, decimalDegrees, hemisphere};
  ShowAngle(axis, texts, angle, format);
  text.clear();
  AppendAngleText(AngleViews::Of(texts), format, text);
  AppendUtf8(text, out);
}

void AppendPosition(LatLong position, DisplayFormat format, std::string& out) {
  AppendAngle(position.latitude, Axis::Latitude, format, out);
  out.push_back(' ');
  AppendAngle(position.longitude, Axis::Longitude, format, out);
}

void AppendNumber(double value, std::string& out) { AppendPlainNumber(value, out); }

}  // namespace gridmere
