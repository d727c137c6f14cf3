#include "cli/line_converter.h"

namespace gridmere {

bool LineConverter::Convert(std::string_view line, std::string& out, Refusal& refusal) {
  ConversionValues values;
  CommandError error{};
  if (settings_.direction == Direction::ToGridRef) {
    DisplayFormat latitudeFormat{};
    DisplayFormat longitudeFormat{};
    if (!ParseGridLine(line, fields_, latitudeFormat, longitudeFormat, refusal)) {
      return false;
    }
    if (!ToGridRef(fields_, latitudeFormat, longitudeFormat, settings_.datum, values, error)) {
      refusal = error;
      return false;
    }
    AppendGridRefResult(fields_, values, settings_.style, out);
    return true;
  }
  if (!ParseRefLine(line, fields_, refusal)) {
    return false;
  }
  if (!ToLatLong(fields_, settings_.datum, values, error)) {
    refusal = error;
    return false;
  }
  AppendLatLongResult(fields_, values, settings_.style, out);
  return true;
}

bool LineConverter::ConvertBatchLine(std::string_view line, std::string& out) {
  Refusal refusal;
  if (Convert(line, out, refusal)) {
    return true;
  }
  AppendRefusal(refusal, settings_.style, out);
  return false;
}

}  // namespace gridmere
