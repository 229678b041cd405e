/*
 * Draws the parts that pictures have in common, straight onto the graphics screen in absolute
 * positions. ClearPicture comes first, as it sets the full-screen viewport that the others count
 * on; FilledBox and DottedLine use whatever colour is set.
 */
#include "plots/picture_drawing.h"

#include "console/screen.h"
#include "graphics/graphics.h"

void ClearPicture(const std::string& heading, const std::string& comment) {
  GraphViewport(0, 0, GraphMaxX(), GraphMaxY());
  GraphEmptyFill();
  GraphBar(0, 0, GraphMaxX(), GraphMaxY());
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  GraphColour(White);
  GraphText(4, 2, heading);
  GraphColour(LightGreen);
  // 79 characters of 8 pixels, starting at 4, end at 636.
  GraphText(4, 14, comment.substr(0, 79));
}

void FilledBox(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    GraphMoveTo(x1, y);
    GraphLineTo(x2, y);
  }
}

// Needs a positive `step` and ends in ascending order; a reversed pair draws nothing.
void DottedLine(int x1, int y1, int x2, int y2, int step) {
  const bool level = y1 == y2;
  const int from = level ? x1 : y1, to = level ? x2 : y2;
  for (int at = from; at <= to; at += step) {
    const int x = level ? at : x1, y = level ? y1 : at;
    GraphMoveTo(x, y);
    GraphLineTo(x, y);
  }
}

void DrawPictureKeys(const std::string& first, const std::string& second) {
  const int top = GraphMaxY() - (PictureKeyRows - 1);
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  GraphColour(White);
  GraphText(0, top + 3, "KEYS:");
  GraphColour(LightCyan);
  GraphText(56, top + 2, first);
  GraphText(56, top + 14, second);
}
