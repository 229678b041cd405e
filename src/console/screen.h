// Screen primitives, the colour and key conventions, and the option menu.
#pragma once

#include <cstdint>
#include <string>

#include "terminal/console.h"

// The key that ended an entry: the character, and the extended code when
// the character is 0.
struct TerminatingKey {
  int Char = KeyEnter;
  int Code = 0;
  bool Is(int character) const { return Char == character; }
  bool IsExtended(int code) const { return Char == 0 && Code == code; }
  bool IsEsc() const { return Char == KeyEsc; }
};

// Colour numbers of the 16-colour palette.
enum Colour : int {
  Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6, LightGrey = 7,
  DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11, LightRed = 12,
  LightMagenta = 13, Yellow = 14, White = 15,
};

void PlaceCursor(int x, int y, int textColour, int backgroundColour);
// Writes `ch` (Unicode; see CodePageToUnicode) in columns x1..x2 of row y.
void FillRow(int x1, int x2, int y, char32_t ch);
// A 300 Hz tone for 100 ms.
void Beep();
// Light cyan on black.
void NormalColours();
// A line the next option list shows on row 24 in light green, once (what a
// command has just done, such as where a model was saved).
void NoteForNextMenu(const std::string& note);
// The framed, centred option list; returns with `choice` set (1..count).
void ChooseOption(int count, std::string options[], int16_t& choice, const std::string& title);
