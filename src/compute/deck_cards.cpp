/*
 * Turns a deck's text into a list of cards with their fields already read as numbers.
 * ReadDeckCards cuts out each line, takes its first two characters after any blanks as the
 * mnemonic and hands the rest to NumbersOf. Skipped lines still count, so a card's line number
 * matches the deck.
 */
#include "compute/deck_cards.h"

#include <cmath>
#include <cstdlib>

#include "platform/control_characters.h"

namespace {

std::vector<long double> NumbersOf(const std::string& fields) {
  std::vector<long double> numbers;
  size_t at = 0;
  for (;;) {
    at = fields.find_first_not_of(" ,\t\r", at);
    if (at == std::string::npos) return numbers;
    const size_t end = std::min(fields.find_first_of(" ,\t\r", at), fields.size());
    const std::string field = fields.substr(at, end - at);
    char* stop = nullptr;
    const long double value = std::strtold(field.c_str(), &stop);
    // A field must be a number to its last character. NaN holds the place of one that is not, so
    // "1 x 3" keeps 3 at index 2.
    numbers.push_back(stop == field.c_str() + field.size() ? value : NAN);
    at = end;
  }
}

}  // namespace

std::string DeckCard::Named() const {
  std::string text = Text;
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return "\"" + VisibleControlCharacters(text) + "\" on line " + std::to_string(Line);
}

std::vector<DeckCard> ReadDeckCards(const std::string& deckText) {
  std::vector<DeckCard> cards;
  size_t start = 0;
  for (int line = 1; start < deckText.size(); ++line) {
    size_t end = deckText.find('\n', start);
    if (end == std::string::npos) end = deckText.size();
    DeckCard card;
    card.Line = line;
    card.Text = deckText.substr(start, end - start);
    start = end + 1;
    const size_t first = card.Text.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    for (size_t i = first; i < card.Text.size() && i < first + 2; ++i) {
      const char c = card.Text[i];
      card.Mnemonic += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (card.Mnemonic == "CM" || card.Mnemonic == "CE") continue;
    // The min matters for a one-character card, where substr would throw on a start past the end.
    card.Numbers = NumbersOf(card.Text.substr(std::min(card.Text.size(), first + 2)));
    cards.push_back(card);
    if (card.Mnemonic == "EN") break;
  }
  return cards;
}
