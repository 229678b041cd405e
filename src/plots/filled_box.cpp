/*
 * Fills a box with one horizontal line per row, y2 included.
 */
#include "plots/filled_box.h"

#include "platform/graphics.h"

void FilledBox(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    GraphMoveTo(x1, y);
    GraphLineTo(x2, y);
  }
}
