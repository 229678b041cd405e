// The major-element editor and the x/y/z row editor shared by the tables.
#pragma once

#include "console/screen.h"
#include "model/store.h"

void EditElement(int n);
// Edits the cells of one x/y/z row; Tab and Shift+Tab move between cells,
// any other key returns with `column` and `key` set.
void EditVectorRow(Vector3& v, int width, int decimals, int x0, int dx, int y, int& column,
                   TerminatingKey& key);
