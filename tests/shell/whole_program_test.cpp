// The transforms in a whole run of the program, from the title screen to
// Quit, on a model entered through the element editor.
#include <gtest/gtest.h>

#include <string>

#include "model/store.h"
#include "shell/program.h"
#include "tests/support/program_script.h"
#include "tests/support/console_fixture.h"
#include "tests/support/model_builders.h"

namespace {

class WholeProgramTest : public ConsoleTest {
 protected:
  // Runs the program from its start until the keys run out.
  void RunUntilDry(const std::string& menuKeys) {
    con.Type(AfterTitle(menuKeys));
    EXPECT_THROW(RunProgram(dir.File("korvanex")), KeyScriptExhausted);
  }
  TempDir dir;
};

// From the empty menu: L = 0.3 m, then a wire from (1, 0, 0) to (1, 0, 2).
const std::string AddFirstWire =
    "{Down}{Down}{Enter}"          // Add a major element.
    "{Enter}"                      // the nominal segment length proposed
    "{Enter}"                      // two nodes
    "1{Tab}0{Tab}0{Down}"          // node 0; Down keeps the column (z)
    "2{ShiftTab}0{ShiftTab}1{Esc}"  // node 1
    "{Enter}{Enter}";              // the two radii proposed

TEST_F(WholeProgramTest, EnteredWireIsRotatedIntoANewElementAndMirroredInPlace) {
  const std::string keys = AddFirstWire +
                           "{Up}{Up}{Up}{Enter}"                      // from 11 to Rotate
                           "{Enter}{Enter}{Enter}{Enter}90{Enter}N"   // about z by 90 into new
                           "{Up}{Up}{Up}{Enter}"                      // from 12 to Mirror
                           "1{Enter}{Enter}{Tab}{Tab}-1{Enter}W";     // element 1 in z = -1
  RunUntilDry(keys);
  // Back in the menu, with the bar on "View model.".
  EXPECT_EQ(Cells(15, 25, 35), "View model.") << Screen();
  EXPECT_EQ(Cell(25, 15).Background, Blue);
  ASSERT_EQ(Model.ElementCount, 2);
  EXPECT_TRUE(SameVector(Model.Elements[0].Nodes[0], {1, 0, 0}));
  EXPECT_TRUE(SameVector(Model.Elements[0].Nodes[1], {1, 0, 2}));
  EXPECT_LT(Distance(Model.Elements[1].Nodes[0], {0, 1, -2}), 1e-6f);
  EXPECT_LT(Distance(Model.Elements[1].Nodes[1], {0, 1, -4}), 1e-6f);
  EXPECT_EQ(Model.Elements[1].Subdivisions[0], Model.Elements[0].Subdivisions[0]);
}

}  // namespace
