#include "nec/card_layout.h"

#include "console/number_format.h"

namespace {

// Without a separator a number that fills its field would touch the number
// before it, and a reader that splits cards at blanks (nec2c does) would
// take the two for one. The blank is taken from the front of the field
// before when that keeps its value for every reader of NEC's columns (a
// real, or the integer 0, moved one column left stays inside its field);
// otherwise a blank is put in and the rest of the card moves right, as it
// does after a number too wide for its field.
void WriteField(Deck& deck, const std::string& number, int width, bool movable) {
  const bool touches = deck.Layout.Separator.empty() && static_cast<int>(number.size()) >= width &&
                       deck.LastFieldStart >= 0 && !deck.Text.empty() && deck.Text.back() != ' ';
  if (touches) {
    if (deck.LastFieldMovable && deck.Text[static_cast<size_t>(deck.LastFieldStart)] == ' ') {
      deck.Text.erase(static_cast<size_t>(deck.LastFieldStart), 1);
    }
    deck.Text += ' ';
  }
  deck.LastFieldStart = static_cast<int>(deck.Text.size());
  deck.LastFieldMovable = movable;
  deck.Text += PadLeft(number, width);
}

}  // namespace

CardLayout CommaLayout() { return {",", 1, 1, 1}; }

CardLayout ColumnLayout() { return {"", 3, 5, 10}; }

void WriteMnemonic(Deck& deck, const char* mnemonic) {
  deck.Text += mnemonic;
  deck.LastFieldStart = -1;
}

void WriteSeparator(Deck& deck) { deck.Text += deck.Layout.Separator; }

void WriteFirstInteger(Deck& deck, long value) {
  WriteField(deck, std::to_string(value), deck.Layout.FirstIntegerWidth, value == 0);
}

void WriteInteger(Deck& deck, long value) {
  WriteField(deck, std::to_string(value), deck.Layout.IntegerWidth, value == 0);
}

void WriteIntegerDigits(Deck& deck, const std::string& digits) {
  WriteField(deck, digits, deck.Layout.IntegerWidth, false);
}

void WriteReal(Deck& deck, long double value, int decimals) {
  WriteRealInWidth(deck, value, deck.Layout.RealWidth, decimals);
}

void WriteRealInWidth(Deck& deck, long double value, int width, int decimals) {
  WriteField(deck, FormatFixed(value, decimals), width, true);
}

void EndCard(Deck& deck) {
  deck.Text += "\r\n";
  deck.LastFieldStart = -1;
}
