#include <gtest/gtest.h>

#include "commands/commands.h"
#include "model/store.h"
#include "tests/support/console_fixture.h"

namespace {

class DeleteTest : public ConsoleTest {
 protected:
  // Elements whose records and both chord tables carry their number, each
  // table differently, so that a move of the wrong table shows.
  void MakeElements(int count) {
    for (int i = 0; i < count; ++i) {
      MajorElement& e = Model.Elements[i];
      e.NodeCount = static_cast<int16_t>(2 + i % 9);
      e.Nodes[0] = {static_cast<float>(i), 0, 0};
      e.Subdivisions[0] = static_cast<uint8_t>(10 + i);
      Model.ChordsA[i].ChordCount = static_cast<int16_t>(i);
      Model.ChordsA[i].ChordSegments[1] = static_cast<uint8_t>(100 + i);
      Model.ChordsB[i].ChordCount = static_cast<int16_t>(50 - i);
      Model.ChordsB[i].ChordEnd[50] = {static_cast<uint8_t>(i), static_cast<uint8_t>(200 + i)};
    }
    Model.ElementCount = static_cast<int16_t>(count);
  }
  // True when place `at` holds what MakeElements put at `original`.
  static bool Holds(int at, int original) {
    const MajorElement& e = Model.Elements[at];
    return e.NodeCount == 2 + original % 9 && e.Nodes[0].x == original &&
           e.Subdivisions[0] == static_cast<uint8_t>(10 + original) && Model.ChordsA[at].ChordCount == original &&
           Model.ChordsA[at].ChordSegments[1] == static_cast<uint8_t>(100 + original) &&
           Model.ChordsB[at].ChordCount == 50 - original &&
           Model.ChordsB[at].ChordEnd[50].Span == original &&
           Model.ChordsB[at].ChordEnd[50].Point == static_cast<uint8_t>(200 + original);
  }
};

TEST_F(DeleteTest, DeleteElementMovesTheLaterRecordsAndTables) {
  const struct {
    int count, current, deleted, newCurrent;
  } cases[] = {
      {6, 5, 3, 4},  // the current element was the last: it follows the shrink
      {6, 3, 1, 3},  // keeps its number, now the former element 4
      {6, 2, 5, 2},  // the last element: nothing moves
      {6, 5, 5, 4},
      {6, 0, 0, 0},
      {1, 0, 0, -1},  // the only element
      {160, 159, 0, 158},
      {3, 9, 1, 1},  // a number already too large ends on the last element
  };
  for (const auto& c : cases) {
    ResetModelStore();
    MakeElements(c.count);
    Model.CurrentElement = static_cast<int16_t>(c.current);
    DeleteElement(c.deleted);
    EXPECT_EQ(Model.ElementCount, c.count - 1);
    EXPECT_EQ(Model.CurrentElement, c.newCurrent) << c.count << " " << c.current << " " << c.deleted;
    EXPECT_FALSE(Model.ModelSaved);
    for (int i = 0; i < c.count - 1; ++i) {
      EXPECT_TRUE(Holds(i, i < c.deleted ? i : i + 1)) << "place " << i << " after deleting "
                                                       << c.deleted << " of " << c.count;
    }
  }
}

TEST_F(DeleteTest, DeleteElementIgnoresNumbersOutsideTheModel) {
  MakeElements(3);
  for (int n : {-1, 3, 200}) {
    DeleteElement(n);
    EXPECT_EQ(Model.ElementCount, 3);
    EXPECT_TRUE(Model.ModelSaved);
  }
}

struct DialogCase {
  const char* script;
  int count, current;
  int expectedCount, expectedCurrent;
  int gone;  // the element number removed, -1 for none
  bool asked;
};

TEST_F(DeleteTest, DeleteCommandDialog) {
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
    MenuItem next = MenuItem::Quit;
    Drive(c.script, [&] { next = DeleteCommand(); });
    EXPECT_EQ(Model.ElementCount, c.expectedCount) << c.script;
    EXPECT_EQ(Model.CurrentElement, c.expectedCurrent) << c.script;
    EXPECT_EQ(Model.ModelSaved, c.gone < 0) << c.script;
    EXPECT_EQ(next, c.gone < 0 ? MenuItem::NoSuggestion : MenuItem::ViewModel) << c.script;
    for (int i = 0; i < Model.ElementCount; ++i) {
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

TEST(SpanCounts, WiresHaveOneSpanPlatesOnePerNode) {
  const struct {
    int nodes, last, count;
  } cases[] = {{2, 0, 1}, {3, 2, 3}, {4, 3, 4}, {10, 9, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(LastSpanIndex(c.nodes), c.last);
    EXPECT_EQ(SpanCount(c.nodes), c.count);
  }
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
