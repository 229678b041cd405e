// A deck read card by card before nec2c sees it: the ZO card of other
// front ends (the reference impedance of the results, a card nec2c stops
// on) is taken out, and the orders of cards nec2c executes otherwise than a
// reader of the whole deck would expect are told in words.
#pragma once

#include <string>
#include <vector>

struct DeckForNec {
  std::string Text;             // the deck as nec2c is to read it
  bool ReferenceGiven = false;  // a ZO card named the reference impedance
  long double ReferenceOhms = 50.0L;
  // "GN on line 12 comes after the RP on line 10: that pattern was
  // computed in free space", one per trap, in the deck's order.
  std::vector<std::string> Warnings;
};

DeckForNec PrepareDeckForNec(const std::string& deckText);
