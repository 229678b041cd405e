/*
 * Checks which runs of cells ChangedRuns reports between two text screens. A screen with "menu" at
 * column 10 of row 5 is copied for each case and changed in one way, and the runs found are turned
 * into text so that one comparison covers their number, order and bounds.
 */
#include "terminal/screen_changes.h"

#include <gtest/gtest.h>

namespace {

// Each run ends in a blank, so an empty list gives the empty string.
std::string Show(const std::vector<CellRun>& runs) {
  std::string out;
  for (const CellRun& r : runs) {
    out += std::to_string(r.Row) + ":" + std::to_string(r.FirstColumn) + "-" +
           std::to_string(r.LastColumn) + " ";
  }
  return out;
}

TEST(ScreenChanges, OnlyChangedCellsAreRedrawn) {
  TextScreen before;
  before.MoveCursor(10, 5);
  before.Write("menu");
  struct Case {
    const char* What;
    void (*Change)(TextScreen&);
    std::string Runs;
  } cases[] = {
      {"nothing changed, only the cursor moved", [](TextScreen& s) { s.MoveCursor(1, 1); }, ""},
      {"the same text written again", [](TextScreen& s) { s.MoveCursor(10, 5); s.Write("menu"); }, ""},
      {"one character", [](TextScreen& s) { s.MoveCursor(12, 5); s.Write("N"); }, "5:12-12 "},
      {"colour alone", [](TextScreen& s) { s.MoveCursor(10, 5); s.SetBackground(1); s.Write("me"); },
       "5:10-11 "},
      {"two places on a row and the corners",
       [](TextScreen& s) {
         s.MoveCursor(1, 1); s.Write("a");
         s.MoveCursor(10, 5); s.Write("MENU");
         s.MoveCursor(70, 5); s.Write("xy");
         // Row 24, not 25: writing in the last column wraps the cursor, which on row 25 would
         // scroll the screen.
         s.MoveCursor(80, 24); s.Write("z");
       },
       "1:1-1 5:10-13 5:70-71 24:80-80 "},
      {"cleared", [](TextScreen& s) { s.Clear(); }, "5:10-13 "},
  };
  for (const Case& c : cases) {
    TextScreen now = before;
    c.Change(now);
    EXPECT_EQ(Show(ChangedRuns(before, now)), c.Runs) << c.What;
  }
}

}  // namespace
