// The node editor's dialog and the paths it takes after a move.
#include <gtest/gtest.h>

#include <string>

#include "model/store.h"
#include "segmentation/geometry.h"
#include "shell/main_menu.h"
#include "tests/shell/menu_fixture.h"
#include "tests/support/model_builders.h"

namespace {

// Scripts run from the "Edit a major node" item. Run plays one through until the menu is back;
// StopInside leaves the dialog where the keys ran out, so a test can read its rows.
class NodeEditorDialogTest : public MenuTest {
 protected:
  void Run(const std::string& script) { RunToMenu(EditMajorNodeItem, script); }
  // Hides the base method of the same name, so the call inside must be qualified.
  void StopInside(const std::string& script) { MenuTest::StopInside(EditMajorNodeItem, script); }
  void Snapshot() { before = Model; }
  // Compares counts, nodes, chords and start corners with the last Snapshot. ModelSaved and the
  // segment length are not compared, so tests that care check them separately. The counts are
  // asserted because they bound the loops.
  void ExpectModelUnchanged() {
    ASSERT_EQ(Model.ElementCount, before.ElementCount);
    for (int e = 0; e < Model.ElementCount; ++e) {
      const MajorElement& a = Model.Elements[e];
      const MajorElement& b = before.Elements[e];
      ASSERT_EQ(a.NodeCount, b.NodeCount);
      for (int j = 0; j < a.NodeCount; ++j) EXPECT_TRUE(SameVector(a.Nodes[j], b.Nodes[j])) << e;
      EXPECT_TRUE(SameChords(Model.ChordsA[e], before.ChordsA[e])) << e;
      EXPECT_TRUE(SameChords(Model.ChordsB[e], before.ChordsB[e])) << e;
      EXPECT_EQ(a.StartCorner, b.StartCorner) << e;
    }
  }

  // Static, so one copy serves the whole class; a test must call Snapshot first or it compares
  // with an earlier test's model.
  static ModelStore before;
};
ModelStore NodeEditorDialogTest::before;

TEST_F(NodeEditorDialogTest, AsksOldThenNewCoordinatesStartingInTheSameCell) {
  AddWires(1);
  StopInside("");
  EXPECT_EQ(Row(1).substr(0, 61), "Edit the (x,y,z) coordinates of the node to be modified.  All");
  EXPECT_EQ(Row(2).substr(0, 53), "major elements containing this node will be modified.");
  EXPECT_EQ(Row(3), std::string(80, ' '));
  EXPECT_EQ(Row(4).substr(0, 51), "Old coordinates: (    0.0000,    0.0000,    0.0000)");
  // The label fills columns 1 to 17 and the bracket stands in 18. Each number is ten wide, so x
  // ends in column 28, y in 39 and z in 50; those last columns show which field is open.
  for (int x = 1; x <= 17; ++x) EXPECT_EQ(Cell(x, 4).Foreground, LightGreen) << x;
  EXPECT_EQ(Cell(18, 4).Foreground, LightCyan);
  EXPECT_EQ(Cell(28, 4).Background, Blue) << "x is open";

  StopInside("1{Tab}2{Tab}3{Enter}");
  EXPECT_EQ(Row(4).substr(0, 51), "Old coordinates: (    1.0000,    2.0000,    3.0000)");
  EXPECT_EQ(Row(5).substr(0, 51), "New coordinates: (    1.0000,    2.0000,    3.0000)");
  EXPECT_EQ(Cell(50, 5).Background, Blue) << "z is open, where the old row was left";
  EXPECT_EQ(Cell(28, 5).Background, Black);
}

TEST_F(NodeEditorDialogTest, SharedCornerMovesInAWireAndTwoPlates) {
  AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  AddWire({1, 1, 0}, {1, 1, 1});
  AddPlate({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}});
  Model.ModelSaved = true;
  Model.CurrentElement = 1;
  // The old row is left in z, so the new row opens there and is typed backwards: z 0.1, y 0.7, x
  // 1.4.
  Run("1{Tab}1{Tab}0{Enter}0.1{ShiftTab}0.7{ShiftTab}1.4{Enter}");
  EXPECT_EQ(MenuChoice, EditMajorNodeItem);
  for (int e = 0; e < 3; ++e) {
    EXPECT_TRUE(HoldsNode(e, {1.4f, 0.7f, 0.1f})) << e;
    EXPECT_FALSE(HoldsNode(e, {1, 1, 0})) << e;
  }
  EXPECT_GT(Model.ChordsA[0].ChordCount, 0);
  EXPECT_GT(Model.ChordsA[2].ChordCount, 0);
  EXPECT_FALSE(Model.ModelSaved) << "the moved model is offered for saving";
  EXPECT_EQ(Model.CurrentElement, 1);
}

TEST_F(NodeEditorDialogTest, EndsWithoutAWordWhenNothingMoves) {
  const struct {
    const char* name;
    std::string script;
  } cases[] = {
      {"no node at the old point", "5{Enter}0{Enter}"},
      {"Esc in the old row", "1{Esc}"},
      {"Esc in the new row", "1{Enter}7{Esc}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh store, since ModelSaved is expected to be true afterwards.
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWires(2);
    Snapshot();
    con.ResetBeeps();
    const int64_t start = con.VirtualMilliseconds();
    Run(c.script);  // straight back to the menu: no message waits for a key
    ExpectModelUnchanged();
    EXPECT_TRUE(Model.ModelSaved);
    EXPECT_EQ(con.Beeps(), 0);
    EXPECT_EQ(con.VirtualMilliseconds(), start) << "no pause for a message";
  }
}

TEST_F(NodeEditorDialogTest, PlateThatNoLongerFitsMakesTheUserLengthenTheSegments) {
  // Built twice, because the first script stops halfway through the dialog.
  const auto build = [] {
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    Model.SegmentLengthGiven = true;
    AddPlate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    AddWires(1);
  };
  build();
  // Moves (1,0,0) to (60,0,0). At 0.3 m the 60 m side would need 200 subdivisions; at the 3 m
  // typed in the second run it needs 20.
  StopInside("1{Enter}60{Enter}");
  EXPECT_GT(RowStartingWith("# Too many subdivisions!"), 5) << Screen();
  build();
  Run("1{Enter}60{Enter}3{Enter}");
  EXPECT_FLOAT_EQ(Model.NominalSegmentLength, 3);
  EXPECT_TRUE(HoldsNode(0, {60, 0, 0}));
  // Segmented at the new length.
  const MajorElement& plate = Model.Elements[0];
  for (int s = 0; s < plate.NodeCount; ++s) {
    EXPECT_EQ(plate.Subdivisions[s], SubdivisionsFor(Length(plate.Spans[s]))) << "span " << s;
  }
  EXPECT_FALSE(Model.ModelSaved);
}

TEST_F(NodeEditorDialogTest, MoveThatSpoilsAnElementIsUndoneWithAMessage) {
  const struct {
    const char* name;
    std::string move;  // the old and the new coordinates
    std::string message;
  } cases[] = {
      {"the triangle's first corner onto its second", "{Enter}1{Enter}",
       "# Major element 1 cannot be segmented: nodes 0 and 1 coincide."},
      {"the wire too long for any segment length", "{Enter}30000{Enter}",
       "# Major element 0 cannot be segmented: it fits at no segment length."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    // Both elements share the origin, which is the node moved. The first case spoils only the
    // triangle, so the wire, which could follow the move, must be put back too.
    AddWire({0, 0, 0}, {0, 0, 1});
    AddPlate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    Snapshot();
    con.ResetBeeps();
    // The message is still waiting for its key here, so the model must be restored before the user
    // answers.
    StopInside(c.move);
    ExpectModelUnchanged();
    EXPECT_EQ(Row(6).substr(0, c.message.size()), c.message);
    EXPECT_EQ(Cell(1, 6).Foreground, LightRed);
    EXPECT_EQ(Row(7).substr(0, 36), "No node was moved.  Press any key...");
    EXPECT_EQ(con.Beeps(), 1);
    // The same move again, with a space to answer the message and return to the menu.
    Run(c.move + " ");
    ExpectModelUnchanged();
    EXPECT_TRUE(Model.ModelSaved);
    EXPECT_EQ(MenuChoice, EditMajorNodeItem);
  }
}

}  // namespace
