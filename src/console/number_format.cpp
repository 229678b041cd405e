#include "console/number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>

namespace {

using Wide = unsigned __int128;

// 10^k, k = 0 .. 38, and the number of bits of each.
struct PowersOfTen {
  Wide Value[39];
  int Bits[39];
  constexpr PowersOfTen() : Value(), Bits() {
    Wide p = 1;
    for (int k = 0; k <= 38; ++k) {
      Value[k] = p;
      int bits = 0;
      for (Wide q = p; q != 0; q >>= 1) ++bits;
      Bits[k] = bits;
      p *= 10;
    }
  }
};
constexpr PowersOfTen Ten;

int BitLength(uint64_t x) { return 64 - __builtin_clzll(x); }

// The 18 significant digits printf's "%.17Le" gives for a positive finite
// value, as one integer, and the decimal exponent of the first, computed
// exactly in 128-bit integers: the value is m 2^k with a 64-bit m, and the
// digits are m 10^s 2^k rounded to the nearest integer, ties to even, as
// printf rounds. False when the product does not fit 128 bits (values
// beyond 1e18, tiny values of many significant bits).
bool ExactDigits(long double value, uint64_t& digits, int& exponent) {
  int binaryExponent = 0;
  const long double fraction = std::frexp(value, &binaryExponent);
  uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 64));
  int k = binaryExponent - 64;
  const int zeros = __builtin_ctzll(m);
  m >>= zeros;
  k += zeros;
  constexpr uint64_t Low = 100000000000000000ULL, High = 1000000000000000000ULL;
  int e = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398119521));
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int s = 17 - e;
    if (s < 0 || s > 38 || BitLength(m) + Ten.Bits[s] > 128) return false;
    Wide n = static_cast<Wide>(m) * Ten.Value[s];
    if (k >= 0) {
      if (k >= 64 || (n >> (127 - k)) != 0) return false;
      n <<= k;
    } else {
      const int shift = -k;
      if (shift >= 127) return false;
      const Wide half = static_cast<Wide>(1) << (shift - 1);
      const Wide rest = n & ((half << 1) - 1);
      n >>= shift;
      if (rest > half || (rest == half && (n & 1) != 0)) ++n;
    }
    if (n < Low) {
      --e;
    } else if (n >= High) {
      ++e;
    } else {
      digits = static_cast<uint64_t>(n);
      exponent = e;
      return true;
    }
  }
  return false;
}

// FormatFixed from the exact digits: the integer R = the 18 digits rounded
// half up at the last decimal kept, written as R / 10^decimals and its
// remainder. False where the digits do not reach the last decimal kept
// (values of 1e17 / 10^decimals and more) or ExactDigits cannot say.
bool FastFixed(long double value, int decimals, char* text, int& length) {
  if (decimals > 18) return false;
  uint64_t digits = 0;
  int exponent = 0;
  if (value != 0 && !ExactDigits(std::fabs(value), digits, exponent)) return false;
  const int dropped = 17 - exponent - decimals;
  uint64_t rounded = 0;
  if (value == 0 || dropped >= 19) {
    rounded = 0;
  } else if (dropped >= 1) {
    const uint64_t unit = static_cast<uint64_t>(Ten.Value[dropped]);
    rounded = (digits + unit / 2) / unit;
  } else {
    return false;
  }
  const uint64_t scale = static_cast<uint64_t>(Ten.Value[decimals]);
  uint64_t whole = rounded / scale, part = rounded % scale;
  char reversed[24];
  int n = 0;
  do {
    reversed[n++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  length = 0;
  if (std::signbit(value) && rounded != 0) text[length++] = '-';
  while (n > 0) text[length++] = reversed[--n];
  if (decimals > 0) {
    text[length++] = '.';
    for (int d = decimals - 1; d >= 0; --d) {
      text[length + d] = static_cast<char>('0' + part % 10);
      part /= 10;
    }
    length += decimals;
  }
  return true;
}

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

std::string FormatFixedByExpansion(long double value, int decimals) {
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

std::string FormatFixed(long double value, int decimals) {
  if (decimals < 0) decimals = 0;
  char text[48];
  int length = 0;
  if (std::isfinite(value) && FastFixed(value, decimals, text, length)) {
    return std::string(text, static_cast<size_t>(length));
  }
  return FormatFixedByExpansion(value, decimals);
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
