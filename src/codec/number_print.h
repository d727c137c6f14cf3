// SPDX-License-Identifier: MIT
// Locale-free writing of the numbers in the form's texts, as the C library's formatted
// print writes them: '.' is the decimal point whatever the process locale is.
#pragma once

#include <string>

namespace gridmere {

// Sets text to value printed with "%.<decimals>f": correctly rounded (half to even
// on the exact binary value), '.' as decimal point, "-" for negative values (also
// negative zero), as the C library prints it.
void FormatFixed(double value, int decimals, std::u16string& text);

// Sets text to value printed with "%0<width>d": at least width characters,
// zero-filled after any sign.
void FormatZeroPadded(long long value, int width, std::u16string& text);

// Appends value in plain notation with the fewest significant digits that read back
// to it, as std::to_chars(value, std::chars_format::fixed) writes it: "400000",
// "530269.901555183", "-0.0001246", never an exponent; "inf", "-inf", "nan" or "-nan"
// when it is not finite. JSON and CSV numbers are written so.
void AppendPlainNumber(double value, std::string& out);

// The same with the C library's print and scan alone. AppendPlainNumber uses it where
// the standard library has no floating-point to_chars.
void AppendPlainNumberByLibrary(double value, std::string& out);

}  // namespace gridmere
