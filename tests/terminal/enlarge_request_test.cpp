/*
 * Checks the text that asks for a larger terminal, first word for word at chosen sizes, then for
 * fit alone at every size below 80 x 25 in both directions.
 */
#include "terminal/enlarge_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EnlargeRequest, FitsTheTerminalItIsShownOn) {
  using Lines = std::vector<std::string>;
  // Lines break between words: at 40 columns the first 38 characters fit, and "(it" would make 42.
  // At 7 columns the bare size fits exactly; at 3 it is cut.
  const struct {
    int columns, rows;
    Lines expected;
  } cases[] = {
      {79, 25, {"Please enlarge the terminal to 80 x 25 (it is 79 x 25 now)."}},
      {80, 24, {"Please enlarge the terminal to 80 x 25 (it is 80 x 24 now)."}},
      {40, 10, {"Please enlarge the terminal to 80 x 25", "(it is 40 x 10 now)."}},
      {20, 5, {"Please enlarge the", "terminal to 80 x 25", "(it is 20 x 5 now)."}},
      {12, 2, {"Enlarge to", "80 x 25."}},  // the sentence needs more rows
      {30, 1, {"Enlarge to 80 x 25."}},
      {7, 1, {"80 x 25"}},
      {3, 1, {"80 "}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EnlargeRequestLines(c.columns, c.rows), c.expected) << c.columns << " x " << c.rows;

  // The table above covers the sizes where only one direction is too small.
  for (int columns = 1; columns < 80; ++columns) {
    for (int rows = 1; rows < 25; ++rows) {
      Lines lines = EnlargeRequestLines(columns, rows);
      EXPECT_LE(static_cast<int>(lines.size()), rows) << columns << " x " << rows;
      for (const std::string& line : lines)
        EXPECT_LE(static_cast<int>(line.size()), columns) << columns << " x " << rows << ": " << line;
    }
  }
}

}  // namespace
