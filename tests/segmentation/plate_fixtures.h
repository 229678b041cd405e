// Elements built from node lists, for the segmentation tests.
#pragma once

#include <initializer_list>

#include "model/store.h"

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
