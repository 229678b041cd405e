// Small models for the modelling-rule checks, and a deck written from the
// model in the store by the deck writer's own card functions.
#pragma once

#include <string>
#include <vector>

#include "checks/checks.h"

// Empties the store and sets the nominal segment length.
void StartModel(float nominalLength = 0.3f);
// A centre-fed half-wave dipole for 29 MHz along z, 17 segments, centred
// at height `z`; returns its element.
int AddDipole(float z, float radius = 0.001f);
// The wire segment as a source of the check, mapped to its NEC segment.
SourceChoice Source(int element, int segment);

// A deck: geometry, ground, one computation at `megahertz` on `sources`
// (coupling or, otherwise, a radiation pattern cut), EN.
std::string DeckText(int ground, const ComputationChoice& computation);
