// The figures of a pattern cut read at a glance: maximum total gain and its
// direction, front-to-back ratio and the -3 dB beamwidth.
#pragma once

#include "compute/nec_results.h"

// Fills the summary fields of `cut` from its points.
void SummarisePatternCut(PatternCut& cut);
