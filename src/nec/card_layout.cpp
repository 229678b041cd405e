#include "nec/card_layout.h"

#include "console/number_format.h"

namespace {

// Without a separator a number that fills its field would touch the number
// before it, and a reader that splits cards at blanks (nec2c does) would
// take the two for one. The blank is taken from the front of the field
// before when it has one to spare: moved one column left, that number stays
// inside its field, where NEC's fixed-column reader, which ignores blanks,
// reads the same value. Otherwise (the field before is full too) a blank is
// put in and the rest of the card moves right, as it does after a number
// too wide for its field.
void WriteField(Deck& deck, const std::string& number, int width) {
  const bool touches = deck.Layout.Separator.empty() && static_cast<int>(number.size()) >= width &&
                       deck.LastFieldStart >= 0 && !deck.Text.empty() && deck.Text.back() != ' ';
  if (touches) {
    // The field before gives up its first blank only if it stays apart
    // from the text before it.
    const size_t start = static_cast<size_t>(deck.LastFieldStart);
    const std::string& text = deck.Text;
    const bool room = text[start] == ' ' &&
                      (text[start + 1] == ' ' || (start > 0 && text[start - 1] == ' '));
    if (room) deck.Text.erase(start, 1);
    deck.Text += ' ';
  }
  deck.LastFieldStart = static_cast<int>(deck.Text.size());
  if (static_cast<int>(number.size()) < width) deck.Text.append(static_cast<size_t>(width) - number.size(), ' ');
  deck.Text += number;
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
  WriteField(deck, std::to_string(value), deck.Layout.FirstIntegerWidth);
}

void WriteInteger(Deck& deck, long value) {
  WriteField(deck, std::to_string(value), deck.Layout.IntegerWidth);
}

void WriteIntegerDigits(Deck& deck, const std::string& digits) {
  WriteField(deck, digits, deck.Layout.IntegerWidth);
}

void WriteReal(Deck& deck, long double value, int decimals) {
  WriteRealInWidth(deck, value, deck.Layout.RealWidth, decimals);
}

void WriteRealInWidth(Deck& deck, long double value, int width, int decimals) {
  WriteField(deck, deck.FormatReal(value, decimals), width);
}

void WriteRealText(Deck& deck, const std::string& number) { WriteField(deck, number, deck.Layout.RealWidth); }

void EndCard(Deck& deck) {
  deck.Text += "\r\n";
  deck.LastFieldStart = -1;
}
