// Runs the transform commands through the real main menu loop on a model
// store the test has prepared.
#pragma once

#include <string>

#include "tests/support/console_fixture.h"

// Items of the full main menu.
constexpr int EditMajorNodeItem = 6;
constexpr int TranslateItem = 7;
constexpr int RotateItem = 8;
constexpr int MirrorItem = 9;

class MenuTest : public ConsoleTest {
 protected:
  void SetUp() override;
  // Chooses `item` in the main menu and types `keys`; the run stops where the
  // keys run out, inside the command or back in the menu.
  void RunItem(int item, const std::string& keys);
  // Runs the item to its end: the menu must be showing again afterwards.
  void RunToMenu(int item, const std::string& keys);
  // Runs the item and stops inside it, to look at its screen.
  void StopInside(int item, const std::string& keys);
  bool MenuShowing() const;
  // The first row (from `from`) whose text starts with `text`; 0 if none.
  int RowStartingWith(const std::string& text, int from = 1) const;
  // Cells x1..x2 of `row` all in these colours.
  void ExpectColours(int row, int x1, int x2, int foreground, int background = Black) const;
};
