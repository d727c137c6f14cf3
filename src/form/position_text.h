// A whole position as people write it, in one text: what a user pastes into the form,
// types on the page or hands to the command-line tool. Every front end reads it here,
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
//                                                 north or east unless negative
//
// Only the last part of an angle may have decimals; whole degrees and minutes are
// digits. Parts separated by spaces belong to the angle whose letter follows them (or,
// with the letters before, to the angle of the letter before them), unless the words
// already make two angles: "52 1E" is 52 north and 1 east. A sign goes only
// with a decimal and never with a letter. "°" may also be written "º"; "′" may be "'"
// or "’"; "″" may be '"'.
//
// The range rules and messages are the form's own ("to grid ref"): a text in one of
// the notations goes into the form's fields of that notation, anything else leaves the
// number fields of its axis empty, so that the form's checks refuse it in their order.
// The hemisphere message comes only when the letter is the fault (a letter that is
// not one of the axis, or none with a notation that needs one); an angle that is no
// angle at all gets "Invalid latitude entered" or "Invalid longitude entered".
//
// UTF-16 in, no I/O and no threads: fit for every front end, the WebAssembly page
// included.
#pragma once

#include <string_view>

#include "form/commands.h"
#include "form/form_fields.h"

namespace gridmere {

// Puts the position text into every latitude and longitude field of fields (the six
// of each axis are cleared first) and gives each angle's display format. Never fails:
// what does not read is left for the form's checks. The texts written are the
// parts as typed, not held to the widths of the form's controls.
void PositionTextToFields(std::u16string_view text, FormFields& fields,
                          DisplayFormat& latitudeFormat, DisplayFormat& longitudeFormat);

// Reads the position text to signed degrees (north and east positive) with the form's
// checks in the form's order. False, with error set and the angles untouched, when
// a check fails.
bool ParsePositionText(std::u16string_view text, double& latitude, double& longitude,
                       CommandError& error);

// As above, with the latitude and longitude fields of fields as working space: what
// they hold afterwards is unspecified. Two bare decimals, the commonest text of all
// ("52.65757 -0.1246", "52.65757,-0.1246"), are read without going through the
// fields, to the same doubles.
bool ParsePositionText(std::u16string_view text, FormFields& fields, double& latitude,
                       double& longitude, CommandError& error);

// The reading of every text through the fields: PositionTextToFields, then the form's
// checks (ReadPosition). ParsePositionText gives the same answer for every text.
bool ReadPositionFields(std::u16string_view text, FormFields& fields, double& latitude,
                        double& longitude, CommandError& error);

}  // namespace gridmere
