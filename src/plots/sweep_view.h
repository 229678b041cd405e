// The plot of a sweep, from the results screen.
#pragma once

#include <string>

#include "results/compute_screens.h"

// Shows the sweep's plot until Esc (Closed) or T (TableAsked).
PictureOutcome ShowSweepPlot(const NecResults& sweep, const std::string& deckName);
