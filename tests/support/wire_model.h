// Wire elements put straight into the model store for the viewer tests.
#pragma once

#include <cstdint>

#include "model/store.h"

inline void AddWire(Vector3 from, Vector3 to, int subdivisions = 4) {
  MajorElement& e = Model.Elements[Model.ElementCount++];
  e.NodeCount = 2;
  e.Nodes[0] = from;
  e.Nodes[1] = to;
  e.Spans[0] = {to.x - from.x, to.y - from.y, to.z - from.z};
  e.Wire.RadiusStart = e.Wire.RadiusEnd = 0.001f;
  e.Wire.WireVector = {from.x - to.x, from.y - to.y, from.z - to.z};
  e.Subdivisions[0] = static_cast<uint8_t>(subdivisions);
}
