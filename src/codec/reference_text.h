// SPDX-License-Identifier: MIT
// A whole National Grid reference as people write it, in one text: what a user pastes
// into the form, types on the page or hands to the command-line tool. Every front end
// reads it here, so all of them take the same texts and give the same messages.
//
// Two notations:
//
//   TG 51409 13177   TG5140913177   tg 514 131   TQ 3 7   TQ   tq 302,796
//       Two grid letters (any case), then 0 to 10 digits: two groups of the same
//       length (separated by white space or a comma), or a single run of even length
//       that splits in half. Each group counts in the unit its length gives, as the
//       form's fields do: 5 digits metres, 3 digits hundreds of metres, none the whole
//       100 km square. The reference names a square, given by its south-west corner.
//
//   651409 313177   651409,313177   651409.903 313177.270   461000 1141000
//       A numeric reference: the full easting and northing in metres (decimals
//       allowed, seven-digit northings for Orkney and Shetland). It names a point.
//       Two numbers under 1000 with decimals are refused as the latitude and
//       longitude they look like, and a negative one as never on the grid.
//
// Either must lie on the National Grid (0 <= easting < 700000, 0 <= northing <
// 1300000). A refusal is one of the form's messages ("Invalid OS grid letters", "Bad
// OS grid reference") and, where there is more to say, a detail for after it:
// "Bad OS grid reference: the easting and northing need the same number of digits".
//
// UTF-16 in, no I/O and no threads: fit for every front end, the WebAssembly page
// included.
#pragma once

#include <string>
#include <string_view>

#include "gridmere/types.hpp"

namespace gridmere {

// Reads a reference text. True with square set; false with error set
// (InvalidGridLetters or BadGridReference) and detail either empty or a fixed text
// saying what is wrong; square is then untouched.
bool ParseReferenceText(std::u16string_view text, GridSquare& square, Status& error,
                        std::string_view& detail);

// Reads one number of metres, as a column of eastings or northings holds it: decimal
// digits with at most one point, blanks around them aside. False with error set:
// missing (EastingMissing or NorthingMissing, as the caller gives) when the text holds
// nothing, else BadGridReference with a fixed text in detail.
bool ParseMetresText(std::u16string_view text, Status missing, double& metres, Status& error,
                     std::string_view& detail);

// As ParseReferenceText, an Irish Grid reference: one letter and digits by the same
// rules ("O 15900 34671", "O1590034671", "o 159 346"), or a numeric one in metres;
// InvalidIrishGridLetter or BadIrishGridReference.
bool ParseIrishReferenceText(std::u16string_view text, GridSquare& square, Status& error,
                             std::string_view& detail);

// ITM coordinates: an easting and a northing in metres ("715830 734697"), read as a
// numeric reference is; BadItmCoordinates.
bool ParseItmText(std::u16string_view text, GridSquare& square, Status& error,
                  std::string_view& detail);

// The detail of a point that lies off the National Grid.
inline constexpr std::string_view kPointOffGrid = "the position lies outside the National Grid";

// The detail of an Irish Grid reference whose point lies away from Ireland.
inline constexpr std::string_view kIrishPointOffRange =
    "the position lies outside the Irish Grid's range";

// The detail of ITM coordinates away from Ireland.
inline constexpr std::string_view kItmPointOff = "the position lies outside ITM's range";

}  // namespace gridmere
