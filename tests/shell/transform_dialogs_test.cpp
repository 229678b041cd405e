// The range, placement and parameter dialogs of the transforms, run on the
// in-memory console from the cleared screen the main menu leaves.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/store.h"
#include "terminal/codepage.h"
#include "shell/program.h"
#include "tests/shell/menu_fixture.h"
#include "tests/support/model_builders.h"

namespace {

// Drives the translate, rotate and mirror commands with typed key scripts and checks the screen,
// the model and the menu item chosen afterwards. A typical test builds elements, stops a script
// part-way with StopInside to read the open dialog, then replays the whole script with RunToMenu
// and compares the model with the snapshot in `before`. Model, Transforms, MenuChoice and the
// console are shared state, so tests that loop over cases rebuild the model for each one. The
// snapshot has to be taken after the last element is added and before the command runs.
class TransformDialogTest : public MenuTest {
 protected:
  // Hides the global helper of the same name, so the call inside needs its `::`; without it the
  // method would call itself without end.
  void AddWires(int count) {
    ::AddWires(count);
    // Elements added after this point are not in the snapshot, so a test that mixes shapes calls
    // AddWires last or copies Model itself.
    before = Model;
  }
  // Element e is element `source` of the model before the command, moved by
  // the translation vector `by`.
  void ExpectMovedCopy(int e, int source, const Vector3& by) {
    // The source is read from the snapshot because writing over old elements has already replaced
    // it in Model.
    const MajorElement& from = before.Elements[source];
    const MajorElement& to = Model.Elements[e];
    // A failed ASSERT returns from this helper only, not from the test; it keeps the loop from
    // comparing nodes of elements with different node counts.
    ASSERT_EQ(to.NodeCount, from.NodeCount) << e;
    for (int j = 0; j < from.NodeCount; ++j) {
      const Vector3& p = from.Nodes[j];
      EXPECT_TRUE(SameVector(to.Nodes[j], {p.x + by.x, p.y + by.y, p.z + by.z}))
          << "element " << e << " node " << j << " is " << to.Nodes[j];
    }
  }
  // Compares node positions only. A test that cares about the chords has to compare them itself.
  void ExpectUnchanged(int e) {
    for (int j = 0; j < before.Elements[e].NodeCount; ++j) {
      EXPECT_TRUE(SameVector(Model.Elements[e].Nodes[j], before.Elements[e].Nodes[j])) << e;
    }
  }
  // Static, so it outlives the fixture object that the framework creates for each test; it holds
  // the previous test's model until it is assigned again.
  static ModelStore before;
};
ModelStore TransformDialogTest::before;

const std::string Up1 = "0{Tab}0{Tab}1{Enter}";  // the translation vector (0, 0, 1)

TEST_F(TransformDialogTest, RangeFieldsOfferTheWholeModelAndKeepTheSecondFromBelowTheFirst) {
  AddWires(10);
  StopInside(TranslateItem, "");
  // The substr positions count from 0 but the colour columns from 1: the offered 0 is character 42
  // of the string and column 43 of the screen.
  EXPECT_EQ(Row(1).substr(0, 43), "Translation of elements starting at no.   0");
  ExpectColours(1, 1, 40, LightGreen);
  ExpectColours(1, 43, 43, White, Blue);

  StopInside(TranslateItem, "{Enter}");
  EXPECT_EQ(Row(1).substr(0, 71),
            "Translation of elements starting at no.   0       and ending at no.   9");
  // An answered field turns light cyan over its whole width of three, columns 41 to 43, while the
  // open one is white on blue.
  ExpectColours(1, 41, 43, LightCyan);
  ExpectColours(1, 51, 68, LightGreen);
  ExpectColours(1, 71, 71, White, Blue);

  // 10 is above the model; then 6 is taken; 5 is below the first, 10 above.
  StopInside(TranslateItem, "10{Enter}6{Enter}5{Enter}");
  EXPECT_EQ(Row(24).substr(0, 53), "# It should be at least 6 and at most 9 .  Try again.");
  con.ClearKeys();
  // Each refusal must leave its own field open: 10 is refused as the first number, 6 is taken, 10
  // is refused as the last number, 9 is taken. The range 6 to 9 then moves four elements and
  // leaves 0 to 5 alone.
  RunToMenu(TranslateItem, "10{Enter}6{Enter}10{Enter}9{Enter}" + Up1 + "W");
  for (int e = 0; e < 6; ++e) ExpectUnchanged(e);
  for (int e = 6; e <= 9; ++e) ExpectMovedCopy(e, e, {0, 0, 1});
  EXPECT_EQ(MenuChoice, MenuItem::ViewModel);
}

// One translation script with the state it must leave. For N on elements 2 to 4 of ten, count is
// 10 + 3 = 13 and firstNew is 10, the first index after the old elements.
struct PlacementCase {
  const char* name;
  std::string script;
  int count;           // elements after the command
  int firstNew;        // element holding the image of element 2 (-1: none)
  bool inPlace;        // elements 2..4 moved where they are
  MenuItem menuChoice;
};

TEST_F(TransformDialogTest, PlacementAddsInSourceOrderOrWritesOverOrCancels) {
  const PlacementCase cases[] = {
      {"N", "2{Enter}4{Enter}" + Up1 + "N", 13, 10, false, MenuItem::ViewModel},
      {"Enter chooses N", "2{Enter}4{Enter}" + Up1 + "{Enter}", 13, 10, false, MenuItem::ViewModel},
      {"W", "2{Enter}4{Enter}" + Up1 + "W", 10, -1, true, MenuItem::ViewModel},
      {"C", "2{Enter}4{Enter}" + Up1 + "C", 10, -1, false, MenuItem::SaveModel},
      {"Esc in the first field", "{Esc}", 10, -1, false, MenuItem::SaveModel},
      {"Esc in the second field", "2{Enter}{Esc}", 10, -1, false, MenuItem::SaveModel},
      {"Esc in the vector row", "2{Enter}4{Enter}0{Tab}0{Tab}1{Esc}", 10, -1, false, MenuItem::SaveModel},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may have moved or added elements, so the model is built afresh and
    // AddWires renews the snapshot with it.
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWires(10);
    RunToMenu(TranslateItem, c.script);
    EXPECT_EQ(Model.ElementCount, c.count);
    EXPECT_EQ(MenuChoice, c.menuChoice);
    // The cancelled cases expect the flag to be still set, so building the model must leave it
    // true and only the transform may clear it.
    EXPECT_EQ(Model.ModelSaved, c.menuChoice == MenuItem::SaveModel) << "only a completed transform changes the model";
    for (int e = 0; e < 10; ++e) {
      // Only W touches the sources; with N the originals 2 to 4 must stay where they were, just
      // like the elements outside the range.
      if (c.inPlace && e >= 2 && e <= 4) {
        ExpectMovedCopy(e, e, {0, 0, 1});
      } else {
        ExpectUnchanged(e);
      }
    }
    if (c.firstNew >= 0) {
      // Source order means that 10 is the image of 2, 11 of 3 and 12 of 4.
      for (int k = 0; k < 3; ++k) ExpectMovedCopy(c.firstNew + k, 2 + k, {0, 0, 1});
    }
  }
}

TEST_F(TransformDialogTest, PlacementScreenShowsTheQuestionWithItsDefault) {
  AddWires(2);
  StopInside(TranslateItem, "{Enter}{Enter}" + Up1);
  // Each coordinate takes ten columns. With the bracket in column 38, x fills 39 to 48, y 50 to 59
  // and z 61 to 70, which puts the closing bracket in 71.
  EXPECT_EQ(Row(2).substr(0, 71),
            "Translation vector (x,y,z) in metre: (    0.0000,    0.0000,    1.0000)");
  ExpectColours(2, 1, 37, LightGreen);
  ExpectColours(2, 38, 71, LightCyan);
  // The N at the end is the offered answer, the one that a bare Enter takes.
  EXPECT_EQ(Row(3).substr(0, 66),
            "Create (N)ew elements or (W)rite over old or (C)ancel - (N/W/C)? N");
}

// One attempt to add three elements near the limit of 160: from 157 they fit exactly, from 158
// there is room for two and nothing may be added, not even the two that would fit.
struct CapacityCase {
  const char* name;
  int elements;
  std::string answer;  // to the question after the capacity message
  int count;
  bool full;     // the capacity message was shown
  bool inPlace;  // elements 0..2 moved where they are
};

TEST_F(TransformDialogTest, NewElementsBeyondTheCapacityAreRefusedWithTheSpaceLeft) {
  const std::string threeNew = "0{Enter}2{Enter}" + Up1 + "N";
  const CapacityCase cases[] = {
      {"158 + 3, Enter chooses W", 158, "{Enter}", 158, true, true},
      {"158 + 3, W", 158, "W", 158, true, true},
      {"158 + 3, C", 158, "C", 158, true, false},
      {"157 + 3 fits exactly", 157, "", 160, false, false},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWires(c.elements);
    if (c.full) {
      // The beep count and the clock are taken just before the run, so that the checks below
      // measure this one refusal. They come before RunToMenu, which replays the script and meets
      // the refusal again.
      con.ResetBeeps();
      const int64_t start = con.VirtualMilliseconds();
      StopInside(TranslateItem, threeNew);
      EXPECT_EQ(Row(4).substr(0, 20), "# Too many elements!");
      EXPECT_EQ(Row(5).substr(0, 31), "There is space left for only 2.");
      EXPECT_EQ(Row(6).substr(0, 39), "(W)rite over old or (C)ancel - (W/C)? W");
      ExpectColours(4, 1, 20, LightRed);
      ExpectColours(5, 1, 31, LightRed);
      EXPECT_EQ(con.Beeps(), 1);
      // The message must hold the program for at least a second of the console's own clock.
      EXPECT_GE(con.VirtualMilliseconds() - start, 1000);
    }
    // Replays the dialog from its first key, which works because the stopped run left the model
    // alone. When the elements fit there is no second question, so the answer is empty.
    RunToMenu(TranslateItem, threeNew + c.answer);
    EXPECT_EQ(Model.ElementCount, c.count);
    for (int e = 0; e < 3; ++e) {
      if (c.inPlace) {
        ExpectMovedCopy(e, e, {0, 0, 1});
      } else {
        ExpectUnchanged(e);
      }
      // The images follow the old elements directly: from 157 elements, 157 to 159 are the images
      // of 0 to 2.
      if (!c.full) ExpectMovedCopy(c.elements + e, e, {0, 0, 1});
    }
    // The `||` binds tighter than `?:`, so this reads as (moved in place or fitted) ? ViewModel :
    // SaveModel.
    EXPECT_EQ(MenuChoice, c.inPlace || !c.full ? MenuItem::ViewModel : MenuItem::SaveModel);
  }
}

TEST_F(TransformDialogTest, TranslationByZeroWithWriteOverLeavesTheModel) {
  // The plate goes in first because AddWires takes the snapshot; the plate is element 0 and the
  // wire element 1.
  AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}});
  AddWires(1);
  // The third Enter accepts the vector row as offered, which has to be (0, 0, 0) here.
  RunToMenu(TranslateItem, "0{Enter}1{Enter}{Enter}W");
  EXPECT_EQ(Model.ElementCount, 2);
  for (int e = 0; e < 2; ++e) {
    ExpectUnchanged(e);
    EXPECT_TRUE(SameChords(Model.ChordsA[e], before.ChordsA[e]));
    EXPECT_TRUE(SameChords(Model.ChordsB[e], before.ChordsB[e]));
  }
  // The flag depends on the command having completed, not on whether any coordinate changed.
  EXPECT_FALSE(Model.ModelSaved) << "a completed transform is offered for saving";
  EXPECT_EQ(MenuChoice, MenuItem::ViewModel);
}

// The number of Down keys depends on where the command leaves the bar: five from "View model"
// after a completed transform, four from "Save model" after a cancelled one.
TEST_F(TransformDialogTest, QuitAfterATransformOffersToSave) {
  const struct {
    const char* name;
    MenuItem item;
    std::string keys;  // the command's keys, then on to Quit
    bool asked;
  } cases[] = {
      {"translation written over", TranslateItem, "{Enter}{Enter}" + Up1 + "W{Down}{Down}{Down}{Down}{Down}{Enter}", true},
      {"mirror into new elements", MirrorItem, "{Enter}{Enter}{Enter}N{Down}{Down}{Down}{Down}{Down}{Enter}", true},
      {"translation cancelled", TranslateItem, "{Enter}{Enter}{Enter}C{Down}{Down}{Down}{Down}{Enter}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWires(2);
    // Set after the wires are added, so that only the transform can make the model count as
    // unsaved.
    Model.ModelSaved = true;
    MenuChoice = c.item;
    con.ClearKeys();
    // The leading Enter opens the command on which MenuChoice has just put the bar.
    con.Type("{Enter}" + c.keys);
    if (c.asked) {
      // The script holds no answer to the question, so the program runs out of keys while waiting
      // there; the exception shows that it asked.
      EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
      EXPECT_NE(Screen().find("Model not saved. Save - (Y/N)? "), std::string::npos) << Screen();
    } else {
      RunMenuLoop();  // Quit ends the loop without a question
      EXPECT_EQ(con.KeysLeft(), 0u);
    }
  }
}

TEST_F(TransformDialogTest, RotationDialogTurnsAboutTheOfferedAxis) {
  AddWire({1, 0, 0}, {1, 0, 2});
  before = Model;
  // The first two Enters accept the range, the third the axis point and the fourth the point it
  // runs towards, which leaves the angle to be typed.
  StopInside(RotateItem, "{Enter}{Enter}{Enter}{Enter}90{Enter}");
  EXPECT_EQ(Row(1).substr(0, 37), "Rotation of elements starting at no. ");
  EXPECT_EQ(Row(2).substr(0, 58), "Righthand rotation arround axis through the point (x,y,z):");
  EXPECT_EQ(Row(3).substr(0, 39), "     (    0.0000,    0.0000,    0.0000)");
  EXPECT_EQ(Row(4).substr(0, 26), "towards the point (x,y,z):");
  EXPECT_EQ(Row(5).substr(0, 39), "     (    0.0000,    0.0000,    1.0000)");
  EXPECT_EQ(Cells(6, 1, 11), "by   90.00" + CP(248));
  ExpectColours(2, 1, 58, LightGreen);
  ExpectColours(3, 6, 39, LightCyan);
  ExpectColours(6, 1, 2, LightGreen);
  ExpectColours(6, 4, 10, LightCyan);
  EXPECT_EQ(Row(7).substr(0, 53), "Create (N)ew elements or (W)rite over old or (C)ancel");
  RunToMenu(RotateItem, "{Enter}{Enter}{Enter}{Enter}90{Enter}W");
  // A right-hand quarter turn about the z axis takes (1, 0, 0) to (0, 1, 0) and keeps z. The small
  // tolerance allows for rounding in the sine and cosine.
  EXPECT_LT(Distance(Model.Elements[0].Nodes[0], {0, 1, 0}), 1e-6f);
  EXPECT_LT(Distance(Model.Elements[0].Nodes[1], {0, 1, 2}), 1e-6f);
  EXPECT_EQ(Transforms.RotationAngle, 90);
  EXPECT_EQ(MenuChoice, MenuItem::ViewModel);
}

TEST_F(TransformDialogTest, TowardsPointIsOfferedApartFromTheAxisPoint) {
  AddWires(1);
  // The remembered point equals the axis point typed below, so offering it unchanged would give no
  // axis. The dialog must offer z = 5.4 instead of 4 and store that value too.
  Transforms.RotationTowardsPoint = {2, 3, 4};
  StopInside(RotateItem, "{Enter}{Enter}2{Tab}3{Tab}4{Enter}");
  EXPECT_EQ(Row(3).substr(0, 39), "     (    2.0000,    3.0000,    4.0000)");
  EXPECT_EQ(Row(5).substr(0, 39), "     (    2.0000,    3.0000,    5.4000)");
  EXPECT_TRUE(SameVector(Transforms.RotationTowardsPoint, {2, 3, 5.4f}));
}

TEST_F(TransformDialogTest, CoincidentAxisPointsAreRefusedAndAskedAgain) {
  const struct {
    const char* name;
    float segmentLength;
    std::string towards;  // typed over the offered (0, 0, 1)
    std::string offered;  // the row then offered instead
  } cases[] = {
      {"the same point", 0.3f, "{Tab}{Tab}0{Enter}", "     (    0.0000,    0.0000,    1.0000)"},
      {"within the node tolerance", 0.3f, "0.0001{Tab}{Tab}0{Enter}",
       "     (    0.0001,    0.0000,    1.0000)"},
      {"the same point with a zero segment length", 0.0f, "{Tab}{Tab}0{Enter}",
       "     (    0.0000,    0.0000,    1.0000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWire({1, 0, 0}, {1, 0, 2});
    // Changed only after the wire is built with the usable length, so a zero length is in force
    // for the dialog alone.
    Model.NominalSegmentLength = c.segmentLength;
    con.ResetBeeps();
    StopInside(RotateItem, "{Enter}{Enter}{Enter}" + c.towards);
    EXPECT_EQ(Row(24).substr(0, 55), "# The two points coincide and give no axis.  Try again.");
    EXPECT_EQ(con.Beeps(), 1);
    // Asked again on the same row, offering a point apart from the axis.
    EXPECT_EQ(Row(5).substr(0, 39), c.offered) << Screen();
    // Column 16 is the last one of the x cell, which fills columns 7 to 16 after the bracket in
    // column 6.
    EXPECT_EQ(Cell(16, 5).Background, Blue) << "x is open again";
    // An empty row 6 shows that the angle is not asked for until the axis is usable.
    EXPECT_EQ(Row(6), std::string(80, ' '));

    // The added 0 goes into the reopened x cell and gives (0, 0, 1). In the tolerance case this
    // replaces 0.0001, which would tilt the axis and put the turned node about 0.0001 off in z,
    // far outside the 1e-6 allowed below.
    StopInside(RotateItem, "{Enter}{Enter}{Enter}" + c.towards + "0{Enter}");
    EXPECT_EQ(Row(24), std::string(80, ' ')) << "the message goes once the point is usable";
    EXPECT_EQ(Cells(6, 1, 2), "by");
    RunToMenu(RotateItem, "{Enter}{Enter}{Enter}" + c.towards + "0{Enter}90{Enter}W");
    EXPECT_LT(Distance(Model.Elements[0].Nodes[0], {0, 1, 0}), 1e-6f);
  }
}

TEST_F(TransformDialogTest, MirrorDialogReflectsInTheTypedPlane) {
  AddWire({0, 5, 1}, {1, 5, 1});
  before = Model;
  // The angles 0 and 90 degrees point the normal along x, and the distance 2 makes the plane x =
  // 2. Reflection takes x to 4 - x, so the wire from x = 0 to 1 becomes one from 4 to 3, with y
  // and z kept.
  StopInside(MirrorItem, "{Enter}{Enter}0{Tab}90{Tab}2{Enter}");
  EXPECT_EQ(Row(1).substr(0, 32), "Mirror elements starting at no. ");
  EXPECT_EQ(Row(2).substr(0, 70), "Mirror elements in the plane defined by the vector normal to the plane");
  EXPECT_EQ(Row(3).substr(0, 64), "with length equal to smallest distance from origin, in spherical");
  EXPECT_EQ(Cells(4, 1, 57), "coordinates (" + CP(237) + "," + CP(233) + ",r):(    0.0000" + CP(248) +
                                 ",   90.0000" + CP(248) + ",    2.0000m)");
  ExpectColours(4, 1, 20, LightGreen);
  ExpectColours(4, 21, 57, LightCyan);
  EXPECT_EQ(Row(5).substr(0, 53), "Create (N)ew elements or (W)rite over old or (C)ancel");
  RunToMenu(MirrorItem, "{Enter}{Enter}0{Tab}90{Tab}2{Enter}N");
  ASSERT_EQ(Model.ElementCount, 2);
  ExpectUnchanged(0);
  EXPECT_LT(Distance(Model.Elements[1].Nodes[0], {4, 5, 1}), 1e-6f);
  EXPECT_LT(Distance(Model.Elements[1].Nodes[1], {3, 5, 1}), 1e-6f);
  EXPECT_EQ(MenuChoice, MenuItem::ViewModel);
}

// The largest finite float is about 3.4e38, so 1e39 and -4e38 both lie outside it. Whichever key
// ends such a number, Enter, Tab or Esc, the cell stays open on its old value; Esc does not cancel
// the command here.
TEST_F(TransformDialogTest, NumbersBeyondThe32BitRangeAreRefusedWithABeep) {
  const std::string deg = CP(248);
  const struct {
    const char* name;
    MenuItem item;
    std::string refused;  // ends with the too large number and its key
    int row, x1, x2;
    std::string shown;    // the row, open again on the value it had
    // Typed straight into the cell that refused. After the Tab case that is y, so 2 moves the node
    // (1, 0, 0) to (1, 2, 0). In the mirror case it is the second angle, where 90 gives the plane
    // x = 0 and the node goes to (-1, 0, 0).
    std::string rest;     // a usable number, then on to the end
    Vector3 node0;        // where node 0 of the wire then lies
  } cases[] = {
      {"translation", TranslateItem, "{Enter}{Enter}1e39{Enter}", 2, 38, 71,
       "(    0.0000,    0.0000,    0.0000)", "2{Enter}W", {3, 0, 0}},
      {"translation left with Tab", TranslateItem, "{Enter}{Enter}{Tab}-4e38{Tab}", 2, 38, 71,
       "(    0.0000,    0.0000,    0.0000)", "2{Enter}W", {1, 2, 0}},
      {"rotation axis point", RotateItem, "{Enter}{Enter}{Tab}{Tab}1e40{Enter}", 3, 1, 39,
       "     (    0.0000,    0.0000,    0.0000)", "{Enter}{Enter}90{Enter}W", {0, 1, 0}},
      {"rotation angle", RotateItem, "{Enter}{Enter}{Enter}{Enter}1e39{Enter}", 6, 1, 11,
       "by    0.00" + deg, "90{Enter}W", {0, 1, 0}},
      {"rotation angle left with Esc", RotateItem, "{Enter}{Enter}{Enter}{Enter}1e39{Esc}", 6, 1,
       11, "by    0.00" + deg, "90{Enter}W", {0, 1, 0}},
      {"mirror plane", MirrorItem, "{Enter}{Enter}{Tab}1e39{Enter}", 4, 21, 57,
       "(    0.0000" + deg + ",    0.0000" + deg + ",    0.0000m)", "90{Enter}W", {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWire({1, 0, 0}, {1, 0, 2});
    con.ResetBeeps();
    StopInside(c.item, c.refused);
    EXPECT_EQ(Cells(c.row, c.x1, c.x2), c.shown) << Screen();
    EXPECT_EQ(con.Beeps(), 1);
    RunToMenu(c.item, c.refused + c.rest);
    EXPECT_LT(Distance(Model.Elements[0].Nodes[0], c.node0), 1e-6f) << Model.Elements[0].Nodes[0];
    EXPECT_EQ(MenuChoice, MenuItem::ViewModel);
  }
}

// With four decimals 123456.5 would need eleven characters in a cell of ten, so it must appear as
// " 1.2E+0005" and leave the later cells in their columns.
TEST_F(TransformDialogTest, NumbersWiderThanTheirCellKeepTheRowInPlace) {
  const std::string deg = CP(248);
  const struct {
    const char* name;
    MenuItem item;
    std::function<void()> set;
    std::string keys;  // to the row, then into its second cell
    int row, x1, x2;
    std::string shown;
    int secondCell;  // first column of the second cell
  } cases[] = {
      {"translation vector", TranslateItem,
       [] { Transforms.TranslationVector = {123456.5f, -2.5f, 0}; }, "{Enter}{Enter}{Tab}", 2, 38,
       71, "( 1.2E+0005,   -2.5000,    0.0000)", 50},
      {"rotation axis point", RotateItem,
       [] { Transforms.RotationAxisPoint = {-3e7f, -2.5f, 0}; }, "{Enter}{Enter}{Tab}", 3, 6, 39,
       "(-3.0E+0007,   -2.5000,    0.0000)", 18},
      {"mirror plane", MirrorItem, [] { Transforms.MirrorPlane = {400000, -2.5f, 0}; },
       "{Enter}{Enter}{Tab}", 4, 21, 57,
       "( 4.0E+0005" + deg + ",   -2.5000" + deg + ",    0.0000m)", 34},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWires(1);
    // Runs after the model is rebuilt and before the dialog opens, so the wide number is already
    // there as the offered value.
    c.set();
    StopInside(c.item, c.keys);
    EXPECT_EQ(Cells(c.row, c.x1, c.x2), c.shown) << Screen();
    EXPECT_EQ(Cells(c.row, c.secondCell, c.secondCell + 9), "   -2.5000");
    // "   -2.5000" starts with three blanks, so the open field covers only the seven columns of
    // the number, offsets 3 to 9.
    for (int x = c.secondCell + 3; x < c.secondCell + 10; ++x) {
      EXPECT_EQ(Cell(x, c.row).Background, Blue) << "the second cell is open over its number";
    }
  }
}

// Two runs in a row: the first types values and is cancelled, the second stops on the row that
// must offer them again.
struct RememberCase {
  const char* name;
  MenuItem item;
  std::string first;  // ends the command early after typing new values
  std::string next;   // brings the next run to the row that shows them
  int row, x1, x2;
  std::string shown;
};

// Esc also keeps the number in the cell still being typed: 7, Tab, 8, Esc must come back as (7, 8,
// 0).
TEST_F(TransformDialogTest, LastValuesAreOfferedAgainAlsoAfterEscOrCancel) {
  const std::string deg = CP(248);
  const RememberCase cases[] = {
      {"translation after Esc", TranslateItem, "{Enter}{Enter}7{Tab}8{Esc}", "{Enter}{Enter}",
       2, 38, 71, "(    7.0000,    8.0000,    0.0000)"},
      {"translation after C", TranslateItem, "{Enter}{Enter}1{Tab}2{Tab}3{Enter}C",
       "{Enter}{Enter}", 2, 38, 71, "(    1.0000,    2.0000,    3.0000)"},
      {"rotation axis after Esc", RotateItem, "{Enter}{Enter}5{Tab}6{Esc}", "{Enter}{Enter}", 3,
       6, 39, "(    5.0000,    6.0000,    0.0000)"},
      {"towards point after C", RotateItem, "{Enter}{Enter}{Enter}1{Tab}1{Enter}{Enter}C",
       "{Enter}{Enter}{Enter}", 5, 6, 39, "(    1.0000,    1.0000,    1.0000)"},
      {"rotation angle after C", RotateItem, "{Enter}{Enter}{Enter}{Enter}45{Enter}C",
       "{Enter}{Enter}{Enter}{Enter}", 6, 1, 11, "by   45.00" + deg},
      {"rotation angle after Esc", RotateItem, "{Enter}{Enter}{Enter}{Enter}-30{Esc}",
       "{Enter}{Enter}{Enter}{Enter}", 6, 1, 11, "by  -30.00" + deg},
      {"mirror plane after Esc", MirrorItem, "{Enter}{Enter}10{Tab}20{Tab}-3{Esc}",
       "{Enter}{Enter}", 4, 21, 57, "(   10.0000" + deg + ",   20.0000" + deg + ",   -3.0000m)"},
      {"mirror plane after C", MirrorItem, "{Enter}{Enter}{Tab}45{Enter}C", "{Enter}{Enter}", 4,
       21, 57, "(    0.0000" + deg + ",   45.0000" + deg + ",    0.0000m)"},
  };
  for (const RememberCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its values to start afresh: the last one expects zeros in two cells where
    // the case before it left 10 and -3.
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddWires(1);
    RunToMenu(c.item, c.first);
    ExpectUnchanged(0);
    EXPECT_EQ(Model.ElementCount, 1);
    EXPECT_EQ(MenuChoice, MenuItem::SaveModel);
    // Follows the cancelled run with no reset between them, since the reset would defeat the check
    // that the values were kept.
    StopInside(c.item, c.next);
    EXPECT_EQ(Cells(c.row, c.x1, c.x2), c.shown) << Screen();
  }
}

}  // namespace
