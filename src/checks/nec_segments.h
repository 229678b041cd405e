// The model's NEC segments as the deck's geometry section places them: the
// distinct spans (graded where a tapered wire keeps its GC card) and the
// chord wires of every plate, with the radius NEC gives each.
#pragma once

#include <cstdint>
#include <vector>

#include "model/store.h"

struct NecWireSegment {
  Vector3 From, To;
  long double Length = 0;
  long double Radius = 0;
  int16_t Element = 0;  // the card's tag
  int16_t Number = 0;   // NEC's count of the segment within its tag, from 1
  int32_t Card = 0;     // consecutive segments of one card are joined
  bool OnPlate = false;
};

// Rebuilds the distinct span list and returns every NEC segment in deck order.
// Precondition: every element has been segmented.
std::vector<NecWireSegment> BuildNecSegments();
