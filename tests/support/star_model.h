// The model at the mesh limits the speed benchmarks and their identity
// tests share: 160 plates of 10 nodes, each a twisted star of radii 24.5
// and 13.5 nominal lengths that needs 50 chords in one family and 48 in the
// other and, with 165 boundary points, has about as many as a plate within
// 50 chords a family can have. Every plate lies in its own place and tilt.
#pragma once

#include <cmath>

#include "model/store.h"
#include "segmentation/segment.h"

// `plates` of them (at most MaxElements), ordered and segmented.
inline void BuildStarPlateModel(int plates = MaxElements) {
  ResetModelStore();
  Model.NominalSegmentLength = 0.3f;
  Model.SegmentLengthGiven = true;
  const double outer = 24.5 * 0.3;
  const double inner = outer * 0.55;
  for (int i = 0; i < plates; ++i) {
    MajorElement& e = Model.Elements[i];
    e.NodeCount = MaxNodes;
    const double tilt = 0.01 * i;
    for (int k = 0; k < MaxNodes; ++k) {
      const double angle = k * 2 * M_PI / MaxNodes + (k % 2) * 0.1;
      const double r = k % 2 ? inner : outer;
      const double x = r * std::cos(angle), y = r * std::sin(angle);
      e.Nodes[k] = {static_cast<float>(x + 20.0 * (i % 16)), static_cast<float>(y * std::cos(tilt)),
                    static_cast<float>(y * std::sin(tilt) + 20.0 * (i / 16))};
    }
    OrderPlateNodes(e);
    SegmentElement(e, Model.ChordsA[i], Model.ChordsB[i], true);
  }
  Model.ElementCount = static_cast<int16_t>(plates);
  Model.CurrentElement = static_cast<int16_t>(plates - 1);
}
