// A box filled in the drawing colour (bars of the graphics layer fill with
// the background).
#pragma once

void FilledBox(int x1, int y1, int x2, int y2);
