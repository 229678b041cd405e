// The view items' commands: whether or not graphics open, the menu next
// offers the step after the view.
#include <gtest/gtest.h>

#include "commands/menu_commands.h"
#include "model/store.h"
#include "graphics/graphics.h"
#include "tests/support/console_fixture.h"
#include "tests/support/wire_model.h"
#include "viewer/graphics_start.h"

namespace {

// Makes graphics unavailable and runs each view command with scripted keys, then checks the
// message on row 24, the kept element, the closed graph and the suggested menu item.
class ViewCommandsTest : public ConsoleTest {};

TEST_F(ViewCommandsTest, WithoutGraphicsTheViewCommandsReturnToTheMenuWithTheModelKept) {
  struct Case {
    MenuItem (*Command)();
    const char* Keys;
    MenuItem Next;
  };
  for (Case c : {Case{ViewModelCommand, "", MenuItem::AddElement},
                 Case{ViewElementCommand, "{Enter}", MenuItem::EditElement}}) {
    ResetModelStore();
    Model.NominalSegmentLength = 1;
    AddWire({0, 0, 0}, {0, 0, 1});
    graphics.SetUnavailable(true);
    ConClearScreen();
    // Starts from a value that neither case expects, so the later comparison passes only if the
    // command's own answer arrived through the lambda.
    MenuItem next = MenuItem::NoSuggestion;
    Drive(c.Keys, [&] { next = c.Command(); });
    EXPECT_NE(Row(24).find(GraphicsFailureMessage), std::string::npos) << Screen();
    EXPECT_EQ(Model.ElementCount, 1);
    EXPECT_EQ(next, c.Next);
    EXPECT_FALSE(GraphIsOpen());
  }
}

}  // namespace
