// SPDX-License-Identifier: MIT
#include "codec/position_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "codec/angle_text.h"
#include "codec/entry_chars.h"
#include "codec/look_alikes.h"
#include "codec/number_scan.h"

namespace gridmere {

namespace {

using namespace entry_chars;  // IsBlank, IsDigit, IsDigits, IsDecimal

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
char16_t UpperAscii(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The marks after the parts of an angle, numbered by the part they follow.
enum Mark { kNoMark = 0, kDegreeMark = 1, kMinuteMark = 2, kSecondMark = 3 };

Mark MarkOf(char16_t c) {
  switch (c) {
    case u'\u00B0':  // degree sign
    case u'\u00BA':  // masculine ordinal, often typed for it
    case u'\u2070':  // superscript zero
    case u'\u2218':  // ring operator
    case u'd':       // as programs write it without the sign: 51d30'02.52"N
    case u'D':
      return kDegreeMark;
    case u'\'':
    case u'\u2032':  // prime
    case u'\u2019':  // right single quotation mark, as word processors turn "'"
    case u'\u2018':  // left single quotation mark
    case u'\u02B9':  // modifier letter prime
    case u'\u00B4':  // acute accent
      return kMinuteMark;
    case u'"':
    case u'\u2033':  // double prime
    case u'\u201C':  // left double quotation mark
    case u'\u02BA':  // modifier letter double prime
      return kSecondMark;
    default:
      return kNoMark;
  }
}

// A run of the text without blanks or commas: the ASCII letters it starts with, what
// follows them, and the ASCII letters it ends with. A word of letters only has them
// all in lead.
struct Word {
  std::u16string_view lead;
  std::u16string_view body;
  std::u16string_view trail;
  bool commaAfter = false;  // a comma follows before the next word
};

// The words of a text, as many as any position has and more; a text with more has
// overflow set, and is read as having more than two angles.
struct Words {
  std::array<Word, 12> word;
  std::size_t count = 0;
  bool overflow = false;

  std::size_t size() const { return count; }
  const Word& operator[](std::size_t i) const { return word[i]; }
};

void SplitWords(std::u16string_view text, Words& words) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == u',') {
      if (words.count > 0) {
        words.word[words.count - 1].commaAfter = true;
      }
      ++i;
      continue;
    }
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !IsBlank(text[i]) && text[i] != u',') {
      ++i;
    }
    if (words.count == words.word.size()) {
      words.overflow = true;
      return;
    }
    std::u16string_view rest = text.substr(start, i - start);
    std::size_t lead = 0;
    while (lead < rest.size() && IsAsciiLetter(rest[lead])) {
      ++lead;
    }
    Word& word = words.word[words.count++];
    word.lead = rest.substr(0, lead);
    rest.remove_prefix(lead);
    std::size_t body = rest.size();
    while (body > 0 && IsAsciiLetter(rest[body - 1])) {
      --body;
    }
    word.body = rest.substr(0, body);
    word.trail = rest.substr(body);
  }
}

// The words of one angle.
struct AngleWords {
  std::array<std::u16string_view, 3> bodies{};
  std::size_t bodyCount = 0;
  char16_t letter = 0;       // the hemisphere letter written, upper case
  bool letterFirst = false;  // the letter came before the numbers
  bool badLetters = false;   // letters that are not one hemisphere letter
  bool extraText = false;    // more text than one angle holds

  bool Empty() const { return bodyCount == 0 && letter == 0 && !badLetters; }

  void AddBody(std::u16string_view body) {
    if (bodyCount == bodies.size()) {
      extraText = true;
      return;
    }
    bodies[bodyCount++] = body;
  }

  void SetLetters(std::u16string_view letters) {
    if (letter != 0 || badLetters || letters.size() != 1) {
      badLetters = true;
      return;
    }
    letter = UpperAscii(letters.front());
  }
};

// Whether the angle may go on over a blank into the next word: its last part is
// whole degrees or minutes written alone (digits only, a sign before the first), or
// ends with a degree or minute mark.
bool EndsWithWholePart(const AngleWords& angle) {
  if (angle.bodyCount == 0) {
    return false;
  }
  std::u16string_view last = angle.bodies[angle.bodyCount - 1];
  const Mark mark = MarkOf(last.back());
  if (mark == kDegreeMark || mark == kMinuteMark) {
    return true;
  }
  if (angle.bodyCount == 1 && (last.front() == u'+' || last.front() == u'-')) {
    last.remove_prefix(1);
  }
  return IsDigits(last);
}

// Whether the next word from `from` on that carries letters, before any comma, ends an
// angle with them: then the words before it are parts of that angle.
bool LetterFollows(const Words& words, std::size_t from) {
  for (std::size_t i = from; i < words.size(); ++i) {
    const Word& word = words[i];
    if (!word.lead.empty()) {
      return word.body.empty() && i > from;
    }
    if (!word.trail.empty()) {
      return true;
    }
    if (word.commaAfter) {
      return false;
    }
  }
  return false;
}

// Groups the words into the angles of the text and keeps the first two; what follows
// the second marks it as having extra text. count is the number of angles found, also
// beyond two. With spacedParts, whole degrees and minutes standing alone join the
// angle whose letter follows them ("51 30 02.52 N").
std::array<AngleWords, 2> SplitAngles(const Words& words, bool spacedParts, std::size_t& count) {
  std::array<AngleWords, 2> angles{};
  count = 0;
  AngleWords current;
  const auto close = [&] {
    if (current.Empty()) {
      return;
    }
    if (count < angles.size()) {
      angles[count] = current;
    } else {
      angles[1].extraText = true;
    }
    ++count;
    current = AngleWords{};
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Word& word = words[i];
    if (word.body.empty()) {  // letters only
      if (current.bodyCount > 0 && current.letter == 0 && !current.badLetters) {
        current.SetLetters(word.lead);  // "52.5 N": the letter after, spaced off
      } else {
        close();
        current.SetLetters(word.lead);
        current.letterFirst = true;
      }
    } else {
      const bool continues =
          current.letterFirst ||
          (EndsWithWholePart(current) &&
           ((spacedParts && LetterFollows(words, i)) || MarkOf(word.body.back()) > kDegreeMark));
      if (!word.lead.empty() || (current.bodyCount > 0 && !continues)) {
        close();
      }
      if (!word.lead.empty()) {
        current.SetLetters(word.lead);
        current.letterFirst = true;
      }
      current.AddBody(word.body);
      if (!word.trail.empty()) {
        current.SetLetters(word.trail);
      }
    }
    // A letter after the numbers ends the angle, and so does a comma.
    if ((current.bodyCount > 0 && !current.letterFirst && current.letter != 0) ||
        current.badLetters || word.commaAfter) {
      close();
    }
  }
  close();
  return angles;
}

// The parts of an angle's notation.
struct Notation {
  bool hasSign = false;
  bool negative = false;
  bool exponent = false;  // one part, a decimal with an exponent
  std::array<std::u16string_view, 3> parts{};
  std::size_t count = 0;
};

// Reads the bodies of an angle as [sign] part (separator part)*, the separators all
// colons, or marks and blanks, or blanks; each mark names the part it follows. False
// for anything else.
bool ReadNotation(const AngleWords& angle, Notation& notation) {
  bool colon = false;
  bool mark = false;
  for (std::size_t b = 0; b < angle.bodyCount; ++b) {
    std::u16string_view body = angle.bodies[b];
    if (b == 0 && !body.empty() && (body.front() == u'+' || body.front() == u'-')) {
      notation.hasSign = true;
      notation.negative = body.front() == u'-';
      body.remove_prefix(1);
    }
    for (;;) {
      std::size_t end = 0;
      while (end < body.size() && (IsDigit(body[end]) || body[end] == u'.')) {
        ++end;
      }
      if (end == 0 || notation.count == notation.parts.size()) {
        return false;
      }
      if (angle.bodyCount == 1 && notation.count == 0 && IsExponentNumber(body)) {
        notation.parts[notation.count++] = body;  // "8.5e-05": the whole body
        notation.exponent = true;
        return true;
      }
      notation.parts[notation.count++] = body.substr(0, end);
      body.remove_prefix(end);
      if (!body.empty() && MarkOf(body.front()) != kNoMark) {
        if (static_cast<std::size_t>(MarkOf(body.front())) != notation.count) {
          return false;
        }
        mark = true;
        body.remove_prefix(1);
        if (body.empty()) {
          break;
        }
        continue;  // a mark ends its part: the next may follow at once
      }
      if (body.empty()) {
        break;
      }
      if (body.front() != u':') {
        return false;
      }
      colon = true;
      body.remove_prefix(1);
    }
  }
  return notation.count > 0 && !(colon && mark);
}

// The one-letter text of an upper-case ASCII letter, kept for the life of the program.
std::u16string_view LetterText(char16_t letter) {
  static constexpr std::u16string_view kLetters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return kLetters.substr(static_cast<std::size_t>(letter - u'A'), 1);
}

// The parts of one angle of axis and its display format.
void FillAngle(const AngleWords* angle, Axis axis, AngleParts& out) {
  out = AngleParts{};
  if (angle == nullptr) {
    return;  // no angle at all
  }
  out.present = true;
  Notation notation;
  const bool read = ReadNotation(*angle, notation);
  const bool lettered = angle->letter != 0 && !angle->badLetters;
  out.marked = lettered;
  for (std::size_t b = 0; b < angle->bodyCount; ++b) {
    for (const char16_t c : angle->bodies[b]) {
      out.marked = out.marked || c == u'.' || MarkOf(c) == kDegreeMark;
    }
  }

  std::u16string_view& hemisphere = out.texts.hemisphere;
  if (lettered) {
    hemisphere = LetterText(angle->letter);
  } else if (notation.hasSign) {
    hemisphere = notation.negative ? NegativeHemisphere(axis) : PositiveHemisphere(axis);
  } else if (!read || notation.count == 1 || angle->badLetters) {
    // An unsigned decimal is north or east; a text that is no angle gets a letter of
    // its axis, so that the fault reported is the angle's, not the direction's.
    hemisphere = PositiveHemisphere(axis);
  }
  // Degrees with minutes need a letter, or a sign before them in one word
  // ("-51:30:02", as programs write them); a sign never goes with a letter.
  const bool signedParts = notation.hasSign && angle->bodyCount == 1;
  if (!read || angle->badLetters || angle->extraText || (notation.hasSign && lettered) ||
      (notation.count > 1 && !lettered && !signedParts)) {
    return;
  }
  const auto& parts = notation.parts;
  switch (notation.count) {
    case 1:
      // An exponent only in a signed decimal, never with a letter.
      if (notation.exponent ? !lettered : IsDecimal(parts[0])) {
        out.texts.decimalDegrees = parts[0];
        out.exponent = notation.exponent;
      }
      break;
    case 2:
      if (IsDigits(parts[0]) && IsDecimal(parts[1])) {
        out.texts.wholeDegrees = parts[0];
        out.texts.decimalMinutes = parts[1];
        out.format = DisplayFormat::FormatDegMin;
      }
      break;
    default:
      if (IsDigits(parts[0]) && IsDigits(parts[1]) && IsDecimal(parts[2])) {
        out.texts.wholeDegrees = parts[0];
        out.texts.wholeMinutes = parts[1];
        out.texts.seconds = parts[2];
        out.format = DisplayFormat::FormatDegMinSec;
      }
      break;
  }
}

void SkipBlanks(std::u16string_view text, std::size_t& i) {
  while (i < text.size() && IsBlank(text[i])) {
    ++i;
  }
}

// One angle of the commonest texts: a decimal with an optional sign, or a decimal with
// one hemisphere letter straight after it ("-52.5", "+1", ".5", "52.5N", "1.5w"), from
// text[i] on and ending at a blank, a comma or the end of the text; i moves past it.
struct QuickAngle {
  std::u16string_view digits;
  bool negative = false;  // the sign
  char16_t letter = 0;    // the hemisphere letter, upper case, or 0
};

bool TakeQuickAngle(std::u16string_view text, std::size_t& i, QuickAngle& angle) {
  const bool sign = i < text.size() && (text[i] == u'+' || text[i] == u'-');
  if (sign) {
    angle.negative = text[i] == u'-';
    ++i;
  }
  const std::size_t start = i;
  while (i < text.size() && (IsDigit(text[i]) || text[i] == u'.')) {
    ++i;
  }
  // An exponent: 'e' or 'E' with a digit, or a sign and a digit, after it; an 'E'
  // alone is east.
  bool exponent = false;
  if (i + 1 < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    if (text[j] == u'+' || text[j] == u'-') {
      ++j;
    }
    exponent = j < text.size() && IsDigit(text[j]);
    if (exponent) {
      while (j < text.size() && IsDigit(text[j])) {
        ++j;
      }
      i = j;
    }
  }
  angle.digits = text.substr(start, i - start);
  // A sign goes only with a decimal, never with a letter, and so does an exponent.
  if (!sign && !exponent && i < text.size() && IsAsciiLetter(text[i])) {
    angle.letter = UpperAscii(text[i]);
    ++i;
  }
  return i == text.size() || IsBlank(text[i]) || text[i] == u',';
}

bool IsLatitudeLetter(char16_t c) { return c == u'N' || c == u'S'; }
bool IsLongitudeLetter(char16_t c) { return c == u'E' || c == u'W'; }

// The angle of axis that a quick angle reads as: a signed decimal north or east unless
// negative, or a decimal with a letter of axis. False for a letter of the other axis.
bool ReadQuickAngle(const QuickAngle& angle, Axis axis, double& degrees) {
  if (angle.letter == 0) {
    return ParseSignedDecimalDegrees(axis, angle.digits, angle.negative, degrees);
  }
  const bool ofAxis =
      axis == Axis::Latitude ? IsLatitudeLetter(angle.letter) : IsLongitudeLetter(angle.letter);
  return ofAxis && ParseSignedDecimalDegrees(axis, angle.digits,
                                             angle.letter == u'S' || angle.letter == u'W', degrees);
}

// Two quick angles separated by blanks, a comma or both, with blanks around them: both
// signed decimals (the latitude first, each north or east unless negative) or both with
// letters (in either order when the letters say which is which). Read as the general
// reading reads them, to the same doubles. False for any other text and for an angle out
// of range, which the general reading then refuses in its own words.
bool ReadQuickPair(std::u16string_view text, AxisOrder order, double& latitude, double& longitude) {
  std::size_t i = 0;
  SkipBlanks(text, i);
  QuickAngle first;
  if (!TakeQuickAngle(text, i, first)) {
    return false;
  }
  const std::size_t end = i;
  SkipBlanks(text, i);
  if (i < text.size() && text[i] == u',') {
    ++i;
    SkipBlanks(text, i);
  }
  QuickAngle second;
  if (i == end || !TakeQuickAngle(text, i, second)) {
    return false;
  }
  SkipBlanks(text, i);
  if (i != text.size() || (first.letter == 0) != (second.letter == 0)) {
    return false;
  }
  const bool swapped = first.letter == 0
                           ? order == AxisOrder::LongitudeFirst
                           : IsLongitudeLetter(first.letter) && IsLatitudeLetter(second.letter);
  double lat = 0.0;
  double lon = 0.0;
  if (!ReadQuickAngle(swapped ? second : first, Axis::Latitude, lat) ||
      !ReadQuickAngle(swapped ? first : second, Axis::Longitude, lon)) {
    return false;
  }
  latitude = lat;
  longitude = lon;
  return true;
}

}  // namespace

void ReadPositionParts(std::u16string_view text, AngleParts& latitude, AngleParts& longitude,
                       AxisOrder order) {
  // Parts separated by blanks are read as parts only when the words do not already
  // make two angles: "52 1E" is 52 north and 1 east.
  Words words;
  SplitWords(text, words);
  std::size_t count = 0;
  std::array<AngleWords, 2> angles = SplitAngles(words, false, count);
  if (count > angles.size() || words.overflow) {
    angles = SplitAngles(words, true, count);
  }
  if (words.overflow && count > 0) {
    angles[std::min(count, angles.size()) - 1].extraText = true;
  }
  // The letters decide the order when both angles have good ones; else the order given.
  const auto lettersSay = [&](bool (*first)(char16_t), bool (*second)(char16_t)) {
    return count >= 2 && !angles[0].badLetters && !angles[1].badLetters &&
           first(angles[0].letter) && second(angles[1].letter);
  };
  const bool swapped = order == AxisOrder::LongitudeFirst
                           ? count >= 2 && !lettersSay(IsLatitudeLetter, IsLongitudeLetter)
                           : lettersSay(IsLongitudeLetter, IsLatitudeLetter);
  const AngleWords* first = count > 0 ? &angles[0] : nullptr;
  const AngleWords* second = count >= 2 ? &angles[1] : nullptr;
  FillAngle(swapped ? second : first, Axis::Latitude, latitude);
  FillAngle(swapped ? first : second, Axis::Longitude, longitude);
}

namespace {

// The angle of parts, read as the form reads its fields, or as a signed decimal with
// its exponent; what is wrong with them in fault when they do not read.
bool ReadParts(Axis axis, const AngleParts& parts, double& angle, std::string_view& fault) {
  const bool negative = parts.texts.hemisphere == NegativeHemisphere(axis);
  if (parts.exponent) {
    if (ParseSignedDecimalDegrees(axis, parts.texts.decimalDegrees, negative, angle)) {
      return true;
    }
    fault = DecimalDegreesFault(axis, parts.texts.decimalDegrees);
    return false;
  }
  if (ParseAngle(axis, parts.texts, parts.format, negative, angle)) {
    return true;
  }
  fault = AngleFault(axis, parts.texts, parts.format);
  return false;
}

}  // namespace

bool CheckPositionParts(const AngleParts& latitudeParts, const AngleParts& longitudeParts,
                        double& latitude, double& longitude, Status& error,
                        std::string_view& detail) {
  detail = {};
  // The letters are compared exactly as read, as the form compares its fields.
  const std::u16string_view latitudeLetter = latitudeParts.texts.hemisphere;
  const std::u16string_view longitudeLetter = longitudeParts.texts.hemisphere;
  if (!latitudeParts.present) {
    error = Status::LatitudeMissing;
    return false;
  }
  if (latitudeLetter != u"S" && latitudeLetter != u"N") {
    error = Status::LatitudeDirection;
    return false;
  }
  if (!longitudeParts.present) {
    error = Status::LongitudeMissing;
    return false;
  }
  if (longitudeLetter != u"W" && longitudeLetter != u"E") {
    error = Status::LongitudeDirection;
    return false;
  }
  double readLatitude = 0.0;
  if (!ReadParts(Axis::Latitude, latitudeParts, readLatitude, detail)) {
    error = Status::InvalidLatitude;
    return false;
  }
  double readLongitude = 0.0;
  if (!ReadParts(Axis::Longitude, longitudeParts, readLongitude, detail)) {
    error = Status::InvalidLongitude;
    return false;
  }
  latitude = readLatitude;
  longitude = readLongitude;
  return true;
}

namespace {

// The coordinates of a WKT point, "POINT(-0.1246 51.5007)" (any case, blanks around its
// parts allowed), which are longitude first; false for any other text.
bool WktPointCoordinates(std::u16string_view text, std::u16string_view& inside) {
  const auto trim = [](std::u16string_view view) {
    while (!view.empty() && IsBlank(view.front())) {
      view.remove_prefix(1);
    }
    while (!view.empty() && IsBlank(view.back())) {
      view.remove_suffix(1);
    }
    return view;
  };
  text = trim(text);
  constexpr std::u16string_view kPoint = u"POINT";
  if (text.size() < kPoint.size() + 2 || text.back() != u')') {
    return false;
  }
  for (std::size_t i = 0; i < kPoint.size(); ++i) {
    if (UpperAscii(text[i]) != kPoint[i]) {
      return false;
    }
  }
  text = trim(text.substr(kPoint.size()));
  if (text.front() != u'(') {
    return false;
  }
  inside = trim(text.substr(1, text.size() - 2));
  return true;
}

}  // namespace

bool ParsePositionText(std::u16string_view text, double& latitude, double& longitude, Status& error,
                       std::string_view& detail, AxisOrder order) {
  detail = {};
  std::u16string_view coordinates;
  if (WktPointCoordinates(text, coordinates)) {
    text = coordinates;
    order = AxisOrder::LongitudeFirst;
  }
  if (ReadQuickPair(text, order, latitude, longitude)) {
    return true;
  }
  thread_local std::u16string plain;  // its buffer kept from call to call
  text = WithoutLookAlikes(text, plain);
  AngleParts latitudeParts;
  AngleParts longitudeParts;
  ReadPositionParts(text, latitudeParts, longitudeParts, order);
  return CheckPositionParts(latitudeParts, longitudeParts, latitude, longitude, error, detail);
}

bool PositionAnglesMarked(std::u16string_view text, AxisOrder order) {
  thread_local std::u16string plain;  // its buffer kept from call to call
  text = WithoutLookAlikes(text, plain);
  AngleParts latitude;
  AngleParts longitude;
  ReadPositionParts(text, latitude, longitude, order);
  return latitude.present && longitude.present && latitude.marked && longitude.marked;
}

bool ParseAngleText(std::u16string_view text, Axis axis, double& angle, Status& error,
                    std::string_view& detail) {
  const bool isLatitude = axis == Axis::Latitude;
  const Status invalid = isLatitude ? Status::InvalidLatitude : Status::InvalidLongitude;
  detail = {};
  thread_local std::u16string plain;  // its buffer kept from call to call
  text = WithoutLookAlikes(text, plain);
  // One angle, its parts separated by blanks or not: "51 30 02.52 N" is one angle.
  Words words;
  SplitWords(text, words);
  std::size_t count = 0;
  const std::array<AngleWords, 2> angles = SplitAngles(words, true, count);
  if (count == 0 && !words.overflow) {
    error = isLatitude ? Status::LatitudeMissing : Status::LongitudeMissing;
    return false;
  }
  if (count != 1 || words.overflow) {
    error = invalid;
    detail = "the text holds more than one angle";
    return false;
  }
  AngleParts parts;
  FillAngle(&angles[0], axis, parts);
  const std::u16string_view letter = parts.texts.hemisphere;
  if (letter != NegativeHemisphere(axis) && letter != PositiveHemisphere(axis)) {
    error = isLatitude ? Status::LatitudeDirection : Status::LongitudeDirection;
    return false;
  }
  if (!ReadParts(axis, parts, angle, detail)) {
    error = invalid;
    return false;
  }
  return true;
}

}  // namespace gridmere
