// SPDX-License-Identifier: MIT
// A whole position as people write it, in one text, or one angle of it in a column of
// its own: what a user pastes into the form, types on the page, hands to the
// command-line tool or keeps in a CSV file. Every front end reads it here,
// so all of them take the same texts and refuse the rest with the same messages.
//
// A position text holds a latitude and a longitude, in this order, or in either order
// when both carry hemisphere letters ("0.1246W 51.5007N"). They are separated by white
// space, a comma or both. Each angle is written in one of these notations:
//
//   52:39:27.253N   52:39.4542N   52.657570N      colons, the letter after
//   52°39′27.253″N  52°39'27.253"N  52° 39′ N      degree, minute and second marks
//   51 30 02.52 N   N51.5007   n 51 30 2.5        parts separated by spaces; the
//                                                 letter after (any case, a space
//                                                 before it allowed) or before
//   52.65757   -0.1246   +1.5                     signed decimals without a letter:
//   -1.246e-1  8.5E-05                            north or east unless negative,
//                                                 an exponent allowed
//
// Only the last part of an angle may have decimals; whole degrees and minutes are
// digits. Parts separated by spaces belong to the angle whose letter follows them (or,
// with the letters before, to the angle of the letter before them), unless the words
// already make two angles: "52 1E" is 52 north and 1 east. A sign goes only
// with a decimal and never with a letter. "°" may also be written "º"; "′" may be "'"
// or "’"; "″" may be '"'. The look-alikes of blanks, signs and marks (look_alikes.h)
// read as what they stand for.
//
// The latitude comes first in a pair, unless the letters say otherwise or the caller
// gives AxisOrder::LongitudeFirst, when the longitude does unless the letters say
// otherwise.
//
// The range rules and messages are the form's own ("to grid ref"): a text in one of
// the notations gives the number texts of that notation, as the form's fields of it
// would hold them, anything else leaves them empty, and the form's checks refuse it
// in their order.
// The hemisphere message comes only when the letter is the fault (a letter that is
// not one of the axis, or none with a notation that needs one); an angle that is no
// angle at all gets "Invalid latitude entered" or "Invalid longitude entered".
//
// UTF-16 in, no I/O and no threads: fit for every front end, the WebAssembly page
// included.
#pragma once

#include <string_view>

#include "codec/angle_text.h"
#include "gridmere/types.hpp"

namespace gridmere {

// One angle as the text wrote it: the number texts of its notation (views into the
// text, the others empty) and its hemisphere letter, upper case ("N", "Q"), or the
// letter its sign gives, or empty.
struct AngleParts {
  DisplayFormat format = DisplayFormat::FormatDecimal;
  AngleViews texts;
  bool present = false;   // the text holds this angle, whether or not it reads
  bool exponent = false;  // the decimal degrees carry an exponent ("8.5e-05")
  // The angle carries a hemisphere letter, a degree mark or a decimal point: an angle
  // beyond doubt, where whole numbers alone ("51 30") may be anything.
  bool marked = false;
};

// Splits a position text into the parts of its latitude and its longitude. Never
// fails: what does not read leaves its number texts empty for the checks to refuse.
// The parts are views of text, which must not hold look-alikes (WithoutLookAlikes).
void ReadPositionParts(std::u16string_view text, AngleParts& latitude, AngleParts& longitude,
                       AxisOrder order = AxisOrder::LatitudeFirst);

// The checks of the form's "to grid ref" on the parts of a position, in its order: the
// hemisphere letters ("N"/"S", then "W"/"E"), then the latitude, then the longitude;
// before each angle's letter, that the angle is there at all (LatitudeMissing,
// LongitudeMissing). False with error set, the angles untouched, when one fails; an
// angle that does not read also has what is wrong with it in detail (AngleFault),
// which is empty otherwise.
bool CheckPositionParts(const AngleParts& latitudeParts, const AngleParts& longitudeParts,
                        double& latitude, double& longitude, Status& error,
                        std::string_view& detail);

// Reads the position text to signed degrees (north and east positive): the parts, then
// their checks. The commonest texts of all, two bare decimals ("52.65757 -0.1246",
// "52.65757,-0.1246") or two decimals each with its letter ("52.65757N 0.1246W"), are
// read straight to the same doubles. False, with error set
// and the angles untouched, when a check fails; detail as CheckPositionParts gives it.
bool ParsePositionText(std::u16string_view text, double& latitude, double& longitude, Status& error,
                       std::string_view& detail, AxisOrder order = AxisOrder::LatitudeFirst);

// True when the text holds two angles, both beyond doubt (AngleParts::marked): a number
// after them cannot be a part of either.
bool PositionAnglesMarked(std::u16string_view text, AxisOrder order = AxisOrder::LatitudeFirst);

// Reads a text that holds one angle of axis alone (a column of latitudes or of
// longitudes), in any notation a position's angle takes. False with error set, angle
// untouched: LatitudeMissing / LongitudeMissing when it holds nothing, the direction
// message for a letter that is not one of the axis, InvalidLatitude /
// InvalidLongitude for anything else; detail, a fixed text, says that a text held more
// than one angle, else it is empty.
bool ParseAngleText(std::u16string_view text, Axis axis, double& angle, Status& error,
                    std::string_view& detail);

}  // namespace gridmere
