// SPDX-License-Identifier: MIT
// One line of input through the library's value API to one line of output.
#pragma once

#include <string>
#include <string_view>

#include "cli/output_format.h"
#include "cli/position_line.h"
#include "cli/settings.h"
#include "gridmere/gridmere.hpp"

namespace gridmere {

// Converts lines one at a time, reusing its result's buffers; one for each thread.
class LineConverter {
 public:
  explicit LineConverter(const ConversionSettings& settings) : settings_(settings) {}

  // Reads line as a position (to-grid) or a reference (to-latlong) and converts it.
  // On success the result is in result(); otherwise sets refusal.
  bool Run(std::string_view line, Refusal& refusal);

  // The steps after the reading, for a caller that reads its own texts (CSV
  // columns): a position to its reference, or a square (the point settings().point
  // picks) to its position.
  // With a height, the result carries the height the other way.
  bool ConvertPosition(LatLong position, std::optional<double> height, Refusal& refusal);
  bool ConvertSquare(const GridSquare& square, std::optional<double> height, Refusal& refusal);

  // As Run, and on success appends the result line to out; a refusal leaves out alone.
  bool Convert(std::string_view line, std::string& out, Refusal& refusal);

  // As Convert, but a refusal is appended to out as its error line, and a blank line
  // gives a blank line ("{}" in JSON).
  bool ConvertBatchLine(std::string_view line, std::string& out);

  const ConversionSettings& settings() const { return settings_; }

  // The result of the last successful conversion.
  const ConversionResult& result() const { return result_; }

 private:
  ConversionSettings settings_;
  ConversionResult result_;
};

}  // namespace gridmere
