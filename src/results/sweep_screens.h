// A sweep from the results screen: the range asked on the prompt row, the
// progress screen, then the sweep's plot or its table.
#pragma once

#include <string>

#include "compute/sweep.h"
#include "results/compute_screens.h"

// Start, stop and steps on row 23, proposed as `request` holds them (when
// it has steps) or around `centreMHz`; with `offerPattern`, whether each
// step computes the deck's pattern too (no proposed). False on Esc.
bool AskSweepRequest(double centreMHz, SweepRequest& request, bool offerPattern = false);
// Asks, computes and shows a sweep of `deckText`; back on Esc. The range
// asked is remembered for the deck at `deckPath` for the rest of the run.
void SweepFromResults(const std::string& deckText, const std::string& deckName, double centreMHz,
                      const ResultsPictures& pictures, const std::string& deckPath = "");
// Writes the sweep's Touchstone file beside the deck at `deckPath`; the
// message that says where, or why not.
std::string WriteTouchstoneBeside(const NecResults& sweep, const std::string& deckPath);
// A fault in plain words, until a key.
void ReportComputeFault(const std::string& deckName, const DeckComputation& done);
