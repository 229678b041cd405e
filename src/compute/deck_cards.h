// A deck's cards as nec2c reads them, up to EN: the mnemonic and the
// numbers of each, for the checks made before a deck is started.
#pragma once

#include <string>
#include <vector>

struct DeckCard {
  std::string Mnemonic;  // upper case
  std::vector<long double> Numbers;  // NaN for a field that is no number
  int Line = 0;          // 1-based line of the deck
  std::string Text;      // the line as written, without its end

  // Field `index` (from 0), 0 when the card has fewer.
  long double Number(size_t index) const { return index < Numbers.size() ? Numbers[index] : 0; }
  // "GS 0 0 1E308" on line 3, as a refusal names the card.
  std::string Named() const;
};

// The cards from the first to EN (or the end), comments and blank lines left out.
std::vector<DeckCard> ReadDeckCards(const std::string& deckText);
