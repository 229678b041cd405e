// The main menu: one table of rows, the item the bar starts on, the loop.
#pragma once

#include <span>

#include "commands/menu_item.h"

// When a row is on the menu.
enum class ShownWhen {
  Always,            // the empty model's menu too
  ModelHasElements,  // the full menu only
};

struct MenuRow {
  MenuItem Item;
  const char* Text;
  MenuItem (*Command)();  // returns the item it suggests next
  ShownWhen Shown;
};

// Every row in menu order; the empty model's menu is the Always rows.
std::span<const MenuRow> MenuRows();

// The item the bar starts on when the menu is next shown: "Load a model."
// at start-up, then what the last command suggested. An item the menu does
// not show (say "View model." after the last element was deleted) puts the
// bar on the first row.
extern MenuItem MenuChoice;

// The main menu loop on the model store as it stands, until Quit. RunProgram
// calls it after start-up; tests call it on a store they have prepared.
void RunMenuLoop();
