// How well an impedance matches a reference impedance (a real one, in ohms).
#pragma once

#include "compute/nec_results.h"

constexpr long double DefaultReferenceOhms = 50.0L;
// The reference impedances taken, and the decimals that show the lowest.
constexpr long double LowestReferenceOhms = 0.001L;
constexpr long double HighestReferenceOhms = 1.0e6L;
constexpr int ReferenceDecimals = 3;

struct Match {
  long double Reflection = 0;       // magnitude of the reflection coefficient
  long double ReflectionPhase = 0;  // degrees
  bool VswrFinite = false;          // false for a total reflection
  long double Vswr = 0;
};

Match MatchAgainst(ComplexValue impedance, long double referenceOhms);
