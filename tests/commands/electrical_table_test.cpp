// The table of "Edit loads, lines and ground.": its rows, range-checked
// fields, element and segment numbers checked against the model, the place
// of each load, Ins, Del and Esc.
#include "commands/electrical_table.h"

#include <gtest/gtest.h>

#include "model/store.h"
#include "tests/support/model_builders.h"
#include "tests/support/console_fixture.h"
#include "tests/support/shot_console.h"

namespace {

// The tests address elements by these fixed numbers: 0 is the 33-segment wire, 1 the plate, 2 the
// 4-segment wire. The range messages further down depend on them, so adding, removing or
// reordering elements here changes the expected texts.
class ElectricalTableTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Model.NominalSegmentLength = 0.5f;
    AddWire({0, -8.25f, 0}, {0, 8.25f, 0});  // 33 segments
    AddPlate({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}});
    AddWire({2, 0, 0}, {2, 0, 2});  // 4 segments
  }
  bool Shows(const std::string& text) const { return Rows(1, ScreenRows).find(text) != std::string::npos; }
};

TEST_F(ElectricalTableTest, ATrapIsEnteredAndShownAtItsPlace) {
  // The kind is chosen by number, 2 giving LoadKind::Parallel. Each Tab moves one field on, and
  // the double Tab after the segment skips the resistance, which stays 0.
  con.Type("{Ins}L{Enter}2{Tab}{Enter}0{Tab}{Enter}7{Tab}{Tab}{Enter}4.7e-6{Tab}{Enter}2.7e-11{Enter}");
  // The script has no Esc, so the table asks for one key too many and the console throws. That
  // leaves the drawn table on the screen for the row checks, and the edits are already in the
  // model.
  EXPECT_THROW(EditElectricalCommand(), KeyScriptExhausted);
  // The place at the end of the row is the middle of segment 7: the wire starts at y = -8.25 and
  // its segments are 0.5 m long, so -8.25 + 6.5 x 0.5 = -5.
  EXPECT_EQ(Row(9), "L 2   0   7      0.0000     4.7E-06     2.7E-11 (0.000,-5.000,0.000)" + std::string(12, ' '))
      << Screen();
  EXPECT_EQ(Row(1).find("LOADS, LINES AND GROUND"), 25u);
  ASSERT_EQ(Model.Electrical.LoadCount, 1);
  const LoadRecord& trap = Model.Electrical.Loads[0];
  EXPECT_EQ(trap.Kind, LoadKind::Parallel);
  EXPECT_EQ(trap.At.Segment, 7);
  // The load also keeps the number of segments its wire had, here 16.5 m / 0.5 m = 33.
  EXPECT_EQ(trap.At.Of, 33);
  EXPECT_FLOAT_EQ(trap.Inductance, 4.7e-6f);
  EXPECT_FLOAT_EQ(trap.Capacitance, 2.7e-11f);
  EXPECT_FALSE(Model.ModelSaved);
  MenuItem next = MenuItem::NoSuggestion;
  Drive("{Esc}", [&] { next = EditElectricalCommand(); });
  EXPECT_EQ(next, MenuItem::CreateNecFile);
  // F1 shows the table's keys.
  ShotConsole shots;
  ConInstall(&shots);
  shots.Type("{F1}");
  EXPECT_THROW(EditElectricalTable(), KeyScriptExhausted);
  ASSERT_FALSE(shots.shots.empty());
  const std::string page = shots.shots.back().Dump();
  EXPECT_NE(page.find("Loads, lines and ground"), std::string::npos) << page;
  EXPECT_NE(page.find("add a load (L) or a transmission line (T)"), std::string::npos) << page;
}

TEST_F(ElectricalTableTest, NumbersAreCheckedAgainstTheirRangesAndTheModel) {
  const struct {
    const char* what;
    std::string keys;
    const char* shown;  // the message of row 24
  } cases[] = {
      {"a load kind", "{Ins}L{Enter}6{Enter}", "# It should be at least 1 and at most 5 .  Try again."},
      {"a plate is no wire", "{Ins}L{Tab}{Enter}1{Enter}", "# Element 1 is not a wire element.  Try again."},
      {"an element beyond the model", "{Ins}L{Tab}{Enter}3{Enter}", "# It should be at least 0 and at most 2 .  Try again."},
      {"a segment beyond the wire", "{Ins}L{Tab}{Enter}2{Tab}{Enter}5{Enter}",
       "# It should be at least 1 and at most 4 .  Try again."},
      {"a negative resistance", "{Ins}L{Tab}{Tab}{Tab}{Enter}-1{Enter}", "# It should be at least 0.0000 and at most"},
      {"a permittivity below 1", "{Down}{Tab}{Enter}0.5{Enter}", "# It should be at least 1.0000 and at most 1000.0000"},
      {"a line impedance of 0", "{Ins}T{Tab}{Tab}{Tab}{Tab}{Enter}0{Enter}", "# A line's impedance is not 0.  Try again."},
      {"a line to itself", "{Ins}T{Esc}", "# Line 1 joins a segment to itself: give it another end."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without loads or lines, on a blank screen and with no keys left over, so a
    // message in row 24 can only come from its own script.
    Model.Electrical = ElectricalModel{};
    ConClearScreen();
    con.ClearKeys();
    con.Type(c.keys);
    // The throw also shows that the table stayed open after the refusal. For the line to itself
    // this matters most: Esc is the last key there, and it must not leave the table.
    EXPECT_THROW(EditElectricalTable(), KeyScriptExhausted);
    // Finding the text at position 0 makes this a test of the row's beginning, so a case may give
    // only the first part of a long message.
    EXPECT_EQ(Row(24).rfind(c.shown, 0), 0u) << Screen();
  }
}

TEST_F(ElectricalTableTest, DelRemovesTheRowAndTheGroundIsChosenByNumber) {
  // The place of a load is written as element, segment and segment count: segment 17 of the 33 of
  // element 0, then segment 1 of the 4 of element 2.
  Model.Electrical.Loads[0] = {LoadKind::Series, {0, 17, 33}, 1, 0, 0, 0};
  Model.Electrical.Loads[1] = {LoadKind::Impedance, {2, 1, 4}, 50, 0, 0, -20};
  Model.Electrical.LoadCount = 2;
  Model.ModelSaved = true;
  // One Down reaches the ground row, where the single number 4 sets both the kind and the method.
  // The second Down reaches the first load, which Del removes.
  Drive("{Down}{Enter}4{Tab}{Enter}20{Tab}{Enter}0.03{Tab}{Enter}16{Tab}{Enter}5{Tab}{Enter}0.001{Enter}"
        "{Down}{Del}{Esc}",
        [] { EditElectricalTable(); });
  ASSERT_EQ(Model.Electrical.LoadCount, 1);
  // The Impedance load was second, so finding it at index 0 shows that the loads after a deleted
  // one move up and leave no gap.
  EXPECT_EQ(Model.Electrical.Loads[0].Kind, LoadKind::Impedance);
  const GroundRecord& g = Model.Electrical.Ground;
  EXPECT_EQ(g.Kind, GroundKind::RealGround);
  EXPECT_EQ(g.Method, GroundMethod::Reflection);
  EXPECT_FLOAT_EQ(g.Permittivity, 20);
  EXPECT_FLOAT_EQ(g.Conductivity, 0.03f);
  EXPECT_EQ(g.Radials, 16);
  EXPECT_FLOAT_EQ(g.RadialRadius, 0.001f);
  EXPECT_FALSE(Model.ModelSaved);
  // Esc with nothing changed leaves the model saved.
  Model.ModelSaved = true;
  // The ground and the load set above are still there, so this run shows that opening and leaving
  // a filled table does not count as a change.
  Drive("{Esc}", [] { EditElectricalTable(); });
  EXPECT_TRUE(Model.ModelSaved);
}

}  // namespace
