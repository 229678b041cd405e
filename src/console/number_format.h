// Fixed-point number texts shared by the screens and the NEC cards.
#pragma once

#include <string>

// `value` with `decimals` decimals, halves rounded up in magnitude from an
// 18-significant-digit decimal expansion; "-" for negative values, at least
// one digit before the point, no point when decimals is 0, never an exponent.
std::string FormatFixed(long double value, int decimals);
// `text` right-aligned in `width` columns (never cut).
std::string PadLeft(const std::string& text, int width);
