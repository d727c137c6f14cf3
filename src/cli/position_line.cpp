// SPDX-License-Identifier: MIT
#include "cli/position_line.h"

#include "gridmere/gridmere.hpp"

namespace gridmere {

namespace {

bool FindTextFault(std::string_view line, TextFault& fault) {
  if (line.size() > kMaxLineBytes) {
    fault = TextFault::LineTooLong;
    return true;
  }
  // Lines are nearly always plain ASCII: one pass settles them.
  bool ascii = true;
  for (const char c : line) {
    if (c == '\0') {
      fault = TextFault::NulByte;
      return true;
    }
    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  }
  if (!ascii && !IsUtf8(line)) {
    fault = TextFault::InvalidUtf8;
    return true;
  }
  return false;
}

}  // namespace

bool CheckLineText(std::string_view line, Refusal& refusal) {
  TextFault fault{};
  if (FindTextFault(line, fault)) {
    refusal = Refusal(fault);
    return false;
  }
  return true;
}

Refusal ReferenceRefusal(Error error) {
  if (error.detail == kLooksLikeLatLong) {
    error.detail += ": use to-grid";
  }
  return Refusal(std::move(error));
}

std::string RefusalText(const Refusal& refusal) {
  if (const auto* error = std::get_if<Error>(&refusal.reason)) {
    // Where the Irish grids would answer, the option that asks for them.
    if (error->detail == kIrishGridHint) {
      return error->Message() + " --grid irish";
    }
    if (error->detail == kInIreland) {
      return error->Message() + " (--grid irish)";
    }
    return error->Message();
  }
  switch (std::get<TextFault>(refusal.reason)) {
    case TextFault::LineTooLong:
      return "Input line longer than " + std::to_string(kMaxLineBytes) + " bytes";
    case TextFault::NulByte:
      return "Input line holds a NUL byte";
    case TextFault::InvalidUtf8:
      break;
  }
  return "Input line is not valid UTF-8";
}

Status RefusalStatus(const Refusal& refusal) {
  const auto* error = std::get_if<Error>(&refusal.reason);
  return error != nullptr ? error->status : Status::InvalidText;
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace gridmere
