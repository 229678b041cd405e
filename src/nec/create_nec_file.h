// "Create input file for NEC."
#pragma once

#include <string>

// How the deck dialog ended.
enum class DeckOutcome {
  ChangeSegmentation,  // the user wants to change the segmentation first
  Written,             // the deck is on disc
  NotWritten,          // the deck could not be created or written (reported), or the user
                       // kept a deck that breaks a modelling rule from being written
};
// The deck a Written outcome put on disc.
struct WrittenDeck {
  std::string Path;
  bool HasControlStatements = false;  // generated, not left to be entered by hand
};
DeckOutcome CreateNecFile(WrittenDeck& written);
DeckOutcome CreateNecFile();

struct Deck;
// The CM card with the comment and the CE card naming the model's files.
void WriteCommentCards(Deck& deck, const std::string& comment);
