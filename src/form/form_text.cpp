// SPDX-License-Identifier: MIT
#include "form/form_text.h"

#include "codec/grid_ref.h"

namespace gridmere {

void AppendGridRefText(const FormFields& fields, std::u16string& out) {
  AppendGridRefText<char16_t>(fields.gridLetters, fields.gridEasting, fields.gridNorthing, out);
}

void AppendAngleText(const FormFields& fields, const AxisFields& axis, DisplayFormat format,
                     std::u16string& out) {
  AppendAngleText(
      AngleViews{fields.*axis.wholeDegrees, fields.*axis.wholeMinutes, fields.*axis.seconds,
                 fields.*axis.decimalMinutes, fields.*axis.decimalDegrees, fields.*axis.hemisphere},
      format, out);
}

void AppendPositionText(const FormFields& fields, DisplayFormat format, std::u16string& out) {
  AppendAngleText(fields, kLatitudeFields, format, out);
  out += u' ';
  AppendAngleText(fields, kLongitudeFields, format, out);
}

}  // namespace gridmere
