// SPDX-License-Identifier: MIT
#include "codec/grid_ref.h"

#include <array>
#include <cmath>

#include "codec/number_print.h"
#include "codec/number_scan.h"
#include "codec/text_case.h"

namespace gridmere {

namespace {

constexpr int kSquaresPerSide = 5;
constexpr int kDigitsPerSquare = 100000;  // whole metres across a 100 km square
constexpr int kMetreDigits = 5;           // digits of a text that counts whole metres

// The National Grid's edges as 100 km squares counted from the letter block's west
// and south edges: columns kGridWestColumn .. kGridEastColumn - 1, and so for rows.
constexpr int SquaresFromBlockEdge(double gridEdge, double blockOrigin) {
  return static_cast<int>((gridEdge - blockOrigin) / kMinorSquareSize);
}
constexpr int kGridWestColumn = SquaresFromBlockEdge(0.0, kLetterGridOriginEasting);
constexpr int kGridEastColumn =
    SquaresFromBlockEdge(kNationalGridEastLimit, kLetterGridOriginEasting);
constexpr int kGridSouthRow = SquaresFromBlockEdge(0.0, kLetterGridOriginNorthing);
constexpr int kGridNorthRow =
    SquaresFromBlockEdge(kNationalGridNorthLimit, kLetterGridOriginNorthing);

// The 100 km square of a column or row of both letters, counted from the block's edge.
int SquareIndex(int major, int minor) { return major * kSquaresPerSide + minor; }

// Square index along one axis (column, or row counted from the south) at both
// levels, and the whole metres inside the 100 km square.
struct AxisPosition {
  int major;
  int minor;
  int metres;
};

// Splits an offset into the letter block (metres, 0 <= offset < 2500000) into its
// squares and rounded metres. A remainder that rounds to 100000 m carries into the
// next square; false when the carry leaves the block.
bool SplitOffset(double offset, AxisPosition& position) {
  const double k1 = 1.0 / kMajorSquareSize;
  const int major = static_cast<int>(offset * k1);
  const double inMajor = offset - major * kMajorSquareSize;
  const double k2 = 1.0 / kMinorSquareSize;
  const int minor = static_cast<int>(inMajor * k2);
  const double inMinor = inMajor - minor * kMinorSquareSize;
  position = AxisPosition{major, minor, static_cast<int>(inMinor + 0.5)};

  if (position.metres >= kDigitsPerSquare) {
    position.metres -= kDigitsPerSquare;
    ++position.minor;
  }
  if (position.minor >= kSquaresPerSide) {
    position.minor -= kSquaresPerSide;
    ++position.major;
  }
  return position.major < kSquaresPerSide;
}

// The index of each ASCII character in kGridLetters, or -1: one table for reading
// letters and for cleaning them, built from the one alphabet.
constexpr std::array<int, 128> MakeLetterIndex() {
  std::array<int, 128> index{};
  index.fill(-1);
  int i = 0;
  for (const char16_t letter : kGridLetters) {
    index[letter] = i++;
  }
  return index;
}

constexpr std::array<int, 128> kLetterIndex = MakeLetterIndex();

// The index of c in kGridLetters, or -1 when it is not a grid letter.
int GridLetterIndex(char16_t c) { return c < kLetterIndex.size() ? kLetterIndex[c] : -1; }

// The letter of a cell of a 5 x 5 block: index column - 5 * row + 20, the row counted
// from the south.
char16_t LetterAt(int column, int rowFromSouth) {
  const int lastRow = kSquaresPerSide - 1;
  return kGridLetters[static_cast<std::size_t>(column +
                                               kSquaresPerSide * (lastRow - rowFromSouth))];
}

// Reads one digit text in the unit its length gives; false when the value is not a
// distance inside a 100 km square.
bool ReadDigits(const std::u16string& text, double& metres) {
  // Digits alone, as the form's digits-only fields and every reader of a reference
  // give them; an empty text counts as 0.
  double value = 0.0;
  if (!text.empty() && !(IsBareNumber(text, false) && ScanReal(text, value))) {
    return false;
  }
  value = std::pow(10.0, kMetreDigits - static_cast<double>(text.size())) * value;
  if (!std::isfinite(value) || !(value >= 0.0) || !(value < kMinorSquareSize)) {
    return false;
  }
  metres = value;
  return true;
}

}  // namespace

bool OnNationalGrid(double easting, double northing) {
  return easting >= 0.0 && easting < kNationalGridEastLimit && northing >= 0.0 &&
         northing < kNationalGridNorthLimit;
}

bool RoundedGridRefDigits(double easting, double northing, GridRefDigits& reference) {
  if (!OnNationalGrid(easting, northing)) {
    return false;
  }
  const double x = easting - kLetterGridOriginEasting;
  const double y = northing - kLetterGridOriginNorthing;
  AxisPosition column{};
  AxisPosition row{};
  if (!SplitOffset(x, column) || !SplitOffset(y, row) ||
      SquareIndex(column.major, column.minor) >= kGridEastColumn ||
      SquareIndex(row.major, row.minor) >= kGridNorthRow) {
    return false;
  }
  reference = GridRefDigits{{LetterAt(column.major, row.major), LetterAt(column.minor, row.minor)},
                            column.metres,
                            row.metres,
                            kMetreDigits};
  return true;
}

bool TruncatedGridRefDigits(double easting, double northing, int digitsEach,
                            GridRefDigits& reference) {
  if (!OnNationalGrid(easting, northing) || digitsEach < 0 || digitsEach > kMetreDigits) {
    return false;
  }
  // Whole metres on the grid are exact integers: the squares and digits come from
  // integer division, with no rounding that could reach the next square.
  const auto metresEast = static_cast<long long>(std::floor(easting));
  const auto metresNorth = static_cast<long long>(std::floor(northing));
  const int column = static_cast<int>(metresEast / kDigitsPerSquare) + kGridWestColumn;
  const int row = static_cast<int>(metresNorth / kDigitsPerSquare) + kGridSouthRow;
  long long unit = 1;
  for (int i = digitsEach; i < kMetreDigits; ++i) {
    unit *= 10;
  }
  reference = GridRefDigits{{LetterAt(column / kSquaresPerSide, row / kSquaresPerSide),
                             LetterAt(column % kSquaresPerSide, row % kSquaresPerSide)},
                            metresEast % kDigitsPerSquare / unit,
                            metresNorth % kDigitsPerSquare / unit,
                            digitsEach};
  return true;
}

namespace {

// The reference's texts in the form's fields.
void WriteFields(const GridRefDigits& reference, std::u16string& letters,
                 std::u16string& eastingDigits, std::u16string& northingDigits) {
  letters.assign(reference.letters, 2);
  FormatZeroPadded(reference.easting, reference.digitsEach, eastingDigits);
  FormatZeroPadded(reference.northing, reference.digitsEach, northingDigits);
}

}  // namespace

bool EastNorthToGridRef(double easting, double northing, std::u16string& letters,
                        std::u16string& eastingDigits, std::u16string& northingDigits) {
  GridRefDigits reference{};
  if (!RoundedGridRefDigits(easting, northing, reference)) {
    return false;
  }
  WriteFields(reference, letters, eastingDigits, northingDigits);
  return true;
}

bool EastNorthToTruncatedGridRef(double easting, double northing, int digitsEach,
                                 std::u16string& letters, std::u16string& eastingDigits,
                                 std::u16string& northingDigits) {
  GridRefDigits reference{};
  if (digitsEach < 1 || !TruncatedGridRefDigits(easting, northing, digitsEach, reference)) {
    return false;
  }
  WriteFields(reference, letters, eastingDigits, northingDigits);
  return true;
}

void AppendGridRefText(const GridRefDigits& reference, std::string& out) {
  // Two zero-filled numbers of at most five digits: ASCII, written straight.
  std::array<char, std::size_t{2} * kMetreDigits> digits{};
  const auto width = static_cast<std::size_t>(reference.digitsEach);
  long long east = reference.easting;
  long long north = reference.northing;
  for (std::size_t k = width; k-- > 0;) {
    digits[k] = static_cast<char>('0' + east % 10);
    digits[width + k] = static_cast<char>('0' + north % 10);
    east /= 10;
    north /= 10;
  }
  const char letters[2] = {static_cast<char>(reference.letters[0]),
                           static_cast<char>(reference.letters[1])};
  AppendGridRefText(std::string_view(letters, reference.letterCount == 1 ? 1 : 2),
                    std::string_view(digits.data(), width),
                    std::string_view(digits.data() + width, width), out);
}

bool GridRefToEastNorth(const std::u16string& letters, const std::u16string& eastingDigits,
                        const std::u16string& northingDigits, double& easting, double& northing) {
  if (letters.size() < 2) {
    return false;
  }
  const int first = GridLetterIndex(letters[0]);
  const int second = GridLetterIndex(letters[1]);
  if (first < 0 || second < 0) {
    return false;
  }
  double e = 0.0;
  double n = 0.0;
  if (!ReadDigits(eastingDigits, e) || !ReadDigits(northingDigits, n)) {
    return false;
  }
  const int lastRow = kSquaresPerSide - 1;
  const int col1 = first % kSquaresPerSide;
  const int row1 = lastRow - first / kSquaresPerSide;
  const int col2 = second % kSquaresPerSide;
  const int row2 = lastRow - second / kSquaresPerSide;
  const int column = SquareIndex(col1, col2);
  const int row = SquareIndex(row1, row2);
  if (column < kGridWestColumn || column >= kGridEastColumn || row < kGridSouthRow ||
      row >= kGridNorthRow) {
    return false;
  }
  const double north =
      ((row2 * kMinorSquareSize + n) + row1 * kMajorSquareSize) + kLetterGridOriginNorthing;
  const double east =
      ((col2 * kMinorSquareSize + e) + col1 * kMajorSquareSize) + kLetterGridOriginEasting;
  // Digits a hair below 100000 m can round, in these sums, onto the next square; in
  // the last squares that is the grid's edge, which no reference names.
  if (!(north < kNationalGridNorthLimit) || !(east < kNationalGridEastLimit)) {
    return false;
  }
  northing = north;
  easting = east;
  return true;
}

bool OnIrishGrid(double easting, double northing) {
  return easting >= 0.0 && easting < kIrishGridLimit && northing >= 0.0 &&
         northing < kIrishGridLimit;
}

bool IrishGridRefToEastNorth(char16_t letter, const std::u16string& eastingDigits,
                             const std::u16string& northingDigits, double& easting,
                             double& northing) {
  const int index = GridLetterIndex(letter);
  double e = 0.0;
  double n = 0.0;
  if (index < 0 || !ReadDigits(eastingDigits, e) || !ReadDigits(northingDigits, n)) {
    return false;
  }
  const int column = index % kSquaresPerSide;
  const int row = kSquaresPerSide - 1 - index / kSquaresPerSide;
  const double east = column * kMinorSquareSize + e;
  const double north = row * kMinorSquareSize + n;
  if (!OnIrishGrid(east, north)) {
    return false;
  }
  easting = east;
  northing = north;
  return true;
}

bool RoundedIrishGridRefDigits(double easting, double northing, GridRefDigits& reference) {
  if (!OnIrishGrid(easting, northing)) {
    return false;
  }
  // Half up to the metre; a metre that rounds onto the block's east or north edge has
  // no letter.
  const auto metresEast = static_cast<long long>(std::floor(easting + 0.5));
  const auto metresNorth = static_cast<long long>(std::floor(northing + 0.5));
  if (!OnIrishGrid(static_cast<double>(metresEast), static_cast<double>(metresNorth))) {
    return false;
  }
  return TruncatedIrishGridRefDigits(static_cast<double>(metresEast),
                                     static_cast<double>(metresNorth), kMetreDigits, reference);
}

bool TruncatedIrishGridRefDigits(double easting, double northing, int digitsEach,
                                 GridRefDigits& reference) {
  if (!OnIrishGrid(easting, northing) || digitsEach < 0 || digitsEach > kMetreDigits) {
    return false;
  }
  const auto metresEast = static_cast<long long>(std::floor(easting));
  const auto metresNorth = static_cast<long long>(std::floor(northing));
  long long unit = 1;
  for (int i = digitsEach; i < kMetreDigits; ++i) {
    unit *= 10;
  }
  reference = GridRefDigits{{LetterAt(static_cast<int>(metresEast / kDigitsPerSquare),
                                      static_cast<int>(metresNorth / kDigitsPerSquare)),
                             u'\0'},
                            metresEast % kDigitsPerSquare / unit,
                            metresNorth % kDigitsPerSquare / unit,
                            digitsEach,
                            1};
  return true;
}

void CleanGridLetters(std::u16string& letters) {
  UpperCaseInPlace(letters);
  std::size_t run = 0;
  while (run < letters.size() && GridLetterIndex(letters[run]) >= 0) {
    ++run;
  }
  letters.resize(run);
}

}  // namespace gridmere
