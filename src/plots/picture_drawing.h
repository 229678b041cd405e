// Drawing pieces the pictures share: the cleared screen with its heading,
// a box filled in the drawing colour (bars of the graphics layer fill with
// the background), a dotted grid line, and the keys in the strip at the
// foot of the screen.
#pragma once

#include <string>

constexpr int PictureKeyRows = 36;  // the key help's strip at the foot

// Clears the whole screen; the heading in white and the deck's comment in
// light green on the two rows of text at its top.
void ClearPicture(const std::string& heading, const std::string& comment);
void FilledBox(int x1, int y1, int x2, int y2);
// A level or upright line of single pixels `step` apart: a grid this light
// leaves the curves standing out, also in a terminal's braille dots.
void DottedLine(int x1, int y1, int x2, int y2, int step);
// "KEYS:" and two lines of keys in the 8 x 8 font, as the views list theirs.
void DrawPictureKeys(const std::string& first, const std::string& second);
