/*
 * Measures the model's elements for the view and draws them through the 3-D scene. SizeView has to
 * come before the drawing, since each point is taken relative to the centre it sets. Element lines
 * go into the scene's display list, from which turns and zoom replay them, and each shown element
 * remembers its range of entries there; the key help goes straight to the screen instead.
 */
#include <cmath>

#include "console/screen.h"
#include "terminal/codepage.h"
#include "graphics/graphics.h"
#include "segmentation/geometry.h"
#include "segmentation/segment.h"
#include "viewer/projection.h"
#include "viewer/view_state.h"

namespace {

void Offset(ViewerState& viewer, const Vector3& p, Real& x, Real& y, Real& z) {
  // Widened before the subtraction, so that the difference is formed in Real and not in the
  // coordinates' own type.
  x = static_cast<Real>(p.x) - viewer.ViewCentre.x;
  y = static_cast<Real>(p.y) - viewer.ViewCentre.y;
  z = static_cast<Real>(p.z) - viewer.ViewCentre.z;
}

void MoveTo(ViewerState& viewer, const Vector3& p) {
  Real x, y, z;
  Offset(viewer, p, x, y, z);
  MoveTo3D(viewer.Scene, x, y, z);
}

void LineTo(ViewerState& viewer, const Vector3& p) {
  Real x, y, z;
  Offset(viewer, p, x, y, z);
  LineTo3D(viewer.Scene, x, y, z);
}

}  // namespace

void SizeView(ViewerState& viewer, bool allElements) {
  Vector3 sum{0, 0, 0};
  int32_t nodes = 0, count = 0;
  for (int e = 0; e < Model.ElementCount; ++e) {
    if (!allElements && !viewer.Shown[e]) continue;
    const MajorElement& element = Model.Elements[e];
    for (int k = 0; k < element.NodeCount; ++k) {
      sum.x += element.Nodes[k].x;
      sum.y += element.Nodes[k].y;
      sum.z += element.Nodes[k].z;
      count += element.Subdivisions[k] / 2 + 1;
    }
    nodes += element.NodeCount;
    for (const ChordTable* table : {&Model.ChordsA[e], &Model.ChordsB[e]})
      for (int j = 1; j <= table->ChordCount; ++j) count += table->ChordSegments[j];
  }
  // With no node counted the previous centre stays, and nothing is divided by zero.
  if (nodes > 0) {
    const float share = static_cast<float>(nodes);
    viewer.ViewCentre = {sum.x / share, sum.y / share, sum.z / share};
  }
  viewer.SizeCount = count;
  // Grows with the square root of the count: 4 elements, a count of 100 and a segment length of 1
  // give 2 * 1.5 * 10 = 30.
  viewer.ViewSize = static_cast<float>(2.0L * Model.NominalSegmentLength *
                                       (1 + 1 / std::sqrt(static_cast<Real>(Model.ElementCount))) *
                                       std::sqrt(static_cast<Real>(count)));
}

void DrawShownElement(ViewerState& viewer, int e) {
  viewer.Shown[e] = true;
  // The range runs from the next free entry to the last one after drawing. If the list was already
  // full, the last lies below the first and the range is empty.
  viewer.ElementFirstEntry[e] = static_cast<int16_t>(LastEntry(viewer.Scene) + 1);
  DrawElement(viewer, Model.Elements[e], Model.ChordsA[e], Model.ChordsB[e]);
  viewer.ElementLastEntry[e] = LastEntry(viewer.Scene);
}

// Drawing stops where the display list is full: nothing after that point
// would reach the list or the screen.
void DrawElement(ViewerState& viewer, const MajorElement& element, ChordTable a, ChordTable b) {
  const ViewScene& scene = viewer.Scene;
  if (DisplayListFull(scene)) return;
  if (element.NodeCount > 2) {
    BoundaryPoints boundary;
    BuildBoundaryPoints(element, boundary);
    Vector3 direction[MaxChords + 1];
    CrossingLine chords[MaxChords + 1];
    int crossed[MaxChords + 1] = {};
    for (int j = 1; j <= a.ChordCount; ++j) {
      Subtract(boundary.Position(a.ChordEnd[j]), boundary.Position(a.ChordStart[j]), direction[j]);
      chords[j] = MakeCrossingLine(boundary.Position(a.ChordStart[j]), boundary.Position(a.ChordEnd[j]));
    }
    SetColour3D(viewer.Scene, LightBlue);
    for (int i = 1; i <= b.ChordCount; ++i) {
      if (DisplayListFull(scene)) return;
      MoveTo(viewer, boundary.Position(b.ChordEnd[i]));
      const CrossingLine chord = MakeCrossingLine(boundary.Position(b.ChordStart[i]), boundary.Position(b.ChordEnd[i]));
      // The line runs from the chord's end to its start through the crossings in the order of a's
      // table; nothing sorts them.
      for (int j = 1; j <= a.ChordCount; ++j) {
        if (!LinesCross(chords[j], chord)) continue;
        ++crossed[j];
        Vector3 point;
        // The point is not the computed intersection but the next even step along a's chord: with
        // 4 segments the first three crossings use 0.25, 0.5 and 0.75. So b's chords have to come
        // in order from the start of a's chords.
        PointAlong(boundary.Position(a.ChordStart[j]), direction[j],
                   static_cast<double>(crossed[j]) / a.ChordSegments[j], point);
        LineTo(viewer, point);
      }
      LineTo(viewer, boundary.Position(b.ChordStart[i]));
    }
    SetColour3D(viewer.Scene, LightRed);
    for (int j = 1; j <= a.ChordCount; ++j) {
      MoveTo(viewer, boundary.Position(a.ChordStart[j]));
      LineTo(viewer, boundary.Position(a.ChordEnd[j]));
    }
  }
  SetColour3D(viewer.Scene, Yellow);
  MoveTo(viewer, element.Nodes[0]);
  for (int k = 1; k < element.NodeCount; ++k) LineTo(viewer, element.Nodes[k]);
  // Closes the outline; with two nodes this would only retrace the single line.
  if (element.NodeCount > 2) LineTo(viewer, element.Nodes[0]);
}

void DrawKeyHelp(ViewerState& viewer) {
  int maxX = GraphMaxX(), maxY = GraphMaxY();
  // The strip is ViewBottomMargin pixels high: with maxY 479 and a margin of 40 it covers rows 440
  // to 479, and the drawing area restored at the end covers 0 to 439.
  GraphViewport(0, maxY - (ViewBottomMargin - 1), maxX, maxY);
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  GraphColour(White);
  GraphText(0, 3, "MENU:");
  if (viewer.ColourMode) GraphColour(LightCyan);
  GraphText(56, 2,
            "<" + CP(27) + "/" + CP(26) + "/" + CP(24) + "/" + CP(25) +
                "> / <L/R/U/D> rotates/shifts object left/right/up/down");
  GraphText(56, 14, "<+/-> zoom in/out; <Esc> Finish; <X/Y/Z/x/y/z> Views along axes");
  GraphText(56, 26, "<S>how Major Element no.      <C>olour; <P>erspective; <F>it; <F1> help");
  GraphViewport(0, 0, maxX, maxY - ViewBottomMargin);
}
