// The optimiser on the screen: the variables table, the goals table, the
// search's settings, the progress screen (Esc stops and keeps the best so
// far) and the before and after figures with "Keep the optimised model".
#pragma once

#include <string>

enum class OptimiserOutcome {
  NotOfModel,  // the deck was not written from the model: nothing was done
  Left,        // Esc before the search, or N at the end: the model is as it was
  Kept,        // the optimised values are in the model (unsaved)
};

// Runs the optimiser on the deck the results screen shows (computed at
// `mhz`, the goals' first proposal).
OptimiserOutcome OptimiseFromResults(const std::string& deckText, const std::string& deckName, double mhz);

// Row 24's words for a deck the optimiser cannot work on.
constexpr const char* NotOfModelMessage =
    "The optimiser works on the model: write its deck with \"Create input file for NEC.\" and compute it.";
