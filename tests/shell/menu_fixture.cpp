/*
 * Drives the real menu loop with scripted keys. RunItem puts the bar on the item, types Enter and
 * the command's keys, and expects the loop to stop for want of keys. RunToMenu and StopInside then
 * tell from the menu title on the screen whether the command ended.
 */
#include "tests/shell/menu_fixture.h"

#include "model/store.h"
#include "shell/program.h"

void MenuTest::SetUp() {
  ConsoleTest::SetUp();
  MenuChoice = MenuItem::LoadModel;  // as at start-up
  Model.NominalSegmentLength = 0.3f;
  Model.SegmentLengthGiven = true;
}

void MenuTest::RunItem(MenuItem item, const std::string& keys) {
  MenuChoice = item;
  con.ClearKeys();
  con.Type("{Enter}" + keys);
  EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
}

void MenuTest::RunToMenu(MenuItem item, const std::string& keys) {
  RunItem(item, keys);
  EXPECT_TRUE(MenuShowing()) << "the command did not end:\n" << Screen();
}

void MenuTest::StopInside(MenuItem item, const std::string& keys) {
  RunItem(item, keys);
  EXPECT_FALSE(MenuShowing()) << "the command ended:\n" << Screen();
}

bool MenuTest::MenuShowing() const {
  return Screen().find("KORVANEX MODELLING FOR NEC") != std::string::npos;
}

int MenuTest::RowStartingWith(const std::string& text, int from) const {
  for (int r = from; r <= ScreenRows; ++r) {
    // compare stops at the row's end, so a text longer than the row simply does not match.
    if (Row(r).compare(0, text.size(), text) == 0) return r;
  }
  return 0;
}

void MenuTest::ExpectColours(int row, int x1, int x2, int foreground, int background) const {
  for (int x = x1; x <= x2; ++x) {
    EXPECT_EQ(Cell(x, row).Foreground, foreground) << "row " << row << " column " << x;
    EXPECT_EQ(Cell(x, row).Background, background) << "row " << row << " column " << x;
  }
}
