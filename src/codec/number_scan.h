// SPDX-License-Identifier: MIT
// Locale-free reading of the numbers in the form's texts and in the texts people type:
// decimal digits with at most one point, after any white space, correctly rounded, as
// the C library's formatted scan reads them in the "C" locale; '.' is the decimal point
// whatever the process locale is.
//
// Every reader of a number (the form's fields, positions, references, columns) first
// holds its text to IsBareNumber, so signs, exponents, hexadecimal, "inf" and "nan"
// never reach these scans; they are not read here at all. A decimal with an exponent
// is a form of its own, read only where a reader allows it (IsExponentNumber).
#pragma once

#include <string_view>

namespace gridmere {

// Reads a whole number: optional white space, then decimal digits. True when a digit
// was read; a magnitude beyond 32 bits gives a value above every range the form accepts,
// instead of wrapping round.
bool ScanWholeNumber(std::u16string_view text, long long& value);

// Reads a decimal number: optional white space, then the longest run of decimal digits
// with at most one point that holds a digit, correctly rounded (the rest of the text is
// not read). True when a number was read; value is untouched otherwise.
bool ScanReal(std::u16string_view text, double& value);

// True when text is decimal digits and nothing else, at least one digit, with at most
// one point among them when decimals is set: "52", and with decimals "52.5", "52.",
// ".5". What the form's number texts must be before they are scanned.
bool IsBareNumber(std::u16string_view text, bool decimals);

// Reads text that IsBareNumber(text, true) accepts: the double ScanReal gives for it,
// in one pass where it has at most 15 digits. False, value untouched, for any other
// text.
bool ScanDecimal(std::u16string_view text, double& value);

// True when text is a decimal as IsBareNumber(text, true) takes it, then 'e' or 'E', an
// optional sign and one to four digits: "1.246e-1", "8.557759017149017e-05", "5E+2".
bool IsExponentNumber(std::u16string_view text);

// Reads text that IsExponentNumber accepts, correctly rounded (a magnitude beyond the
// doubles is infinity, one below them zero). False, value untouched, for any other
// text.
bool ScanExponentNumber(std::u16string_view text, double& value);

}  // namespace gridmere
