// Card fields read as nec2c reads them: free form and fixed columns, commas,
// blanks and tabs, reals with or without a decimal point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "necimport/card_fields.h"

namespace {

struct FieldCase {
  const char* line;
  const char* mnemonic;
  long integers[2];
  std::vector<long double> reals;  // the first reals; the rest must be 0
};

TEST(CardFields, ReadsEveryLayoutNec2cReads) {
  const FieldCase cases[] = {
      {"GW 1 4 0 0 0 0 0 1 .001", "GW", {1, 4}, {0, 0, 0, 0, 0, 1, 0.001L}},
      {"gw,1,4,0,0,-2.5,0,0,2.5,0.001", "GW", {1, 4}, {0, 0, -2.5L, 0, 0, 2.5L, 0.001L}},
      {"GW\t3\t5\t1e-3\t2E1\t+4", "GW", {3, 5}, {0.001L, 20, 4}},
      {"GW  0    7   0.00000   0.00000  -2.50000   0.00000   0.00000   2.50000  0.001000\r",
       "GW", {0, 7}, {0, 0, -2.5L, 0, 0, 2.5L, 0.001L}},
      // atof reads the longest number a field starts with.
      {"GW 1 4 1.5.3 7", "GW", {1, 4}, {1.5L, 7}},
      // Characters that start no number are skipped, as nec2c skips them.
      {"GW 1 4 x2", "GW", {1, 4}, {2}},
      // GC's two integer fields written as 0 in the comma layout.
      {"GC0,0,1.189207,0.001000,0.002000", "GC", {0, 0}, {1.189207L, 0.001L, 0.002L}},
      {"GE-1,", "GE", {-1, 0}, {}},
      {"GE", "GE", {0, 0}, {}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.line);
    CardFields card;
    std::string reason;
    ASSERT_TRUE(ReadCardFields(c.line, card, reason)) << reason;
    EXPECT_EQ(card.Mnemonic, c.mnemonic);
    EXPECT_EQ(card.Integers[0], c.integers[0]);
    EXPECT_EQ(card.Integers[1], c.integers[1]);
    for (int i = 0; i < CardReals; ++i) {
      const long double expected = i < static_cast<int>(c.reals.size()) ? c.reals[i] : 0;
      EXPECT_NEAR(static_cast<double>(card.Reals[i]), static_cast<double>(expected), 1e-12) << i;
    }
  }
}

TEST(CardFields, RefusesWhatNec2cRefuses) {
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"GW 1 4.0 0 0 0 0 0 1 .001", "a non-numerical character '.' in an integer field at column 7"},
      {"GC,,1.2,0.001,0.002", "a non-numerical character '.' in an integer field at column 6"},
      {"GW 1 4 0 0 0 0 0 1 .001x", "a non-numerical character 'x' in a real field at column 24"},
      {"GW 1 4 1e999", "a number out of range at column 8"},
      {"GW 1 99999999999 0", "an integer too large at column 6"},
  };
  for (const auto& c : cases) {
    CardFields card;
    std::string reason;
    EXPECT_FALSE(ReadCardFields(c.line, card, reason)) << c.line;
    EXPECT_EQ(reason, c.reason) << c.line;
  }
}

}  // namespace
