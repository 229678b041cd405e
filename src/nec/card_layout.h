// The card layout of a NEC deck (field separator and minimum field widths)
// and the deck text that every card of one deck is written into.
#pragma once

#include <string>

#include "checks/checks.h"
#include "console/number_format.h"

struct CardLayout {
  std::string Separator;
  int FirstIntegerWidth = 1;
  int IntegerWidth = 1;
  int RealWidth = 1;
};

// Fields separated by commas, each number as short as it can be.
CardLayout CommaLayout();
// No separator; numbers right-aligned on NEC's fixed columns.
CardLayout ColumnLayout();

// The deck being written: its text and its layout.
struct Deck {
  std::string Text;
  CardLayout Layout;
  // Where the last number field of the open card begins (see WriteField).
  int LastFieldStart = -1;
  // The ground, frequencies and sources the control statements chose, for
  // the modelling-rule checks before the deck is written.
  CheckRequest Choices;
  // How real fields are written; the expansion formatter writes the same
  // text, slower (the reference of the deck benchmark and its tests).
  std::string (*FormatReal)(long double value, int decimals) = FormatFixed;
};

// The parts of a card: its mnemonic, the separator, the first integer
// field, the other integer fields and the real fields.
void WriteMnemonic(Deck& deck, const char* mnemonic);
void WriteSeparator(Deck& deck);
void WriteFirstInteger(Deck& deck, long value);
void WriteInteger(Deck& deck, long value);
// Digits written as they are, right-aligned in the other integer width.
void WriteIntegerDigits(Deck& deck, const std::string& digits);
void WriteReal(Deck& deck, long double value, int decimals);
void WriteRealInWidth(Deck& deck, long double value, int width, int decimals);
// A real already written as text, right-aligned in the real width.
void WriteRealText(Deck& deck, const std::string& number);
// Every card ends with CR LF.
void EndCard(Deck& deck);
