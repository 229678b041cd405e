// The pattern plots of one computation, from the results screen.
#pragma once

#include <string>

#include "results/compute_screens.h"

// Shows the cuts of computation `computation` as polar plots until Esc.
PictureOutcome ShowPatternPlots(const NecResults& results, size_t computation,
                                const std::string& deckName);
