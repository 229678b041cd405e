// What the model view and the element view share: the viewer's state and
// the machinery of the key loop.
#pragma once

#include <cstdint>

#include "model/store.h"

constexpr int ViewBottomMargin = 36;
constexpr long double RotationStep = 5;

struct ViewerState {
  Vector3 ViewCentre;
  float ViewSize = 0;
  int32_t SizeCount = 0;
  bool ColourMode = true;
  bool Shown[MaxElements] = {};
  int16_t ElementFirstEntry[MaxElements] = {};
  int16_t ElementLastEntry[MaxElements] = {};
  int16_t HighlightedElement = -1;
};

extern ViewerState Viewer;

// Centre and size over every element (allElements) or the shown ones.
void SizeView(bool allElements);
// Appends element `e`'s entries and records their range.
void DrawShownElement(int e);
void DrawElement(const MajorElement& element, ChordTable a, ChordTable b);
void DrawKeyHelp();
// The small number field of the key help; `key` ends as Enter or Esc.
void ReadShowNumber(int16_t& value, int x, int y, int min, int max, int& key);
void ViewAlongAxis(char axis);
void ToggleColourMode(int16_t highlighted);
// The key loop; it ends the view and returns to the text screen.
void RunViewKeys();
