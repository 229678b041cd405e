// The general random generator: seeded from the clock when the program
// starts, so a wire element is seen from another side in each run.
#pragma once

#include <cstdint>

// Uniform in [0, 1).
long double RandomUniform();
// Starts the sequence again from `seed` (tests repeat a run with it).
void SeedRandom(uint64_t seed);
