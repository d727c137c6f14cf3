// SPDX-License-Identifier: MIT
// Fuzzes the reading and writing of the latitude and longitude fields: any texts in
// the twelve fields, any display format. A read never crashes and changes nothing but
// the case of the hemisphere letter; a read that succeeds gives an angle that, once
// written, fits the field limits and reads back in every format to its printed
// precision.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "form/latlong_fields.h"
#include "fuzz_support.h"

namespace gridmere {
namespace {

using fuzz::Check;

constexpr DisplayFormat kFormats[] = {DisplayFormat::FormatDegMinSec, DisplayFormat::FormatDegMin,
                                      DisplayFormat::FormatDecimal};

// One unit of the last digit each format prints (degrees), plus a margin for the
// rounding of the join. A full unit, not a half, because an angle on the pole or on
// the 180th meridian is written one unit below it in the sexagesimal formats.
double PrintedPrecision(DisplayFormat format) {
  switch (format) {
    case DisplayFormat::FormatDegMinSec:
      return 0.001 / 3600.0 + 1e-12;
    case DisplayFormat::FormatDegMin:
      return 1e-7 / 60.0 + 1e-12;
    case DisplayFormat::FormatDecimal:
      return 1e-10 + 1e-12;
  }
  return 0.0;
}

struct AxisAccess {
  bool (*parse)(FormFields&, DisplayFormat, double&);
  void (*show)(FormFields&, double);
  AxisFields fields;
  double limit;
};

constexpr AxisAccess kLatitude{ParseLatitude, ShowLatitude, kLatitudeFields, 90.0};
constexpr AxisAccess kLongitude{ParseLongitude, ShowLongitude, kLongitudeFields, 180.0};

void CheckAxis(const AxisAccess& axis, const FormFields& typed, DisplayFormat format) {
  FormFields fields = typed;
  double angle = 0.0;
  const bool read = axis.parse(fields, format, angle);

  // Only the hemisphere may change, and only its case.
  FormFields others = fields;
  others.*axis.fields.hemisphere = typed.*axis.fields.hemisphere;
  Check(others == typed, "a read changes no field but the hemisphere");
  Check((fields.*axis.fields.hemisphere).size() == (typed.*axis.fields.hemisphere).size(),
        "upper-casing keeps the hemisphere's length");
  if (!read) {
    return;
  }
  Check(std::isfinite(angle) && std::fabs(angle) <= axis.limit, "a read angle is in range");

  FormFields shown;
  axis.show(shown, angle);
  for (const FieldBinding& binding : kFieldBindings) {
    Check((shown.*binding.field).size() <= static_cast<std::size_t>(binding.maxCharacters),
          "every written text fits its field");
  }
  for (const DisplayFormat again : kFormats) {
    FormFields copy = shown;
    double back = 0.0;
    Check(axis.parse(copy, again, back), "a written angle reads back in every format");
    // Within half a unit of the seconds of a whole degree, the seconds carry (or stay
    // below the pole) in the whole-degree text that both sexagesimal formats share,
    // so the decimal minutes are then as precise as the seconds only.
    const bool degreesFollowSeconds = std::fabs(std::fabs(angle) - std::round(std::fabs(angle))) <=
                                      PrintedPrecision(DisplayFormat::FormatDegMinSec);
    const double precision = again == DisplayFormat::FormatDegMin && degreesFollowSeconds
                                 ? PrintedPrecision(DisplayFormat::FormatDegMinSec)
                                 : PrintedPrecision(again);
    Check(std::fabs(back - angle) <= precision,
          "a written angle reads back to its printed precision");
  }
}

}  // namespace
}  // namespace gridmere

// Input: the six latitude texts, then the six longitude texts (whole degrees, whole
// minutes, seconds, decimal minutes, decimal degrees, hemisphere), each ended by a
// backslash and one other byte; the last byte of the input picks the format.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gridmere;
  FuzzedDataProvider provider(data, size);
  const DisplayFormat format = kFormats[provider.ConsumeIntegralInRange(0, 2)];
  FormFields typed;
  for (const AxisFields& axis : {kLatitudeFields, kLongitudeFields}) {
    for (std::u16string FormFields::*field : axis.All()) {
      typed.*field = fuzz::ToUnits(provider.ConsumeRandomLengthString());
    }
  }
  CheckAxis(kLatitude, typed, format);
  CheckAxis(kLongitude, typed, format);
  return 0;
}
