// Locale-free reading of the numbers in the form's texts, as the C library's formatted
// scan reads them in the "C" locale: leading white space skipped, the longest numeric
// prefix converted, the rest ignored; '.' is the decimal point whatever the process
// locale is.
//
// The rules are those of glibc 2.36's "%u" and "%lf", edges included, on every
// platform. One of them differs from the C standard and from later glibc releases
// (glibc bug 12701): a text whose numeric prefix ends in an exponent letter or an
// exponent sign without digits ("1e", "1e+", "0x1p") reads as the number before the
// letter, where a conforming scan fails.
#pragma once

#include <string_view>

namespace gridmere {

// Reads a whole number as the scan "%u" does: optional white space, an optional sign,
// decimal digits. True when a number was read; a minus sign gives a negative value
// (so that range tests refuse it) and a magnitude beyond 32 bits gives a value above
// every range the form accepts, instead of wrapping round.
bool ScanWholeNumber(std::u16string_view text, long long& value);

// Reads a real number as the scan "%lf" does (decimal, exponent, hexadecimal, "inf"
// and "nan" forms alike), correctly rounded. True when a number was read; value is
// untouched otherwise.
bool ScanReal(std::u16string_view text, double& value);

// True when text is decimal digits and nothing else, at least one digit, with at most
// one point among them when decimals is set: "52", and with decimals "52.5", "52.",
// ".5". What the form's number texts must be before they are scanned.
bool IsBareNumber(std::u16string_view text, bool decimals);

// Reads text that IsBareNumber(text, true) accepts: the double ScanReal gives for it,
// in one pass where it has at most 15 digits. False, value untouched, for any other
// text.
bool ScanDecimal(std::u16string_view text, double& value);

}  // namespace gridmere
