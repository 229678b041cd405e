// A sweep from the results screen: the range asked on the prompt row, the
// progress screen, then the sweep's plot or its table.
#pragma once

#include <string>

#include "compute/sweep.h"
#include "results/compute_screens.h"

// Start, stop and steps on row 23, proposed around `centreMHz`; false on Esc.
bool AskSweepRequest(double centreMHz, SweepRequest& request);
// Asks, computes and shows a sweep of `deckText`; back on Esc.
void SweepFromResults(const std::string& deckText, const std::string& deckName, double centreMHz,
                      const ResultsPictures& pictures);
// A fault in plain words, until a key.
void ReportComputeFault(const std::string& deckName, const DeckComputation& done);
