#include <cmath>

#include "console/screen.h"
#include "platform/codepage.h"
#include "platform/graphics.h"
#include "segmentation/geometry.h"
#include "segmentation/segment.h"
#include "viewer/projection.h"
#include "viewer/view_state.h"

ViewerState Viewer;

namespace {

void Offset(const Vector3& p, Real& x, Real& y, Real& z) {
  x = static_cast<Real>(p.x) - Viewer.ViewCentre.x;
  y = static_cast<Real>(p.y) - Viewer.ViewCentre.y;
  z = static_cast<Real>(p.z) - Viewer.ViewCentre.z;
}

void MoveTo(const Vector3& p) {
  Real x, y, z;
  Offset(p, x, y, z);
  MoveTo3D(x, y, z);
}

void LineTo(const Vector3& p) {
  Real x, y, z;
  Offset(p, x, y, z);
  LineTo3D(x, y, z);
}

}  // namespace

void SizeView(bool allElements) {
  Vector3 sum{0, 0, 0};
  int32_t nodes = 0, count = 0;
  for (int e = 0; e < Model.ElementCount; ++e) {
    if (!allElements && !Viewer.Shown[e]) continue;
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
  if (nodes > 0) Viewer.ViewCentre = {sum.x / nodes, sum.y / nodes, sum.z / nodes};
  Viewer.SizeCount = count;
  Viewer.ViewSize = static_cast<float>(2.0L * Model.NominalSegmentLength *
                                       (1 + 1 / std::sqrt(static_cast<Real>(Model.ElementCount))) *
                                       std::sqrt(static_cast<Real>(count)));
}

void DrawShownElement(int e) {
  Viewer.Shown[e] = true;
  Viewer.ElementFirstEntry[e] = static_cast<int16_t>(LastEntry() + 1);
  DrawElement(Model.Elements[e], Model.ChordsA[e], Model.ChordsB[e]);
  Viewer.ElementLastEntry[e] = LastEntry();
}

void DrawElement(const MajorElement& element, ChordTable a, ChordTable b) {
  if (element.NodeCount > 2) {
    BoundaryPoints boundary;
    BuildBoundaryPoints(element, boundary);
    Vector3 direction[MaxChords + 1];
    int crossed[MaxChords + 1] = {};
    for (int j = 1; j <= a.ChordCount; ++j)
      Subtract(boundary.Position(a.ChordEnd[j]), boundary.Position(a.ChordStart[j]), direction[j]);
    SetColour3D(LightBlue);
    for (int i = 1; i <= b.ChordCount; ++i) {
      MoveTo(boundary.Position(b.ChordEnd[i]));
      for (int j = 1; j <= a.ChordCount; ++j) {
        if (!SegmentsCross(boundary.Position(a.ChordStart[j]), boundary.Position(a.ChordEnd[j]),
                           boundary.Position(b.ChordStart[i]), boundary.Position(b.ChordEnd[i])))
          continue;
        ++crossed[j];
        Vector3 point;
        PointAlong(boundary.Position(a.ChordStart[j]), direction[j],
                   static_cast<double>(crossed[j]) / a.ChordSegments[j], point);
        LineTo(point);
      }
      LineTo(boundary.Position(b.ChordStart[i]));
    }
    SetColour3D(LightRed);
    for (int j = 1; j <= a.ChordCount; ++j) {
      MoveTo(boundary.Position(a.ChordStart[j]));
      LineTo(boundary.Position(a.ChordEnd[j]));
    }
  }
  SetColour3D(Yellow);
  MoveTo(element.Nodes[0]);
  for (int k = 1; k < element.NodeCount; ++k) LineTo(element.Nodes[k]);
  if (element.NodeCount > 2) LineTo(element.Nodes[0]);
}

void DrawKeyHelp() {
  int maxX = GraphMaxX(), maxY = GraphMaxY();
  GraphViewport(0, maxY - (ViewBottomMargin - 1), maxX, maxY);
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  GraphColour(White);
  GraphText(0, 3, "MENU:");
  if (Viewer.ColourMode) GraphColour(LightCyan);
  GraphText(56, 2,
            "<" + CP(27) + "/" + CP(26) + "/" + CP(24) + "/" + CP(25) +
                "> / <L/R/U/D> rotates/shifts object left/right/up/down");
  GraphText(56, 14, "<+/-> zoom in/out; <Esc> Finish; <X/Y/Z/x/y/z> Views along axes");
  GraphText(56, 26, "<S>how Major Element no.      <C>olour on or off; <P>erspective");
  GraphViewport(0, 0, maxX, maxY - ViewBottomMargin);
}
