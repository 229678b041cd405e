#include <gtest/gtest.h>

#include "console/entry.h"
#include "console/number_format.h"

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
