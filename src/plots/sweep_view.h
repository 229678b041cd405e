// The plot of a sweep, from the results screen.
#pragma once

#include <string>

#include "results/compute_screens.h"

// Shows the sweep's plot until Esc (Closed), T (TableAsked), S (SmithAsked)
// or E (TouchstoneAsked).
PictureOutcome ShowSweepPlot(const NecResults& sweep, const std::string& deckName);
// Shows the sweep's Smith chart until Esc (Closed), T or E.
PictureOutcome ShowSmithChart(const NecResults& sweep, const std::string& deckName);
