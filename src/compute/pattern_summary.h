// The figures of a pattern cut read at a glance: maximum total gain and its
// direction, front-to-back ratio and the -3 dB beamwidth.
#pragma once

#include "compute/nec_results.h"

// Fills the summary fields of `cut` from its points.
void SummarisePatternCut(PatternCut& cut);

// The highest gain of a computation's summarised cuts, with the cut that
// has it (the middle one when several consecutive cuts have it); Given is
// false when no cut radiates.
struct PatternMaximum {
  bool Given = false;
  size_t Cut = 0;
  double Gain = 0;  // dBi
  double Theta = 0, Phi = 0;
};
PatternMaximum WholePatternMaximum(const Computation& computation);

// True when the computation stands over a ground (its pattern is the upper
// half space, its maxima have a take-off angle).
bool OverGround(const Computation& computation);
// The elevation of a direction above the ground plane: 90 - theta.
double TakeOffAngle(double theta);
