// SPDX-License-Identifier: MIT
// A whole text pasted into the form: a grid reference into the grid fields, a
// position into the latitude and longitude fields. The shared readers of whole texts
// read it; what is written fits the fields' maximum lengths and means, in the form's
// own reading of its fields, what the text said. Line breaks at the end of the text
// (a line copied whole) are passed over.
#pragma once

#include <string_view>

#include "form/form_fields.h"

namespace gridmere {

// Puts the position text (codec/position_text.h) into every latitude and longitude
// field of fields, each axis's texts of its notation as written and its other texts
// emptied, and gives each angle's display format. Never fails: what does not read is
// left for the form's checks (ReadPosition), which then give what ParsePositionText
// gives for the text.
void PositionTextToFields(std::u16string_view text, FormFields& fields,
                          DisplayFormat& latitudeFormat, DisplayFormat& longitudeFormat);

// Fills gridLetters, gridEasting and gridNorthing from a reference of grid letters and
// digits. The groups are kept as written, so that the form reads them in the unit their
// length gives ("tg 514 131": "TG", "514", "131", the same 100 m square). False, with
// the fields untouched, for any other text: letters alone ("TG"), which paste into the
// letters field as they are, and numeric references ("651409 313177"), since two
// numbers may as well be a latitude and longitude or the digits of a reference without
// its letters.
bool PasteReferenceText(std::u16string_view text, FormFields& fields);

// As PasteReferenceText, for every reference: letters alone fill the letters and empty
// the digits, a numeric reference fills the ten figures of its metre. False, with error
// set and the fields untouched, when the text is no reference.
bool ReferenceTextToFields(std::u16string_view text, FormFields& fields, Status& error);

// Fills every latitude and longitude field from a position text that reads and names
// both angles beyond doubt (each with a hemisphere letter, a degree mark or a decimal
// point, so that "28,7" or "51 30" pastes as typed), and sets format to its notation
// (the latitude's when the two angles differ). An axis written
// in format whose texts fit their fields keeps them as written; any other is written
// from its angle by ShowLatitude or ShowLongitude, as a format switch writes it, so a
// text with more decimals than a field holds is rounded to the form's precision, never
// cut. False, with fields and format untouched, when the text does not read so.
bool PastePositionText(std::u16string_view text, FormFields& fields, DisplayFormat& format);

// The text of a number pasted into the decimal field of a format (seconds, decimal
// minutes or decimal degrees) when it has more decimals than the form writes there:
// rounded to them, as the form writes a result ("28.7168" into seconds: "28.717").
// False for any other text, which pastes as typed.
bool RoundedPastedNumber(std::u16string_view text, const FieldPointer& field,
                         std::u16string& rounded);

}  // namespace gridmere
