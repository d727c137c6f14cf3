// SPDX-License-Identifier: MIT
// National Grid references as text: two grid letters, easting digits and northing
// digits, the digits counting metres inside the 100 km square the letters name.
//
// The first letter names a 500 km square of a 5 x 5 block whose south-west corner is
// at (kLetterGridOriginEasting, kLetterGridOriginNorthing); the second a 100 km square
// of the 5 x 5 block filling it. A letter's index i in kGridLetters is column i mod 5
// (west to east) and row i div 5 counted from the north.
#pragma once

#include <string>
#include <string_view>

namespace gridmere {

// A to Z without I.
inline constexpr std::u16string_view kGridLetters = u"ABCDEFGHJKLMNOPQRSTUVWXYZ";

inline constexpr double kMajorSquareSize = 500000.0;            // first letter, metres
inline constexpr double kMinorSquareSize = 100000.0;            // second letter, metres
inline constexpr double kLetterGridOriginEasting = -1000000.0;  // south-west corner, metres
inline constexpr double kLetterGridOriginNorthing = -500000.0;  // south-west corner, metres

// The National Grid itself, 0 <= easting < kNationalGridEastLimit and 0 <= northing <
// kNationalGridNorthLimit: the 7 x 13 squares of 100 km from SV to JM. The letter block
// reaches far beyond it, where the projection no longer holds.
inline constexpr double kNationalGridEastLimit = 700000.0;    // metres
inline constexpr double kNationalGridNorthLimit = 1300000.0;  // metres

// True when 0 <= easting < kNationalGridEastLimit and 0 <= northing <
// kNationalGridNorthLimit (metres); false for anything else, non-finite values too.
bool OnNationalGrid(double easting, double northing);

// Easting and northing (metres) to letters and five-digit texts, the digits rounded
// half up to whole metres; a position that rounds onto a square's edge is written in
// the next square. False, with the texts untouched, when the position lies outside the
// National Grid or rounds onto its east or north edge.
bool EastNorthToGridRef(double easting, double northing, std::u16string& letters,
                        std::u16string& eastingDigits, std::u16string& northingDigits);

// Easting and northing (metres) to letters and texts of digitsEach digits each (1 to
// 5), truncated to the south-west corner of the square of 10^(5 - digitsEach) m that
// holds the position, as the Ordnance Survey writes short references: never rounded,
// so a position never moves into the next square. False, with the texts untouched,
// off the National Grid or for another digitsEach.
bool EastNorthToTruncatedGridRef(double easting, double northing, int digitsEach,
                                 std::u16string& letters, std::u16string& eastingDigits,
                                 std::u16string& northingDigits);

// Letters and digit texts to easting and northing (metres). A digit text's length L
// sets its unit, 10^(5 - L) m: five characters are metres, three hundreds of metres,
// an empty text is 0. False when the letters text has fewer than two characters,
// either of its first two is not a grid letter or they name a square outside the
// National Grid, when a digit text holds anything but digits or its value, after
// scaling, is not below 100000 m, or when the sum rounds onto the grid's east or north
// edge.
// Writes the outputs only when true.
bool GridRefToEastNorth(const std::u16string& letters, const std::u16string& eastingDigits,
                        const std::u16string& northingDigits, double& easting, double& northing);

// Appends a reference's texts as one: "TG 51409 13177", the letters, easting and
// northing a space apart, or the letters alone ("TQ") when both digit texts are empty.
// The one writer of a reference's text, for every front end: the form's fields
// (UTF-16) and the library's references (ASCII) alike.
template <typename Char>
void AppendGridRefText(std::basic_string_view<Char> letters, std::basic_string_view<Char> easting,
                       std::basic_string_view<Char> northing, std::basic_string<Char>& out) {
  out += letters;
  if (easting.empty() && northing.empty()) {
    return;
  }
  out += Char{' '};
  out += easting;
  out += Char{' '};
  out += northing;
}

// A reference as numbers: its letters and each half's digits as a whole number.
struct GridRefDigits {
  char16_t letters[2];
  long long easting;    // digitsEach digits, zero-filled when written
  long long northing;   // digitsEach digits, zero-filled when written
  int digitsEach;       // 0 (the letters alone) to 5
  int letterCount = 2;  // 2 on the National Grid, 1 on the Irish Grid
};

// As EastNorthToGridRef, as numbers (five digits each).
bool RoundedGridRefDigits(double easting, double northing, GridRefDigits& reference);

// As EastNorthToTruncatedGridRef, as numbers; digitsEach 0 gives the letters alone.
bool TruncatedGridRefDigits(double easting, double northing, int digitsEach,
                            GridRefDigits& reference);

// The reference as AppendGridRefText writes it, in ASCII.
void AppendGridRefText(const GridRefDigits& reference, std::string& out);

// Upper-cases letters in place and cuts it after its leading run of grid letters.
void CleanGridLetters(std::u16string& letters);

// ---- The Irish Grid ----
// One letter names a 100 km square of a 5 x 5 block whose south-west corner is the
// false origin (V): kGridLetters' index i is column i mod 5 and row i div 5 from the
// north, as the National Grid's letters are laid out.

inline constexpr double kIrishGridLimit = 500000.0;  // east and north, metres

// True when 0 <= easting, northing < kIrishGridLimit (metres).
bool OnIrishGrid(double easting, double northing);

// As GridRefToEastNorth, for the Irish Grid's one letter (upper case) and its digits.
bool IrishGridRefToEastNorth(char16_t letter, const std::u16string& eastingDigits,
                             const std::u16string& northingDigits, double& easting,
                             double& northing);

// As RoundedGridRefDigits and TruncatedGridRefDigits, on the Irish Grid.
bool RoundedIrishGridRefDigits(double easting, double northing, GridRefDigits& reference);
bool TruncatedIrishGridRefDigits(double easting, double northing, int digitsEach,
                                 GridRefDigits& reference);

}  // namespace gridmere
