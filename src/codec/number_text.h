// Locale-free reading and writing of the numbers in the form's texts. Reading follows
// the C library's formatted scan in the "C" locale (leading white space skipped, the
// longest numeric prefix converted, the rest ignored); writing follows its formatted
// print. '.' is the decimal point whatever the process locale is.
#pragma once

#include <string>
#include <string_view>

namespace gridmere {

// Reads a whole number as the scan "%u" does: optional white space, an optional sign,
// decimal digits. True when a number was read; a minus sign gives a negative value
// (so that range tests refuse it) and a magnitude beyond 32 bits gives a value above
// every range the form accepts, instead of wrapping round.
bool ScanWholeNumber(std::u16string_view text, long long& value);

// Reads a real number as the scan "%lf" does (decimal, exponent, hexadecimal, "inf"
// and "nan" forms alike). True when a number was read; value is untouched otherwise.
bool ScanReal(std::u16string_view text, double& value);

// Sets text to value printed with "%.<decimals>f": correctly rounded (half to even
// on the exact binary value), '.' as decimal point, "-" for negative values (also
// negative zero), as the C library prints it.
void FormatFixed(double value, int decimals, std::u16string& text);

// Sets text to value printed with "%0<width>d": at least width characters,
// zero-filled after any sign.
void FormatZeroPadded(long long value, int width, std::u16string& text);

}  // namespace gridmere
