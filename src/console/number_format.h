// Fixed-point number texts shared by the screens and the NEC cards.
#pragma once

#include <string>

// `value` with `decimals` decimals, halves rounded up in magnitude from an
// 18-significant-digit decimal expansion; "-" for negative values, at least
// one digit before the point, no point when decimals is 0, never an exponent.
std::string FormatFixed(long double value, int decimals);
// The same text from printf's 18-digit expansion and string rounding: what
// FormatFixed gives where its integer path does not reach, and the
// reference the tests hold it to.
std::string FormatFixedByExpansion(long double value, int decimals);
// The exponent form " d.ddd...E+dddd" ("-" instead of the blank for negative
// values) with `digitsAfterPoint` (1..17) digits after the point, rounded the
// same way; the exponent has at least four digits.
std::string FormatExponent(long double value, int digitsAfterPoint);
// `text` right-aligned in `width` columns (never cut).
std::string PadLeft(const std::string& text, int width);
