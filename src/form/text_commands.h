// The form's two commands on whole texts: a position or a reference typed, pasted or
// read from a line as one text, converted with the choices every front end offers
// beyond the form's own (the transformation, a shorter reference, the centre of a
// square). The command-line tool and the page both convert through these, so that
// they give the same answers and messages for the same text and choices.
#pragma once

#include <optional>
#include <string_view>

#include "form/commands.h"
#include "form/form_fields.h"
#include "form/reference_text.h"

namespace gridmere {

// "to grid ref" on a position text (ParsePositionText, then ToGridRefFromLatLong with
// datum); the latitude and longitude fields are working space.
// digits 0 gives the form's reference; 2, 4, 6, 8 or 10 give a reference of that many
// digits in all, each half truncated from the position to the south-west corner of
// its square (never cut from the rounded digits). On success the reference is in the
// grid fields; on failure returns false with error set.
bool PositionTextToGridRef(std::u16string_view text, Datum datum, int digits, FormFields& fields,
                           ConversionValues& values, CommandError& error);

// "to lat long" on a reference text (ParseReferenceText, then ToLatLongFromEastNorth with
// datum): the position of the south-west corner of the square it names, or of its
// centre when centre is set (a numeric reference names a point and has no centre).
// On success square is what the text named (its side, 1 m for a point) and every
// latitude and longitude field is written, or with shown only the texts of that
// format and the hemispheres (the others keep what they held); on failure returns false with error
// set and detail either empty or a fixed text for after the message (MessageText).
bool ReferenceTextToLatLong(std::u16string_view text, Datum datum, bool centre,
                            std::optional<DisplayFormat> shown, FormFields& fields,
                            ConversionValues& values, GridSquare& square, CommandError& error,
                            std::u16string_view& detail);

}  // namespace gridmere
