/*
 * Small drawing, colour and sound helpers over the console calls; colours set here stay in force
 * afterwards.
 */
#include "console/screen.h"

void PlaceCursor(int x, int y, int textColour, int backgroundColour) {
  ConGotoXY(x, y);
  ConTextColour(textColour);
  ConTextBackground(backgroundColour);
}

void FillRow(int x1, int x2, int y, char32_t ch) {
  ConGotoXY(x1, y);
  // Writes nothing when x1 is greater than x2.
  for (int x = x1; x <= x2; ++x) ConWriteChar(ch);
}

void Beep() {
  ConTone(300);
  ConDelay(100);
  ConSilence();
}

void NormalColours() {
  ConTextColour(LightCyan);
  ConTextBackground(Black);
}
