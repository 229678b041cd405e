// Drawing pieces the pictures share: the cleared screen with its heading,
// a box filled in the drawing colour (bars of the graphics layer fill with
// the background), and the keys in the strip at the foot of the screen.
#pragma once

#include <string>

constexpr int PictureKeyRows = 36;  // the key help's strip at the foot

// Clears the whole screen; the heading in white and the deck's comment in
// light green on the two rows of text at its top.
void ClearPicture(const std::string& heading, const std::string& comment);
void FilledBox(int x1, int y1, int x2, int y2);
// "KEYS:" and two lines of keys in the 8 x 8 font, as the views list theirs.
void DrawPictureKeys(const std::string& first, const std::string& second);
