// What the model view and the element view share: the viewer's state and
// the machinery of the key loop.
#pragma once

#include <cstdint>

#include "model/store.h"
#include "viewer/projection.h"

constexpr int ViewBottomMargin = 36;
constexpr long double RotationStep = 5;

// The state of one view: what it shows and how, and its drawing engine. A
// value the view's caller owns (about 200 KB, allocated once per view).
struct ViewerState {
  Vector3 ViewCentre;
  float ViewSize = 0;
  int32_t SizeCount = 0;
  bool ColourMode = true;
  bool Shown[MaxElements] = {};
  int16_t ElementFirstEntry[MaxElements] = {};
  int16_t ElementLastEntry[MaxElements] = {};
  int16_t HighlightedElement = -1;
  ViewScene Scene;
};

// Centre and size over every element (allElements) or the shown ones.
void SizeView(ViewerState& viewer, bool allElements);
// Appends element `e`'s entries and records their range.
void DrawShownElement(ViewerState& viewer, int e);
void DrawElement(ViewerState& viewer, const MajorElement& element, ChordTable a, ChordTable b);
void DrawKeyHelp(ViewerState& viewer);
// The small number field of the key help; `key` ends as Enter or Esc.
void ReadShowNumber(int16_t& value, int x, int y, int min, int max, int& key);
void ViewAlongAxis(ViewerState& viewer, char axis);
// The F key: the whole picture, or the highlighted element, fills the
// drawing area at the present direction; the view size follows.
void FitView(ViewerState& viewer);
void ToggleColourMode(ViewerState& viewer, int16_t highlighted);
// The key loop; it ends the view and returns to the text screen.
void RunViewKeys(ViewerState& viewer);
