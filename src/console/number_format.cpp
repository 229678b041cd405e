#include "console/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The 18 significant digits of |value| and the decimal exponent of the first.
void DecimalExpansion(long double value, std::string& digits, int& exponent) {
  char expansion[64];
  std::snprintf(expansion, sizeof expansion, "%.17Le", std::fabs(value));
  digits.clear();
  const char* p = expansion;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  exponent = *p ? std::atoi(p + 1) : 0;
}

// Cuts `digits` to `keep` digits, rounding half up; true when the carry ran
// out of the front (the text then starts with an extra "1").
bool RoundDigits(std::string& digits, int keep) {
  if (static_cast<int>(digits.size()) < keep + 1) digits.append(keep + 1 - digits.size(), '0');
  bool roundUp = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (!roundUp) return false;
  for (int i = keep - 1; i >= 0; --i) {
    if (digits[static_cast<size_t>(i)] == '9') {
      digits[static_cast<size_t>(i)] = '0';
    } else {
      ++digits[static_cast<size_t>(i)];
      return false;
    }
  }
  digits.insert(0, 1, '1');
  return true;
}

std::string NonFinite(long double value) {
  return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
}

}  // namespace

std::string PadLeft(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::string FormatFixed(long double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) return NonFinite(value);
  bool negative = std::signbit(value) && value != 0;
  std::string digits;
  int exponent = 0;
  DecimalExpansion(value, digits, exponent);
  // digits[0..point) are the integer part.
  int point = exponent + 1;
  if (point < 0) {
    digits.insert(0, static_cast<size_t>(-point), '0');
    point = 0;
  }
  if (RoundDigits(digits, point + decimals)) ++point;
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

std::string FormatExponent(long double value, int digitsAfterPoint) {
  digitsAfterPoint = std::clamp(digitsAfterPoint, 1, 17);
  if (!std::isfinite(value)) return NonFinite(value);
  std::string digits;
  int exponent = 0;
  DecimalExpansion(value, digits, exponent);
  if (value == 0) exponent = 0;
  if (RoundDigits(digits, 1 + digitsAfterPoint)) {
    digits.pop_back();
    ++exponent;
  }
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "%c%04d", exponent < 0 ? '-' : '+',
                std::abs(exponent));
  std::string text = (std::signbit(value) && value != 0) ? "-" : " ";
  text += digits.substr(0, 1) + "." + digits.substr(1) + "E" + exponentText;
  return text;
}
