// The two view commands from the real menu loop, on the in-memory console.
#include <gtest/gtest.h>

#include <string>

#include "graphics/graphics.h"
#include "shell/program.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"

namespace {

// The title takes the first key; then "Add a major element." with the
// proposed length and two nodes, node 1 at z = 1, and the proposed radii.
const std::string AddVerticalWire =
    "{F10}{Down}{Down}{Enter}{Enter}{Enter}{Down}{Tab}{Tab}1{Tab}{Esc}{Enter}{Enter}";

class ViewProgramTest : public ConsoleTest {
 protected:
  void RunUntilDry(const std::string& keys) {
    con.Type(keys);
    EXPECT_THROW(RunProgram(dir.File("korvanex")), KeyScriptExhausted);
    EXPECT_FALSE(GraphIsOpen());
  }
  int BarRow() const {
    for (int row = 1; row <= ScreenRows; ++row)
      if (Cell(25, row).Background == Blue) return row;
    return 0;
  }
  TempDir dir;
};

TEST_F(ViewProgramTest, TheMenuItemsRunTheirViewsAndComeBack) {
  struct Case {
    const char* Keys;     // after the wire was added, with the bar on item 11
    const char* BarItem;  // where the view leaves the bar
  };
  const Case cases[] = {
      {"{Down}{Enter}X{Esc}", "Add a major element."},
      {"{Enter}{Enter}X{Esc}", "Edit a major element."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    size_t framesBefore = graphics.FrameCount();
    RunUntilDry(AddVerticalWire + c.Keys);
    ASSERT_GE(graphics.FrameCount(), framesBefore + 3) << "title, view, view along x";
    PixelBox wire = FindColour(graphics.LastFrame(), 14, 1, 1, 638, 442);
    EXPECT_EQ(wire.Left, 320);
    EXPECT_EQ(wire.Right, 320);
    ASSERT_GT(BarRow(), 0) << Screen();
    EXPECT_NE(Row(BarRow()).find(c.BarItem), std::string::npos) << Screen();
    EXPECT_NE(Screen().find("KORVANEX MODELLING FOR NEC"), std::string::npos) << Screen();
    EXPECT_EQ(Model.ElementCount, 1);
    ConInstall(&con);
    con.ClearKeys();
  }
}

}  // namespace
