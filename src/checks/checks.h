// The modelling-rule checks of the model in the store, and of the choices
// a deck makes about it (frequencies, ground, sources).
#pragma once

#include <vector>

#include "checks/check_work.h"
#include "checks/findings.h"

struct GeometryPlan;

// One selected source as the deck names it: the wire segment the user
// picked and the NEC segment it drives (the card that stands for the wire).
struct SourceChoice {
  int16_t Element = 0;
  int16_t Segment = 0;
  int NecTag = 0;
  int NecSegment = 0;
};

struct ComputationChoice {
  long double Megahertz = 0;
  bool Coupling = false;
  std::vector<SourceChoice> Sources;
};

struct CheckRequest {
  std::vector<long double> Frequencies;  // MHz; empty: no wavelength rules
  int Ground = 0;                        // 0 none, 1 connected, -1 isolated
  // The deck's computations; empty: no source rules (no control statements).
  std::vector<ComputationChoice> Computations;
  bool RealGround = false;  // the ground is the model's real ground, not a perfect one
  CheckWork Work = CheckWork::Fast;
  int Parts = 0;  // threads of the fast form; 0: one per core
};

// Runs every rule the request allows on the model's NEC segments as the
// plan places them.
Findings CheckModel(const GeometryPlan& plan, const CheckRequest& request);
