/*
 * Walks a deck line by line through one CardOrder, which says whether each line stays in the text
 * for nec2c and gathers warnings as it goes. Cards must be taken in deck order, since each verdict
 * rests on flags left by earlier ones: GE opens the checked section, EN closes it, and the first
 * computation card is the mark against which later cards count as late. A ZO card is dropped only
 * between GE and EN; kept lines are copied unchanged, line ends included. Finish has to follow the
 * last card, as it sums up those past EN that got no warning of their own.
 */
#include "compute/deck_card_order.h"

#include <cstdlib>

namespace {

constexpr long double LowestReference = 0.001L;
constexpr long double HighestReference = 1.0e6L;
// Cards after EN are told one by one up to this many, then counted.
constexpr int MostCardsAfterEndTold = 8;

struct Card {
  std::string Mnemonic;  // upper case, "" for a blank line
  std::string Fields;    // the rest of the line
  int Line = 0;          // 1-based line of the deck file
};

Card ReadCard(const std::string& line, int number) {
  Card card;
  card.Line = number;
  size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string::npos) return card;
  for (size_t i = start; i < line.size() && i < start + 2; ++i) {
    char c = line[i];
    card.Mnemonic += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (line.size() > start + 2) card.Fields = line.substr(start + 2);
  return card;
}

// The first number of the card's fields (blanks, commas or tabs between).
bool FirstNumber(const std::string& fields, long double& value) {
  // Only the leading part of the text has to be a number: "50 ohms" gives 50, while "abc" leaves
  // `end` at `begin` and counts as none.
  size_t at = fields.find_first_not_of(" ,\t\r");
  if (at == std::string::npos) return false;
  const char* begin = fields.c_str() + at;
  char* end = nullptr;
  value = std::strtold(begin, &end);
  return end != begin;
}

std::string Named(const Card& card) {
  return card.Mnemonic + " on line " + std::to_string(card.Line);
}

// What the computation card made, as the subject of a warning.
std::string Made(const Card& computation) {
  if (computation.Mnemonic == "RP") return "that pattern was computed";
  if (computation.Mnemonic == "XQ") return "that computation was made";
  return "those near fields were computed";
}

bool Computes(const std::string& mnemonic) {
  return mnemonic == "XQ" || mnemonic == "RP" || mnemonic == "NE" || mnemonic == "NH";
}

// The cards whose absence from an earlier computation changes its antenna,
// with what that computation lacked.
struct LateKind {
  const char* Mnemonics[2];
  const char* Lacking;
};
constexpr LateKind LateKinds[] = {
    {{"GN", nullptr}, " in free space"},
    {{"EX", nullptr}, " without a source"},
    {{"LD", nullptr}, " without its loads"},
    {{"TL", "NT"}, " without its transmission lines and networks"},
};
constexpr int LateKindCount = sizeof LateKinds / sizeof LateKinds[0];

// The result indexes both LateKinds and kindSeen_, or is -1 for other cards. TL and NT share one
// index, so an NT before the computation also keeps a later TL from warning.
int LateKindOf(const std::string& mnemonic) {
  for (int k = 0; k < LateKindCount; ++k) {
    for (const char* m : LateKinds[k].Mnemonics) {
      if (m && mnemonic == m) return k;
    }
  }
  return -1;
}

// A GN of type -1 takes the ground away: after a free-space computation it
// changes nothing.
bool RemovesGround(const Card& card) {
  long double type = 0;
  return card.Mnemonic == "GN" && FirstNumber(card.Fields, type) && type == -1;
}

class CardOrder {
 public:
  explicit CardOrder(DeckForNec& deck) : deck_(deck) {}

  // True when the card goes to nec2c.
  bool Take(const Card& card) {
    if (card.Mnemonic.empty()) return true;
    if (ended_) {
      AfterEnd(card);
      return true;
    }
    // Until GE has passed, cards go through unexamined; in a deck without GE no ZO is taken out
    // and no order is checked.
    if (!programSection_) {
      programSection_ = card.Mnemonic == "GE";
      return true;
    }
    if (card.Mnemonic == "ZO") {
      Reference(card);
      return false;
    }
    if (card.Mnemonic == "EN") {
      ended_ = true;
      end_ = card;
      return true;
    }
    if (card.Mnemonic == "FR") frequencySeen_ = true;
    if (Computes(card.Mnemonic)) {
      if (!frequencySeen_ && !defaultFrequencyTold_) {
        defaultFrequencyTold_ = true;
        deck_.Warnings.push_back(Named(card) + " comes before any FR: " + Made(card) +
                                 " at 299.8 MHz");
      }
      // Only the first computation is remembered: a kind of card not yet seen by then was missing
      // from it, and the warning names that card.
      if (!computed_) {
        computed_ = true;
        firstComputation_ = card;
      }
      return true;
    }
    int kind = LateKindOf(card.Mnemonic);
    if (kind < 0) return true;
    if (computed_ && !kindSeen_[kind] && !RemovesGround(card)) {
      deck_.Warnings.push_back(Named(card) + " comes after the " + Named(firstComputation_) +
                               ": " + Made(firstComputation_) + LateKinds[kind].Lacking);
    }
    kindSeen_[kind] = true;
    return true;
  }

  void Finish() {
    // With 11 cards after EN, eight have their own warning and this adds one for the other 3.
    if (cardsAfterEnd_ > MostCardsAfterEndTold) {
      deck_.Warnings.push_back(std::to_string(cardsAfterEnd_ - MostCardsAfterEndTold) +
                               " more cards come after the " + Named(end_) +
                               ": nec2c never reads them");
    }
  }

 private:
  void Reference(const Card& card) {
    long double ohms = 0;
    // Both limits are allowed, and a NaN fails the comparisons. A later valid ZO replaces an
    // earlier one, while a bad one leaves the earlier value standing.
    if (FirstNumber(card.Fields, ohms) && ohms >= LowestReference && ohms <= HighestReference) {
      deck_.ReferenceGiven = true;
      deck_.ReferenceOhms = ohms;
      return;
    }
    deck_.Warnings.push_back(Named(card) +
                             " names no impedance from 0.001 to 1000000 ohms: it was left out");
  }

  void AfterEnd(const Card& card) {
    // The count goes on past the limit, because Finish subtracts the limit from it.
    if (++cardsAfterEnd_ > MostCardsAfterEndTold) return;
    deck_.Warnings.push_back(Named(card) + " comes after the " + Named(end_) +
                             ": nec2c never reads it");
  }

  DeckForNec& deck_;
  bool programSection_ = false;
  bool ended_ = false;
  Card end_;
  bool frequencySeen_ = false;
  bool defaultFrequencyTold_ = false;
  bool computed_ = false;
  Card firstComputation_;
  bool kindSeen_[LateKindCount] = {};
  int cardsAfterEnd_ = 0;
};

}  // namespace

DeckForNec PrepareDeckForNec(const std::string& deckText) {
  DeckForNec deck;
  deck.Text.reserve(deckText.size());
  CardOrder order(deck);
  size_t start = 0;
  int number = 0;
  while (start < deckText.size()) {
    size_t end = deckText.find('\n', start);
    size_t next = end == std::string::npos ? deckText.size() : end + 1;
    std::string line = deckText.substr(start, next - start);
    std::string content = line;
    while (!content.empty() && (content.back() == '\n' || content.back() == '\r')) content.pop_back();
    // The number rises for dropped lines too, so warnings give lines of the deck as written, not
    // of the shortened text.
    if (order.Take(ReadCard(content, ++number))) deck.Text += line;
    start = next;
  }
  order.Finish();
  return deck;
}
