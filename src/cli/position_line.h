// SPDX-License-Identifier: MIT
// One line of the command-line tool's input, from its arguments or from a batch:
// checked as text (length, NUL bytes, UTF-8) before the library reads it, and the
// refusal a line gets.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "cli/line_limits.h"
#include "gridmere/types.hpp"

namespace gridmere {

// Faults of a line's text, found before any notation is read.
enum class TextFault {
  LineTooLong,  // more than kMaxLineBytes bytes
  NulByte,      // holds a NUL byte
  InvalidUtf8,  // not well-formed UTF-8
};

// Why a line gave no position: the library's error (one of the program's messages
// with its detail), or a text fault.
struct Refusal {
  Refusal() = default;
  explicit Refusal(Error error) : reason(std::move(error)) {}
  explicit Refusal(TextFault fault) : reason(fault) {}

  std::variant<Error, TextFault> reason;
};

// The refusal of a reference that failed to read: its error, with the way out when the
// text was a latitude and longitude ("...: use to-grid").
Refusal ReferenceRefusal(Error error);

// The message of refusal, in UTF-8: "MESSAGE" or "MESSAGE: DETAIL".
std::string RefusalText(const Refusal& refusal);

// The library's status of refusal; a text fault is InvalidText.
Status RefusalStatus(const Refusal& refusal);

// True when line holds nothing but blanks: a batch answers it with a blank line.
bool IsBlankLine(std::string_view line);

// False, with refusal set, when line has a text fault; the library reads it then.
bool CheckLineText(std::string_view line, Refusal& refusal);

}  // namespace gridmere
