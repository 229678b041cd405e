// Small models for the modelling-rule checks.
#pragma once

// Empties the store and sets the nominal segment length.
void StartModel(float nominalLength = 0.3f);
// A centre-fed half-wave dipole for 29 MHz along z, 17 segments, centred
// at height `z`; returns its element.
int AddDipole(float z, float radius = 0.001f);
