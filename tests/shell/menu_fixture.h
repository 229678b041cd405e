// Runs the transform commands through the real main menu loop on a model
// store the test has prepared.
#pragma once

#include <string>

#include "commands/menu_item.h"
#include "tests/support/console_fixture.h"

constexpr MenuItem EditMajorNodeItem = MenuItem::EditMajorNode;
constexpr MenuItem TranslateItem = MenuItem::Translate;
constexpr MenuItem RotateItem = MenuItem::Rotate;
constexpr MenuItem MirrorItem = MenuItem::Mirror;

class MenuTest : public ConsoleTest {
 protected:
  void SetUp() override;
  // Chooses `item` in the main menu and types `keys`; the run stops where the
  // keys run out, inside the command or back in the menu.
  void RunItem(MenuItem item, const std::string& keys);
  // Runs the item to its end: the menu must be showing again afterwards.
  void RunToMenu(MenuItem item, const std::string& keys);
  // Runs the item and stops inside it, to look at its screen.
  void StopInside(MenuItem item, const std::string& keys);
  bool MenuShowing() const;
  // The first row (from `from`) whose text starts with `text`; 0 if none.
  int RowStartingWith(const std::string& text, int from = 1) const;
  // Cells x1..x2 of `row` all in these colours.
  void ExpectColours(int row, int x1, int x2, int foreground, int background = Black) const;
};
