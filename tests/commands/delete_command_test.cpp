/*
 * Runs the delete dialog and the too-many message on a scripted console, then checks the model and
 * the screen. Keys are given as text, the command consumes them, and the test reads back cells,
 * colours and the virtual clock. The elements are numbered, so that after a deletion the test can
 * tell which ones moved down. The model is one global store, which the table test resets before
 * each script.
 */
#include <gtest/gtest.h>

#include "commands/commands.h"
#include "commands/too_many.h"
#include "model/store.h"
#include "tests/support/numbered_elements.h"
#include "tests/support/console_fixture.h"

namespace {

class DeleteTest : public ConsoleTest {
 protected:
  static void MakeElements(int count) { MakeNumberedElements(count); }
  static bool Holds(int at, int original) { return HoldsNumbered(at, original); }
};

struct DialogCase {
  const char* script;
  int count, current;
  int expectedCount, expectedCurrent;
  int gone;  // the element number removed, -1 for none
  bool asked;
};

TEST_F(DeleteTest, DeleteCommandDialog) {
  // The current number follows its element: deleting 0 while 2 is current gives 1. When the
  // current element is the last and is deleted, the new last one takes over, and an emptied model
  // has -1.
  const DialogCase cases[] = {
      {"{Enter}{Enter}", 3, 2, 2, 1, 2, true},   // proposes CurrentElement; Enter answers Y
      {"{Enter}y", 3, 2, 2, 1, 2, true},
      {"{Enter}n", 3, 2, 3, 2, -1, true},        // N: nothing changes
      {"{Esc}", 3, 2, 3, 2, -1, false},          // Esc: no question
      {"1{Tab}", 3, 2, 3, 2, -1, false},
      {"0{Enter}{Enter}", 3, 2, 2, 1, 0, true},  // the typed number does not become current
      {"0{Enter}n", 3, 2, 3, 2, -1, true},
      {"7{Enter}1{Enter}Y", 3, 0, 2, 0, 1, true},  // refused until it fits
      {"{Enter}{Enter}", 1, 0, 0, -1, 0, true},
  };
  for (const DialogCase& c : cases) {
    ResetModelStore();
    MakeElements(c.count);
    Model.CurrentElement = static_cast<int16_t>(c.current);
    ConClearScreen();
    // Starts as a value that no case expects, so the result has to come from the command.
    MenuItem next = MenuItem::Quit;
    Drive(c.script, [&] { next = DeleteCommand(); });
    EXPECT_EQ(Model.ElementCount, c.expectedCount) << c.script;
    EXPECT_EQ(Model.CurrentElement, c.expectedCurrent) << c.script;
    EXPECT_EQ(Model.ModelSaved, c.gone < 0) << c.script;
    EXPECT_EQ(next, c.gone < 0 ? MenuItem::NoSuggestion : MenuItem::ViewModel) << c.script;
    for (int i = 0; i < Model.ElementCount; ++i) {
      // From the gap on, a place holds the next higher original: with 0 gone out of 3, places 0
      // and 1 hold 1 and 2.
      EXPECT_TRUE(Holds(i, c.gone >= 0 && i >= c.gone ? i + 1 : i)) << c.script << " place " << i;
    }
    EXPECT_EQ(Row(2).rfind("You are about to delete major element ", 0) == 0, c.asked) << c.script;
    EXPECT_EQ(Cells(24, 1, 79), std::string(79, ' ')) << c.script;
  }
}

TEST_F(DeleteTest, DeleteCommandScreen) {
  MakeElements(3);
  Model.CurrentElement = 2;
  ConClearScreen();
  con.Type("9{Enter}");
  // The keys run out while the dialog is asking again, and the exception leaves the screen as it
  // was then for the checks below.
  EXPECT_THROW(DeleteCommand(), KeyScriptExhausted);
  EXPECT_EQ(Cells(1, 1, 42), "Number of major element to be deleted:   9");
  EXPECT_EQ(Cell(42, 1).Background, Blue);  // open again on the refused number
  EXPECT_EQ(Cell(1, 1).Foreground, LightGreen);
  EXPECT_EQ(Cells(24, 1, 53), "# It should be at least 0 and at most 2 .  Try again.");
  EXPECT_EQ(Cell(1, 24).Foreground, LightMagenta);

  ConInstall(&con);
  con.ClearKeys();
  Drive("{Enter}y", [] { DeleteCommand(); });
  EXPECT_EQ(Cells(1, 1, 42), "Number of major element to be deleted:   2");
  EXPECT_EQ(Cells(2, 1, 58), "You are about to delete major element 2. Delete - (Y/N)? Y");
  EXPECT_EQ(Cell(1, 2).Foreground, LightRed);
  EXPECT_EQ(ConColours().Foreground, LightGreen);
}

class ReportTooManyTest : public ConsoleTest {};

TEST_F(ReportTooManyTest, MessageBeepAndPause) {
  PlaceCursor(1, 3, Yellow, Black);
  ReportTooMany("major elements");
  EXPECT_EQ(Cells(3, 1, 26), "# Too many major elements!");
  EXPECT_EQ(Cell(1, 3).Foreground, LightRed);
  EXPECT_EQ(ConWhereY(), 4);
  EXPECT_EQ(ConWhereX(), 1);
  EXPECT_EQ(con.Beeps(), 1);
  EXPECT_EQ(con.VirtualMilliseconds(), 1100);
  EXPECT_EQ(ConColours().Foreground, LightRed);
}

}  // namespace
