// SPDX-License-Identifier: MIT
#include "codec/reference_text.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "codec/entry_chars.h"
#include "codec/grid_ref.h"
#include "codec/look_alikes.h"
#include "codec/number_scan.h"

namespace gridmere {

namespace {

using namespace entry_chars;  // IsBlank, IsDigit, IsDigits, IsDecimal

constexpr std::size_t kMaxDigitsEach = 5;  // a group of five counts whole metres

constexpr std::string_view kNotDigits = "the easting and northing must be digits";
constexpr std::string_view kUnequalGroups =
    "the easting and northing need the same number of digits";
constexpr std::string_view kOddRun = "a single run of digits needs an even number of them";
constexpr std::string_view kTooManyDigits = "at most five digits each";
constexpr std::string_view kSquareOffGrid = "the square lies outside the National Grid";
constexpr std::string_view kNotMetres =
    "a numeric reference is an easting and a northing in metres";

constexpr std::string_view kNotOneNumber = "an easting or a northing is one number in metres";
constexpr std::string_view kNegative = "an easting or a northing is never negative";

constexpr std::string_view kIrishSquareOffGrid = "the square lies outside the Irish Grid";
constexpr std::string_view kIrishPointOffGrid = "the position lies outside the Irish Grid";
constexpr std::string_view kItmNotMetres =
    "ITM coordinates are an easting and a northing in metres";

// What differs between the grids' readers: how many letters, the statuses and texts of
// a refusal, and the grid's extent.
struct ReferenceRules {
  std::size_t letters;  // 2 on the National Grid, 1 on the Irish Grid, 0 for ITM
  Status badLetters;
  Status badReference;
  std::string_view notMetres;
  std::string_view squareOffGrid;
  std::string_view pointOffGrid;
  bool (*onGrid)(double easting, double northing);
  Grid grid;
};

bool OnItmExtent(double easting, double northing) {
  // ITM's false origin puts the whole island between 400 and 800 km east and 500 and
  // 1000 km north; where the grid holds is decided by the place, later.
  return easting >= 0.0 && easting < 1000000.0 && northing >= 0.0 && northing < 1500000.0;
}

constexpr ReferenceRules kNationalRules{2,
                                        Status::InvalidGridLetters,
                                        Status::BadGridReference,
                                        kNotMetres,
                                        kSquareOffGrid,
                                        kPointOffGrid,
                                        OnNationalGrid,
                                        Grid::National};
constexpr ReferenceRules kIrishRules{1,
                                     Status::InvalidIrishGridLetter,
                                     Status::BadIrishGridReference,
                                     kNotMetres,
                                     kIrishSquareOffGrid,
                                     kIrishPointOffGrid,
                                     OnIrishGrid,
                                     Grid::Irish};
constexpr ReferenceRules kItmRules{0,
                                   Status::BadItmCoordinates,
                                   Status::BadItmCoordinates,
                                   kItmNotMetres,
                                   kItmPointOff,
                                   kItmPointOff,
                                   OnItmExtent,
                                   Grid::Itm};

// A number that may have a minus sign: the sign, and the number without it.
bool TakeMinus(std::u16string_view& number) {
  const bool minus = !number.empty() && number.front() == u'-';
  if (minus) {
    number.remove_prefix(1);
  }
  return minus;
}

// Whether text starts as a number does: a digit, or a sign or point and then a digit.
bool StartsAsNumber(std::u16string_view text) {
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+' || text.front() == u'.')) {
    text.remove_prefix(1);
  }
  return !text.empty() && IsDigit(text.front());
}

bool IsSeparator(char16_t c) { return IsBlank(c) || c == u','; }

// Splits text into its words, separated by blanks and commas; false when there are
// more than two.
bool SplitGroups(std::u16string_view text, std::array<std::u16string_view, 2>& groups,
                 std::size_t& count) {
  count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsSeparator(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) {
      ++i;
    }
    if (count == groups.size()) {
      return false;
    }
    groups[count++] = text.substr(start, i - start);
  }
  return true;
}

bool Refuse(Status& error, std::string_view& detail, Status why, std::string_view what) {
  error = why;
  detail = what;
  return false;
}

bool ParseNumericReference(std::u16string_view text, const ReferenceRules& rules,
                           GridSquare& square, Status& error, std::string_view& detail) {
  const Status bad = rules.badReference;
  std::array<std::u16string_view, 2> groups;
  std::size_t count = 0;
  if (!SplitGroups(text, groups, count) || count != 2) {
    return Refuse(error, detail, bad, rules.notMetres);
  }
  std::u16string_view eastingText = groups[0];
  std::u16string_view northingText = groups[1];
  const bool negativeEasting = TakeMinus(eastingText);
  const bool negative = TakeMinus(northingText) || negativeEasting;
  if (!IsDecimal(eastingText) || !IsDecimal(northingText)) {
    return Refuse(error, detail, bad, rules.notMetres);
  }
  double easting = 0.0;
  double northing = 0.0;
  ScanReal(eastingText, easting);
  ScanReal(northingText, northing);
  // Two small numbers with decimals are far likelier a latitude and longitude than a
  // point in the sea south-west of the Scillies.
  const bool decimals = eastingText.find(u'.') != std::u16string_view::npos ||
                        northingText.find(u'.') != std::u16string_view::npos;
  if (decimals && easting < 1000.0 && northing < 1000.0) {
    return Refuse(error, detail, bad, kLooksLikeLatLong);
  }
  if (negative) {
    return Refuse(error, detail, bad, kNegative);
  }
  if (!rules.onGrid(easting, northing)) {
    return Refuse(error, detail, bad, rules.pointOffGrid);
  }
  square = GridSquare{easting, northing, 1.0, true, 5, rules.grid};
  return true;
}

bool ParseReference(std::u16string_view text, const ReferenceRules& rules, GridSquare& square,
                    Status& error, std::string_view& detail) {
  thread_local std::u16string plain;  // its buffer kept from call to call
  text = WithoutLookAlikes(text, plain);
  while (!text.empty() && IsBlank(text.front())) {
    text.remove_prefix(1);
  }
  if (rules.letters == 0 || StartsAsNumber(text)) {
    return ParseNumericReference(text, rules, square, error, detail);
  }
  // The letters run to the first blank or digit; the form's clean-up must keep all of
  // them, and as many as the grid has.
  std::size_t lettersEnd = 0;
  while (lettersEnd < text.size() && !IsSeparator(text[lettersEnd]) && !IsDigit(text[lettersEnd])) {
    ++lettersEnd;
  }
  if (lettersEnd != rules.letters) {
    // One letter and then digits alone reads as the Irish Grid's.
    const bool irish = rules.grid == Grid::National && lettersEnd == 1 &&
                       std::all_of(text.begin() + 1, text.end(),
                                   [](char16_t c) { return IsDigit(c) || IsSeparator(c); });
    return Refuse(error, detail, rules.badLetters, irish ? kIrishGridHint : std::string_view());
  }
  std::u16string letters(text.substr(0, lettersEnd));
  CleanGridLetters(letters);
  if (letters.size() != rules.letters) {
    return Refuse(error, detail, rules.badLetters, {});
  }
  const Status bad = rules.badReference;

  std::array<std::u16string_view, 2> groups;
  std::size_t count = 0;
  if (!SplitGroups(text.substr(lettersEnd), groups, count) || (count > 0 && !IsDigits(groups[0])) ||
      (count > 1 && !IsDigits(groups[1]))) {
    return Refuse(error, detail, bad, kNotDigits);
  }
  if (count == 1) {
    // One run of digits is the easting and the northing in equal halves.
    const std::u16string_view run = groups[0];
    if (run.size() % 2 != 0) {
      return Refuse(error, detail, bad, kOddRun);
    }
    groups[0] = run.substr(0, run.size() / 2);
    groups[1] = run.substr(run.size() / 2);
  } else if (count == 2 && groups[0].size() != groups[1].size()) {
    return Refuse(error, detail, bad, kUnequalGroups);
  }
  if (groups[0].size() > kMaxDigitsEach) {
    return Refuse(error, detail, bad, kTooManyDigits);
  }

  const std::u16string eastingDigits(groups[0]);
  const std::u16string northingDigits(groups[1]);
  double easting = 0.0;
  double northing = 0.0;
  // Digits are checked above, so only the square can be refused here.
  const bool named =
      rules.grid == Grid::National
          ? GridRefToEastNorth(letters, eastingDigits, northingDigits, easting, northing)
          : IrishGridRefToEastNorth(letters[0], eastingDigits, northingDigits, easting, northing);
  if (!named) {
    return Refuse(error, detail, bad, rules.squareOffGrid);
  }
  double size = kMinorSquareSize;
  for (std::size_t i = 0; i < groups[0].size(); ++i) {
    size /= 10.0;
  }
  square =
      GridSquare{easting, northing, size, false, static_cast<int>(groups[0].size()), rules.grid};
  return true;
}

}  // namespace

bool ParseReferenceText(std::u16string_view text, GridSquare& square, Status& error,
                        std::string_view& detail) {
  return ParseReference(text, kNationalRules, square, error, detail);
}

bool ParseIrishReferenceText(std::u16string_view text, GridSquare& square, Status& error,
                             std::string_view& detail) {
  return ParseReference(text, kIrishRules, square, error, detail);
}

bool ParseItmText(std::u16string_view text, GridSquare& square, Status& error,
                  std::string_view& detail) {
  return ParseReference(text, kItmRules, square, error, detail);
}

bool ParseMetresText(std::u16string_view text, Status missing, double& metres, Status& error,
                     std::string_view& detail) {
  thread_local std::u16string plain;  // its buffer kept from call to call
  text = WithoutLookAlikes(text, plain);
  std::array<std::u16string_view, 2> groups;
  std::size_t count = 0;
  const bool split = SplitGroups(text, groups, count);
  if (split && count == 0) {
    return Refuse(error, detail, missing, {});
  }
  std::u16string_view number = groups[0];
  const bool negative = TakeMinus(number);
  if (!split || count != 1 || !IsDecimal(number)) {
    return Refuse(error, detail, Status::BadGridReference, kNotOneNumber);
  }
  if (negative) {
    return Refuse(error, detail, Status::BadGridReference, kNegative);
  }
  ScanReal(number, metres);
  return true;
}

}  // namespace gridmere
