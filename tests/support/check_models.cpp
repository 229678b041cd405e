#include "tests/support/check_models.h"

#include "model/store.h"
#include "tests/support/test_models.h"

void StartModel(float nominalLength) {
  ResetModelStore();
  Model.NominalSegmentLength = nominalLength;
  Model.SegmentLengthGiven = true;
}

int AddDipole(float z, float radius) {
  // Half of the 29 MHz wavelength; L a hair above a seventeenth of it.
  Model.NominalSegmentLength = 5.1688f / 17 * 1.0001f;
  return AddWire({0, 0, z - 2.5844f}, {0, 0, z + 2.5844f}, radius, radius);
}
