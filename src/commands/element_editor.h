// The major-element editor and the x/y/z row editor shared by the tables.
#pragma once

#include "commands/menu_item.h"
#include "console/screen.h"
#include "model/store.h"

// Element n, or a new one when n is ElementCount; suggests "View a major
// element." when the element editor ran to its end.
MenuItem EditElement(int n);
// ReadReal for a value kept as a 32-bit real: a number beyond that range
// would be stored as infinite, so it is refused with a beep and the field
// is edited again from the value it had.
TerminatingKey ReadStoredReal(float& value, int width, int decimals, int x, int y);
// Edits the cells of one x/y/z row; Tab and Shift+Tab move between cells,
// any other key returns with `column` and `key` set.
void EditVectorRow(Vector3& v, int width, int decimals, int x0, int dx, int y, int& column,
                   TerminatingKey& key);
