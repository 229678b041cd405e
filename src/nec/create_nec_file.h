// "Create input file for NEC."
#pragma once

// How the deck dialog ended.
enum class DeckOutcome {
  ChangeSegmentation,  // the user wants to change the segmentation first
  Written,             // the deck is on disc
  NotWritten,          // the deck could not be created or written (reported)
};
DeckOutcome CreateNecFile();
