// Elements whose records and both chord tables carry their number, each
// table differently, so that a move of the wrong table shows.
#pragma once

#include <cstdint>

#include "model/store.h"

inline void MakeNumberedElements(int count) {
  for (int i = 0; i < count; ++i) {
    MajorElement& e = Model.Elements[i];
    e.NodeCount = static_cast<int16_t>(2 + i % 9);
    e.Nodes[0] = {static_cast<float>(i), 0, 0};
    e.Subdivisions[0] = static_cast<uint8_t>(10 + i);
    Model.ChordsA[i].ChordCount = static_cast<int16_t>(i);
    Model.ChordsA[i].ChordSegments[1] = static_cast<uint8_t>(100 + i);
    Model.ChordsB[i].ChordCount = static_cast<int16_t>(50 - i);
    Model.ChordsB[i].ChordEnd[50] = {static_cast<uint8_t>(i), static_cast<uint8_t>(200 + i)};
  }
  Model.ElementCount = static_cast<int16_t>(count);
}

// True when place `at` holds what MakeNumberedElements put at `original`.
inline bool HoldsNumbered(int at, int original) {
  const MajorElement& e = Model.Elements[at];
  return e.NodeCount == 2 + original % 9 && e.Nodes[0].x == static_cast<float>(original) &&
         e.Subdivisions[0] == static_cast<uint8_t>(10 + original) && Model.ChordsA[at].ChordCount == original &&
         Model.ChordsA[at].ChordSegments[1] == static_cast<uint8_t>(100 + original) &&
         Model.ChordsB[at].ChordCount == 50 - original &&
         Model.ChordsB[at].ChordEnd[50].Span == original &&
         Model.ChordsB[at].ChordEnd[50].Point == static_cast<uint8_t>(200 + original);
}
