#include <gtest/gtest.h>

#include "console/entry.h"
#include "console/number_format.h"

#include <cmath>
#include <random>

namespace {

struct ShortestCase {
  long double value;
  int fixedWidth, exponentWidth, decimals;
  const char* expected;
};

TEST(FormatShortest, PicksTheShorterForm) {
  const ShortestCase cases[] = {
      {27182.8L, 1, 12, 10, " 2.718E+0004"},
      {27182.8L, 1, 10, 10, " 2.7E+0004"},
      {27182.8L, 1, 6, 10, " 2.7E+0004"},  // never shorter than 10
      {-27182.8L, 1, 12, 10, "-2.718E+0004"},
      {27182.8L, 1, 12, 3, "27182.800"},
      {0.12345L, 1, 8, 3, "0.123"},
      {0.0005L, 1, 8, 3, "0.001"},  // halves round up in magnitude
      {-0.0005L, 1, 8, 3, "-0.001"},
      {-0.0004L, 1, 12, 3, "0.000"},
      {1.5L, 6, 6, 1, "   1.5"},
      {1.5L, 1, 6, 1, "1.5"},
      {99999.9L, 1, 11, 6, " 1.00E+0005"},  // the carry moves the exponent
      {99999.9L, 1, 11, 5, "99999.90000"},  // equal lengths keep the fixed form
      {0.0L, 1, 10, 12, " 0.0E+0000"},
      {0.00001L, 1, 12, 11, " 1.000E-0005"},
      {7.0L, 3, 3, 0, "  7"},
      {-12.0L, 1, 6, 0, "-12"},
      {0.5L, 1, 30, 40, "     5.00000000000000000E-0001"},
  };
  for (const ShortestCase& c : cases) {
    EXPECT_EQ(FormatShortest(c.value, c.fixedWidth, c.exponentWidth, c.decimals), c.expected)
        << "value " << static_cast<double>(c.value) << " W1 " << c.fixedWidth << " W2 "
        << c.exponentWidth << " D " << c.decimals;
  }
}

TEST(FormatFixed, RoundsAndSigns) {
  const struct {
    long double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {0.001L, 3, "0.001"}, {1000.0L, 3, "1000.000"}, {159.0L, 0, "159"},
      {2.5L, 0, "3"},       {-2.5L, 0, "-3"},         {0.95L, 1, "1.0"},
      {999.96L, 1, "1000.0"}, {-0.0L, 2, "0.00"},     {123456789.0L, 0, "123456789"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << static_cast<double>(c.value);
  }
}

}  // namespace

namespace {

// The integer path gives the expansion's text for every value: stored
// coordinates and radii, computed long doubles of all 64 bits, values
// around the rounding halves and the powers of ten, ties of the 18-digit
// expansion itself, and the ranges the integer path leaves to printf.
TEST(FormatFixed, SameTextAsTheExpansionOnTablesAndRandomValues) {
  const long double table[] = {0.0L, -0.0L, 1.0L, -1.0L, 0.5L, 0.05L, 0.00005L, 0.000005L, 0.0000049999L,
                               9.999995L, 99999.999995L, 1e17L, 1e18L, 1.5e18L, 123456789012345678.5L,
                               0.1234567890123456785L, 1e-30L, 3.4e38L, 1e-4940L, 5e-324L, 0.3f, 24.5f * 0.3f,
                               0.3f / 6.283185307179586L, 1e17L / 3, 2.5L, -2.5L, 0.125L, 1.0L / 3};
  for (long double value : table) {
    for (int decimals : {0, 1, 5, 6, 12, 18, 19}) {
      ASSERT_EQ(FormatFixed(value, decimals), FormatFixedByExpansion(value, decimals))
          << static_cast<double>(value) << " decimals " << decimals;
    }
  }
  std::mt19937_64 random(17);
  std::uniform_int_distribution<int> decimalsOf(0, 9), exponentOf(-40, 60);
  std::uniform_real_distribution<float> coordinate(-500, 500);
  for (int round = 0; round < 200000; ++round) {
    const int decimals = decimalsOf(random);
    long double value = 0;
    switch (round % 4) {
      case 0: value = coordinate(random); break;  // a stored 32-bit value
      case 1: value = std::ldexp(static_cast<long double>(random()), exponentOf(random) - 64); break;
      case 2: {  // next to a half of the last decimal kept
        const long double half = (static_cast<long double>(random() % 2000000) + 0.5L) / std::pow(10.0L, decimals);
        value = std::nextafter(half, round % 8 < 4 ? 0.0L : 1e300L);
        break;
      }
      case 3: {  // an 18-digit tie: 17 - j digits and j + 2 binary places, 19 digits ending in 5
        const int j = static_cast<int>(random() % 6);
        const uint64_t low = static_cast<uint64_t>(std::pow(10.0L, 16 - j));
        const long double whole = static_cast<long double>(low + random() % (9 * low));
        value = whole + std::ldexp(static_cast<long double>(2 * (random() % (1u << (j + 1))) + 1), -(j + 2));
        break;
      }
    }
    if (round % 3 == 0) value = -value;
    ASSERT_EQ(FormatFixed(value, decimals), FormatFixedByExpansion(value, decimals))
        << std::hexfloat << value << " decimals " << decimals;
  }
}

}  // namespace
