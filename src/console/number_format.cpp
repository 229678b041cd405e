#include "console/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string PadLeft(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::string FormatFixed(long double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  bool negative = std::signbit(value) && value != 0;
  long double magnitude = std::fabs(value);
  // Digits d1 d2 ... d18 and the decimal exponent of d1.
  char expansion[64];
  std::snprintf(expansion, sizeof expansion, "%.17Le", magnitude);
  std::string digits;
  const char* p = expansion;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  int exponent = std::atoi(p + 1);
  // Position of the decimal point in `digits`: digits[0..point) are the integer part.
  int point = exponent + 1;
  if (point < 0) {
    digits.insert(0, static_cast<size_t>(-point), '0');
    point = 0;
  }
  int keep = point + decimals;  // digits kept before rounding
  if (static_cast<int>(digits.size()) < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  bool roundUp = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (roundUp) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
      } else {
        ++digits[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      digits.insert(0, 1, '1');
      ++point;
    }
  }
  std::string integerPart = digits.substr(0, static_cast<size_t>(point));
  std::string fraction = digits.substr(static_cast<size_t>(point));
  size_t firstNonZero = integerPart.find_first_not_of('0');
  integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
  bool allZero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;
  std::string text = (negative && !allZero) ? "-" : "";
  text += integerPart;
  if (decimals > 0) text += "." + fraction;
  return text;
}
