// SPDX-License-Identifier: MIT
// Fuzzes the grid-reference codec: any letters and digit texts through the letter
// clean-up and the reading. It never crashes; a reference that reads lies inside the
// National Grid and is written back with the same letters, unless its digits round up
// onto the edge of their 100 km square and so carry into the next one.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "codec/grid_ref.h"
#include "codec/text_case.h"
#include "fuzz_support.h"

namespace gridmere {
namespace {

using fuzz::Check;

bool IsDigits(const std::u16string& text) {
  return text.size() == 5 && text.find_first_not_of(u"0123456789") == std::u16string::npos;
}

// Metres of a position inside the 100 km square named by a letter's index, one axis.
double OffsetInSquare(double position, double origin, double majorIndex, double minorIndex) {
  return position - ((minorIndex * kMinorSquareSize + majorIndex * kMajorSquareSize) + origin);
}

void CheckReference(const std::u16string& letters, const std::u16string& eastingDigits,
                    const std::u16string& northingDigits) {
  double easting = 0.0;
  double northing = 0.0;
  if (!GridRefToEastNorth(letters, eastingDigits, northingDigits, easting, northing)) {
    return;
  }
  Check(std::isfinite(easting) && std::isfinite(northing), "a reference reads as finite");
  Check(easting >= 0.0 && easting < kNationalGridEastLimit, "the easting lies in the grid");
  Check(northing >= 0.0 && northing < kNationalGridNorthLimit, "the northing lies in the grid");

  const std::size_t first = kGridLetters.find(letters[0]);
  const std::size_t second = kGridLetters.find(letters[1]);
  const double eastInSquare =
      OffsetInSquare(easting, kLetterGridOriginEasting, static_cast<double>(first % 5),
                     static_cast<double>(second % 5));
  const double northInSquare =
      OffsetInSquare(northing, kLetterGridOriginNorthing, static_cast<double>(4 - first / 5),
                     static_cast<double>(4 - second / 5));
  // Within half a metre of the square's upper edge the rounding may carry.
  const double carryFrom = kMinorSquareSize - 0.5 - 1e-6;
  const bool mayCarry = eastInSquare >= carryFrom || northInSquare >= carryFrom;

  std::u16string backLetters = u"unchanged";
  std::u16string backEasting = u"unchanged";
  std::u16string backNorthing = u"unchanged";
  if (!EastNorthToGridRef(easting, northing, backLetters, backEasting, backNorthing)) {
    Check(mayCarry, "a position read from a reference writes back");
    Check(
        backLetters == u"unchanged" && backEasting == u"unchanged" && backNorthing == u"unchanged",
        "a refused position leaves the texts as they were");
    return;
  }
  Check(IsDigits(backEasting) && IsDigits(backNorthing), "digits are written as five digits");
  Check(mayCarry || backLetters == letters.substr(0, 2),
        "a reference writes back with the same letters");

  double againEasting = 0.0;
  double againNorthing = 0.0;
  Check(GridRefToEastNorth(backLetters, backEasting, backNorthing, againEasting, againNorthing),
        "a written reference reads");
  Check(std::fabs(againEasting - easting) <= 0.5 && std::fabs(againNorthing - northing) <= 0.5,
        "a written reference is the position to the nearest metre");
}

}  // namespace
}  // namespace gridmere

// Input: the letters, easting-digits and northing-digits texts, the first two each
// ended by a backslash and one other byte.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gridmere;
  FuzzedDataProvider provider(data, size);
  const std::u16string typed = fuzz::ToUnits(provider.ConsumeRandomLengthString());
  const std::u16string eastingDigits = fuzz::ToUnits(provider.ConsumeRandomLengthString());
  const std::u16string northingDigits = fuzz::ToUnits(provider.ConsumeRemainingBytesAsString());

  // The reader is documented for any texts, not only cleaned letters.
  CheckReference(typed, eastingDigits, northingDigits);

  std::u16string letters = typed;
  CleanGridLetters(letters);
  std::u16string upper = typed;
  UpperCaseInPlace(upper);
  Check(upper.compare(0, letters.size(), letters) == 0,
        "the clean-up keeps a prefix of the upper-cased text");
  Check(letters.find_first_not_of(kGridLetters.data(), 0, kGridLetters.size()) ==
            std::u16string::npos,
        "the clean-up keeps only grid letters");
  Check(letters.size() == upper.size() ||
            kGridLetters.find(upper[letters.size()]) == std::u16string_view::npos,
        "the clean-up stops at the first character that is not a grid letter");
  CheckReference(letters, eastingDigits, northingDigits);
  return 0;
}
