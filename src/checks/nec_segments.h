// The model's NEC segments as the geometry plan's cards place them: the
// distinct spans (graded where a tapered wire keeps its GC card) and the
// chord wires of every plate, with the radius NEC gives each.
#pragma once

#include <cstdint>
#include <vector>

#include "checks/unset_vector.h"
#include "segmentation/geometry_plan.h"

struct NecWireSegment {
  Vector3 From, To;
  long double Length = 0;
  long double Radius = 0;
  int16_t Element = 0;  // the card's tag
  int16_t Number = 0;   // NEC's count of the segment within its tag, from 1
  int32_t Card = 0;     // segments of one card (or one span's run of cards) are joined
  bool OnPlate = false;
};
// Built on several threads, each writing its own segments first.
using NecSegments = UnsetVector<NecWireSegment>;

// Every NEC segment of the plan, in deck order, the cards expanded on
// `parts` threads (0: one per core).
NecSegments BuildNecSegments(const GeometryPlan& plan, int parts = 0);
