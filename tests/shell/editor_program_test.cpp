// Whole-program tests of the element editor, the nominal segment length
// dialog and the segment count, driven through the main menu.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "model/store.h"
#include "graphics/graphics.h"
#include "graphics/graphics_memory_presenter.h"
#include "segmentation/segment.h"
#include "shell/program.h"
#include "tests/support/plate_fixtures.h"
#include "tests/support/program_script.h"
#include "tests/support/console_fixture.h"

namespace {

using Node = std::array<const char*, 3>;

// Fills the node table row by row from node 0, column x, and ends it.
std::string TableKeys(const std::vector<Node>& nodes) {
  std::string keys;
  for (const Node& n : nodes) keys += std::string(n[0]) + "{Tab}" + n[1] + "{Tab}" + n[2] + "{Tab}{Down}";
  return keys + "{Esc}";
}

// Moves the menu bar from item `from` to item `to` and chooses it.
std::string Choose(int from, int to) {
  std::string keys;
  for (int i = from; i < to; ++i) keys += "{Down}";
  for (int i = from; i > to; --i) keys += "{Up}";
  return keys + "{Enter}";
}

const std::vector<Node> OneByTwo = {{"0", "0", "0"}, {"1", "0", "0"}, {"1", "2", "0"}, {"0", "2", "0"}};
const std::vector<Node> UnitWire = {{"0", "0", "0"}, {"0", "0", "1"}};
// 400 boundary points at 0.3 m.
const std::vector<Node> BigSquare = {{"0", "0", "0"}, {"30", "0", "0"}, {"30", "30", "0"}, {"0", "30", "0"}};

// Add on the empty menu, accepting the proposed 0.3 m first.
const std::string FirstAdd = Choose(1, 3) + "{Enter}";

class EditorProgramTest : public ConsoleTest {
 protected:
  // The title screen needs graphics; without them the program would end.
  void SetUp() override {
    ConsoleTest::SetUp();
    MenuChoice = MenuItem::LoadModel;  // as at start-up
    presenter.Install();
  }
  void TearDown() override {
    SetPresenterOpener(nullptr);
    ConsoleTest::TearDown();
  }
  void RunUntilDry(const std::string& menuKeys) {
    con.Type(AfterTitle(menuKeys));
    EXPECT_THROW(RunProgram(dir.File("korvanex")), KeyScriptExhausted);
  }
  void MenuUntilDry(const std::string& keys) {
    con.Type(keys);
    EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
  }
  void Prepare(std::initializer_list<MajorElement> elements) { ASSERT_TRUE(PrepareModel(elements)); }
  // A new run on the same console: the screen and the key script start afresh.
  void Again() {
    ConInstall(&con);
    con.ClearKeys();
  }
  void ExpectRowStarts(int row, const std::string& text) const {
    EXPECT_EQ(Row(row).substr(0, text.size()), text) << "row " << row << "\n" << Screen();
  }
  std::string TableRow(int node, const char* x, const char* y, const char* z) const {
    auto cell = [](const char* v) { return std::string(17 - std::string(v).size(), ' ') + v; };
    return std::string(4, ' ') + std::to_string(node) + cell(x) + cell(y) + cell(z);
  }

  TempDir dir;
  MemoryPresenter presenter;
};

TEST_F(EditorProgramTest, AddingTheFirstElement) {
  RunUntilDry(FirstAdd + "{Enter}");
  EXPECT_EQ(Row(1).substr(0, 17), "Element number: 0");
  EXPECT_EQ(Row(2).substr(0, 19), "Number of nodes:  2");
  EXPECT_EQ(Row(4).substr(0, 66), "            Major element node coordinates in metre               ");
  EXPECT_EQ(Cell(13, 4).Foreground, Yellow);
  EXPECT_EQ(Cell(13, 4).Background, Red);
  ExpectRowStarts(6, " Node no.          X                Y                Z");
  EXPECT_EQ(Row(8).substr(0, 56), TableRow(0, "0.0000", "0.0000", "0.0000"));
  EXPECT_EQ(Row(9).substr(0, 56), TableRow(1, "0.0000", "0.0000", "0.0000"));
  EXPECT_EQ(Row(10), std::string(80, ' '));
  ExpectRowStarts(11, "Use <\u2191\u2193> and <TAB> to move around in table. Press <ESC> to finish.  ");
  EXPECT_EQ(Cell(1, 11).Background, Green);

  // Both radii are proposed as 0.3 / (2 pi) = 0.0477465 m.
  Again();
  RunUntilDry(FirstAdd + "{Enter}" + TableKeys(UnitWire));
  EXPECT_EQ(Row(13).substr(0, 38), "Radius of wire at node 0:   0.047746 m");
  Again();
  RunUntilDry(FirstAdd + "{Enter}" + TableKeys(UnitWire) + "{Enter}");
  EXPECT_EQ(Row(14).substr(0, 48), "Radius of wire tapered to   0.047746 m at node 1");

  Again();
  RunUntilDry(FirstAdd + "{Enter}" + TableKeys(UnitWire) + "0.01{Enter}{Enter}");
  EXPECT_EQ(Model.ElementCount, 1);
  EXPECT_EQ(Model.CurrentElement, 0);
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 4);
  EXPECT_FLOAT_EQ(Model.Elements[0].Wire.RadiusStart, 0.01f);
  EXPECT_FLOAT_EQ(Model.Elements[0].Wire.RadiusEnd, 0.3f / 6.2831853f);
  EXPECT_EQ(Model.Elements[0].Wire.WireVector.z, -1);
  EXPECT_EQ(MenuChoice, MenuItem::ViewElement);
  EXPECT_FALSE(Model.ModelSaved);
}

TEST_F(EditorProgramTest, CheckNumberOfSegmentsShowsTheTotal) {
  // The rectangle; the menu then offers item 11, one below the count.
  RunUntilDry(FirstAdd + "4{Enter}" + TableKeys(OneByTwo) + Choose(11, 10));
  EXPECT_EQ(Row(1).substr(0, 34), "The total number of segments is 67") << Screen();
  EXPECT_EQ(Row(2).substr(0, 29), "The model passed every check.");
  EXPECT_EQ(Row(3).substr(0, 26), "Note: plate grids have the");
  EXPECT_EQ(Row(4).substr(0, 16), "Press any key...");
}

TEST_F(EditorProgramTest, AddingAfterAPlateStartsFromItsCopy) {
  Prepare({Rectangle(1, 2)});
  MenuChoice = MenuItem::AddElement;
  MenuUntilDry("{Enter}{Enter}");
  EXPECT_EQ(Row(1).substr(0, 17), "Element number: 1");
  EXPECT_EQ(Row(2).substr(0, 19), "Number of nodes:  4");
  // The copied plate as segmentation left it: node 1 follows the long side.
  EXPECT_EQ(Row(8).substr(0, 56), TableRow(0, "0.0000", "0.0000", "0.0000"));
  EXPECT_EQ(Row(9).substr(0, 56), TableRow(1, "0.0000", "2.0000", "0.0000"));
  EXPECT_EQ(Row(10).substr(0, 56), TableRow(2, "1.0000", "2.0000", "0.0000"));
  EXPECT_EQ(Row(11).substr(0, 56), TableRow(3, "1.0000", "0.0000", "0.0000"));
  EXPECT_EQ(Model.ElementCount, 1);  // not counted before its table is complete
  EXPECT_EQ(Model.ChordsA[1].ChordCount, Model.ChordsA[0].ChordCount);
}

TEST_F(EditorProgramTest, RaisingAndLoweringTheNodeCount) {
  Prepare({Rectangle(1, 2)});
  MenuChoice = MenuItem::EditElement;
  MenuUntilDry("{Enter}{Enter}6{Enter}");
  EXPECT_EQ(Row(1).substr(0, 19), "Element number:   0");
  EXPECT_EQ(Row(11).substr(0, 56), TableRow(3, "1.0000", "0.0000", "0.0000"));
  EXPECT_EQ(Row(12).substr(0, 56), TableRow(4, "0.0000", "0.0000", "0.0000"));
  EXPECT_EQ(Row(13).substr(0, 56), TableRow(5, "0.0000", "0.0000", "0.0000"));
  EXPECT_EQ(Row(15).substr(0, 5), "Use <");

  ResetModelStore();
  Prepare({Rectangle(1, 2)});
  MenuChoice = MenuItem::EditElement;
  MenuUntilDry("{Enter}{Enter}3{Enter}");
  EXPECT_EQ(Row(10).substr(0, 56), TableRow(2, "1.0000", "2.0000", "0.0000"));
  EXPECT_EQ(Row(11), std::string(80, ' '));
  EXPECT_EQ(Row(12).substr(0, 5), "Use <");
  // The dropped node stays in the record, unseen.
  EXPECT_EQ(Model.Elements[0].Nodes[3].x, 1);
}

TEST_F(EditorProgramTest, EscInTheNumberFieldsChangesNothing) {
  struct Case {
    MenuItem item;
    int row;  // of the item on the menu
    const char* keys;
  } cases[] = {
      {MenuItem::EditElement, 7, "{Esc}"},           // the element number
      {MenuItem::EditElement, 7, "{Enter}{Esc}"},    // the node count of an element being edited
      {MenuItem::EditElement, 7, "0{Enter}7{Esc}"},  // a typed count is not stored
      {MenuItem::AddElement, 6, "{Esc}"},            // the node count of a new element
  };
  for (const Case& c : cases) {
    Again();
    ResetModelStore();
    Prepare({Rectangle(1, 2), MakeElement({{0, 0, 0}, {0, 0, 1}})});
    MenuChoice = c.item;
    MenuUntilDry(std::string("{Enter}") + c.keys);
    EXPECT_EQ(Model.ElementCount, 2) << c.keys;
    EXPECT_EQ(Model.CurrentElement, 1) << c.keys;
    EXPECT_EQ(Model.Elements[0].NodeCount, 4) << c.keys;
    EXPECT_EQ(MenuChoice, c.item) << c.keys;
    EXPECT_TRUE(Model.ModelSaved) << c.keys;
    EXPECT_EQ(Cell(25, c.row).Background, Blue) << c.keys << "\n" << Screen();  // back on the menu
  }
}

TEST_F(EditorProgramTest, PlateLoweredToAWireOffersWhatTheRadiusPlacesHold) {
  Prepare({Rectangle(1, 2)});
  const float axisX = Model.Elements[0].Plate.AxisU.x;  // from the centroid towards node 0: negative
  ASSERT_LT(axisX, 0);
  MenuChoice = MenuItem::EditElement;
  MenuUntilDry("{Enter}{Enter}2{Enter}{Esc}");
  EXPECT_EQ(Cells(13, 27, 36), PadLeft(FormatFixed(axisX, 6), 10));
  Again();
  ResetModelStore();
  Prepare({Rectangle(1, 2)});
  MenuChoice = MenuItem::EditElement;
  // Nodes 0 and 1 are now 2 m apart: at most 1 m.
  MenuUntilDry("{Enter}{Enter}2{Enter}{Esc}{Enter}");
  ExpectRowStarts(24, "# It should be at least 0.000001 and at most 1.000000 .  Try again. ");
}

TEST_F(EditorProgramTest, TableNavigation) {
  struct Case {
    const char* keys;
    int node, column;
  } cases[] = {
      {"{Up}", 3, 0},                          // node 0 wraps to the last node
      {"{Up}{Down}", 0, 0},
      {"{Down}{Down}{Down}{Down}", 0, 0},      // the last node wraps to node 0
      {"{Tab}{Tab}{Tab}", 0, 0},               // z wraps to x
      {"{ShiftTab}", 0, 2},                    // x wraps to z
      {"{Tab}{ShiftTab}{ShiftTab}", 0, 2},
      {"{Enter}{Home}{PgDn}{F3}", 0, 0},       // other keys stay in the cell
      {"{Tab}{Down}{Down}", 2, 1},             // the column stays
      {"{Tab}{Tab}{Up}{Tab}", 3, 0},
  };
  for (const Case& c : cases) {
    Again();
    // A 4-node plate of zeros; the marked cell gets 7, then Esc ends the table.
    RunUntilDry(FirstAdd + "4{Enter}" + c.keys + "7{Esc}");
    for (int node = 0; node < 4; ++node) {
      const Vector3& v = Model.Elements[0].Nodes[node];
      const float cells[3] = {v.x, v.y, v.z};
      for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(cells[column], node == c.node && column == c.column ? 7 : 0)
            << c.keys << " node " << node << " column " << column;
      }
    }
  }
}

TEST_F(EditorProgramTest, RadiusRangeFollowsTheNodes) {
  RunUntilDry(FirstAdd + "{Enter}" + TableKeys(UnitWire) + "0.6{Enter}");
  ExpectRowStarts(24, "# It should be at least 0.000001 and at most 0.500000 .  Try again. ");
  EXPECT_EQ(Model.ElementCount, 0);
}

TEST_F(EditorProgramTest, WireTooShortForAnyRadiusGoesBackToTheTable) {
  // At 0.01 m nodes 0.000001 m apart still count as distinct, but half
  // their distance is below the smallest radius.
  const std::string setLength = Choose(1, 2) + "0.01{Enter}" + Choose(3, 3);
  const std::string close = TableKeys({{"0", "0", "0"}, {"0", "0", "0.000001"}});
  RunUntilDry(setLength + "{Enter}" + close);
  ExpectRowStarts(24, "# Nodes 0 and 1 are closer than 0.000002 m, so no wire radius fits. ");
  EXPECT_NE(Screen().find("Cancel this element (N edits its nodes again) - (Y/N)? "), std::string::npos);

  // N: the table again, as it stands; a longer wire then takes its radii.
  Again();
  RunUntilDry(setLength + "{Enter}" + close + "n");
  EXPECT_EQ(Row(2).substr(0, 19), "Number of nodes:  2");
  EXPECT_EQ(Row(9).substr(0, 56), TableRow(1, "0.0000", "0.0000", "0.0000"));
  Again();
  RunUntilDry(setLength + "{Enter}" + close + "n{Down}{Tab}{Tab}1{Esc}{Enter}{Enter}");
  EXPECT_EQ(Model.ElementCount, 1);
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 100);

  // Y: the new element is dropped, the model is as before.
  Again();
  RunUntilDry(setLength + "{Enter}" + close + "Y");
  EXPECT_EQ(Model.ElementCount, 0);
  EXPECT_EQ(Model.CurrentElement, 0);
  EXPECT_EQ(MenuChoice, MenuItem::AddElement);
  EXPECT_TRUE(Model.ModelSaved);
}

TEST_F(EditorProgramTest, DegeneratePlateIsExplainedAndCanBeMended) {
  const std::string onALine = "{Enter}3{Enter}" + TableKeys({{"0", "0", "5"}, {"1", "0", "5"}, {"3", "0", "5"}});
  Prepare({Rectangle(1, 2)});
  MenuChoice = MenuItem::AddElement;
  MenuUntilDry(onALine);
  ExpectRowStarts(24, "# Its nodes lie on one line. ");
  ExpectRowStarts(25, "Cancel this element (N edits its nodes again) - (Y/N)? Y");
  EXPECT_EQ(Model.ElementCount, 1);

  // N: back in the table, node 2 moves off the line.
  Again();
  ResetModelStore();
  Prepare({Rectangle(1, 2)});
  MenuChoice = MenuItem::AddElement;
  MenuUntilDry(onALine + "N{Down}{Down}{Tab}1{Esc}");
  EXPECT_EQ(Model.ElementCount, 2);
  EXPECT_GT(Model.ChordsA[1].ChordCount, 0);
  EXPECT_EQ(MenuChoice, MenuItem::ViewElement);

  // Editing an element into a degenerate one and cancelling deletes it.
  Again();
  ResetModelStore();
  Prepare({Rectangle(1, 2), Rectangle(3, 1), MakeElement({{0, 0, 0}, {0, 0, 1}})});
  MenuChoice = MenuItem::EditElement;
  MenuUntilDry("{Enter}1{Enter}{Enter}" +
               TableKeys({{"0", "0", "0"}, {"0", "0", "0"}, {"1", "1", "0"}, {"0", "1", "0"}}) + "y");
  EXPECT_EQ(Model.ElementCount, 2);
  EXPECT_TRUE(Model.Elements[1].IsWire());
  EXPECT_EQ(MenuChoice, MenuItem::ViewElement);
}

TEST_F(EditorProgramTest, PlateBeyondTheLimitsCancelledWithY) {
  Prepare({Rectangle(1, 2), MakeElement({{0, 0, 0}, {0, 0, 1}}), Rectangle(2, 1), Rectangle(1, 1),
           MakeElement({{0, 0, 0}, {0, 1, 0}})});
  MenuChoice = MenuItem::EditElement;
  const std::string bigPlate = "{Enter}2{Enter}{Enter}" + TableKeys(BigSquare);
  MenuUntilDry(bigPlate);
  ExpectRowStarts(24, "# Too many subdivisions! ");
  ExpectRowStarts(25, "Cancel this element - (Y/N)? Y");
  Again();
  ResetModelStore();
  Prepare({Rectangle(1, 2), MakeElement({{0, 0, 0}, {0, 0, 1}}), Rectangle(2, 1), Rectangle(1, 1),
           MakeElement({{0, 0, 0}, {0, 1, 0}})});
  MenuChoice = MenuItem::EditElement;
  MenuUntilDry(bigPlate + "Y");
  EXPECT_EQ(Model.ElementCount, 4);
  EXPECT_EQ(Model.Elements[2].NodeCount, 4);
  EXPECT_EQ(Model.Elements[2].Nodes[2].x, 1);  // the former element 3, the unit square
  EXPECT_EQ(MenuChoice, MenuItem::ViewElement);
}

TEST_F(EditorProgramTest, LengthenFormInsistsOnALengthAtWhichEverythingFits) {
  RunUntilDry(FirstAdd + "4{Enter}" + TableKeys(BigSquare) + "N");
  EXPECT_NE(Screen().find("Lengthen the nominal segment length:"), std::string::npos) << Screen();
  ExpectRowStarts(25, "New nominal segment length:  0.3000  m");

  // The same length again, then 0.4 m (300 points but 74 chords a family),
  // then 0.7 m, at which the plate fits.
  Again();
  RunUntilDry(FirstAdd + "4{Enter}" + TableKeys(BigSquare) + "N0.3{Enter}0.4{Enter}");
  EXPECT_EQ(Model.NominalSegmentLength, 0.4f);
  EXPECT_NE(Screen().find("Lengthen the nominal segment length:"), std::string::npos);
  Again();
  RunUntilDry(FirstAdd + "4{Enter}" + TableKeys(BigSquare) + "N0.3{Enter}0.4{Enter}0.7{Enter}");
  EXPECT_EQ(Model.NominalSegmentLength, 0.7f);
  EXPECT_EQ(Model.ElementCount, 1);
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 43);
  EXPECT_TRUE(Model.SegmentLengthGiven);
  EXPECT_EQ(MenuChoice, MenuItem::ViewElement);
  EXPECT_EQ(Cell(25, 14).Background, Blue);  // the menu's bar on "View a major element."
}

}  // namespace
