#include "nec/card_layout.h"

#include "console/number_format.h"

CardLayout CommaLayout() { return {",", 1, 1, 1}; }

CardLayout ColumnLayout() { return {"", 3, 5, 10}; }

void WriteMnemonic(Deck& deck, const char* mnemonic) { deck.Text += mnemonic; }

void WriteSeparator(Deck& deck) { deck.Text += deck.Layout.Separator; }

void WriteFirstInteger(Deck& deck, long value) {
  deck.Text += PadLeft(std::to_string(value), deck.Layout.FirstIntegerWidth);
}

void WriteInteger(Deck& deck, long value) {
  deck.Text += PadLeft(std::to_string(value), deck.Layout.IntegerWidth);
}

void WriteReal(Deck& deck, long double value, int decimals) {
  WriteRealInWidth(deck, value, deck.Layout.RealWidth, decimals);
}

void WriteRealInWidth(Deck& deck, long double value, int width, int decimals) {
  deck.Text += PadLeft(FormatFixed(value, decimals), width);
}

void EndCard(Deck& deck) { deck.Text += "\r\n"; }
