// Computing a deck on the screen: the progress screen while nec2c runs
// (Esc cancels), then the results screen; faults are told in plain words.
#pragma once

#include <string>

#include "compute/nec_run.h"

enum class ComputeOutcome {
  Shown,      // the results were shown
  Failed,     // the deck could not be computed (the user has been told)
  Cancelled,  // Esc during the computation
};

// Computes the deck file at `deckPath` and shows its results.
ComputeOutcome ComputeDeckFile(const std::string& deckPath);
// Lets the user choose a *.nec deck in the NEC directory, then computes it;
// Cancelled when no deck was chosen.
ComputeOutcome ComputeChosenDeck();

// The progress screen around one run: true with `done` filled when nec2c
// ended (with results or an error), false when Esc cancelled it.
bool RunWithProgress(const std::string& deckText, const std::string& deckName,
                     DeckComputation& done);
// The results screen of a complete run, until Esc. R changes the
// reference impedance (kept in Shell.ReferenceOhms).
void ShowResultsScreen(const NecResults& results, const std::string& deckName);
