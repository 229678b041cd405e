// "Edit loads, lines and ground.": the full-screen table of the model's
// wire material, ground, loads and transmission lines. Every value is
// range-checked by its field; element and segment numbers are checked
// against the model, and each load's segment centre is shown as NEC
// places it.
#pragma once

#include "commands/menu_item.h"

// The menu's command: the table, then "Create input file for NEC." is
// proposed.
MenuItem EditElectricalCommand();

// Runs the table until Esc.
void EditElectricalTable();
