// Elements built from node lists, for the segmentation tests.
#pragma once

#include <initializer_list>

#include "model/store.h"
#include "segmentation/segment.h"

inline MajorElement MakeElement(std::initializer_list<Vector3> nodes) {
  MajorElement e;
  e.NodeCount = static_cast<int16_t>(nodes.size());
  int i = 0;
  for (const Vector3& node : nodes) e.Nodes[i++] = node;
  return e;
}

inline MajorElement Rectangle(float width, float height) {
  return MakeElement({{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}});
}

// Appends an element to the model store without segmenting it.
inline int AddToModel(const MajorElement& e) {
  Model.Elements[Model.ElementCount] = e;
  return Model.ElementCount++;
}

// Puts elements into the store at 0.3 m, ordered and segmented as the
// editor leaves them; false when one of them does not segment.
inline bool PrepareModel(std::initializer_list<MajorElement> elements) {
  Model.NominalSegmentLength = 0.3f;
  Model.SegmentLengthGiven = true;
  bool ok = true;
  for (const MajorElement& e : elements) {
    const int i = AddToModel(e);
    if (!e.IsWire()) OrderPlateNodes(Model.Elements[i]);
    ok = SegmentElement(Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i], true) && ok;
  }
  Model.CurrentElement = static_cast<int16_t>(Model.ElementCount - 1);
  return ok;
}
