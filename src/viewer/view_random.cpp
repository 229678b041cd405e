/*
 * Draws uniform numbers from one engine shared by the whole program.
 */
#include "viewer/view_random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937_64 engine(static_cast<uint64_t>(
    std::chrono::system_clock::now().time_since_epoch().count()));
}  // namespace

long double RandomUniform() {
  // 53 random bits remain, so the largest result is 1 - 2^-53.
  return static_cast<long double>(engine() >> 11) * 0x1.0p-53L;
}

void SeedRandom(uint64_t seed) { engine.seed(seed); }
