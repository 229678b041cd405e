// The curtain the checks benchmark times and the identity test checks: 120
// dipoles in 12 bays of 10 over a screen of 40 plates of 4 nodes, 160
// elements and about 25,000 NEC segments.
#pragma once

#include "model/store.h"
#include "segmentation/geometry.h"
#include "segmentation/segment.h"

inline void AddCurtainElement(const MajorElement& element) {
  const int i = Model.ElementCount++;
  Model.Elements[i] = element;
  if (!element.IsWire()) OrderPlateNodes(Model.Elements[i]);
  SegmentElement(Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i], true);
}

inline void BuildCurtainModel() {
  ResetModelStore();
  Model.NominalSegmentLength = 0.3f;
  for (int bay = 0; bay < 12; ++bay) {
    for (int k = 0; k < 10; ++k) {
      MajorElement wire;
      wire.NodeCount = 2;
      const float x = 6.0f * static_cast<float>(bay), z = 3.0f + 1.2f * static_cast<float>(k);
      wire.Nodes[0] = {x, 0, z};
      wire.Nodes[1] = {x + 5.1f, 0, z};
      wire.Wire.RadiusStart = wire.Wire.RadiusEnd = 0.002f;
      AddCurtainElement(wire);
    }
  }
  for (int p = 0; p < 40; ++p) {
    MajorElement plate;
    plate.NodeCount = 4;
    const float x = 1.8f * static_cast<float>(p);
    plate.Nodes[0] = {x, -1.5f, 2};
    plate.Nodes[1] = {x + 1.8f, -1.5f, 2};
    plate.Nodes[2] = {x + 1.8f, -1.5f, 16};
    plate.Nodes[3] = {x, -1.5f, 16};
    AddCurtainElement(plate);
  }
}
