/*
 * Opens the graphics view, either on the whole model or on one chosen element, and hands it to the
 * key loop. Both ways settle the direction and ViewSize first, because OpenView needs them, then
 * draw the key help and the elements. When OpenView fails they return false before anything is
 * drawn or a view key is read. DrawModelView stops after drawing, so a picture can also be made
 * without the key loop.
 */
#include "viewer/views.h"

#include <cmath>

#include "console/entry.h"
#include "terminal/console.h"
#include "graphics/graphics.h"
#include "segmentation/geometry.h"
#include "viewer/graphics_start.h"
#include "viewer/projection.h"
#include "viewer/view_random.h"
#include "viewer/view_state.h"

namespace {

// The axis keys size and redraw just the elements marked here, so they stay with the one element
// until S adds another.
void ShowOnly(ViewerState& viewer, int element) {
  for (int e = 0; e < Model.ElementCount; ++e) viewer.Shown[e] = false;
  viewer.Shown[element] = true;
}

// The direction from which `element` is seen: a plate face-on, a wire
// across itself from a random side. A normal of zero length (a wire whose
// nodes coincide, or a random direction along the wire) gives the axis view
// that looks most across the wire.
Vector3 ElementNormal(const MajorElement& element) {
  Vector3 normal;
  if (element.NodeCount > 2) {
    Cross(element.Plate.AxisU, element.Plate.AxisV, normal);
  } else {
    Vector3 random;
    random.x = static_cast<float>(RandomUniform());
    random.y = static_cast<float>(RandomUniform());
    random.z = static_cast<float>(RandomUniform());
    Cross(element.Spans[0], random, normal);
  }
  if (Length(normal) > 0) {
    Normalise(normal);
    return normal;
  }
  // Picks the axis along which the span is shortest: a span of (3, 1, 2) gives the y axis. Ties go
  // to the earlier axis, so a zero span gives x.
  const Vector3& span = element.Spans[0];
  Real ax = std::fabs(span.x), ay = std::fabs(span.y), az = std::fabs(span.z);
  if (ax <= ay && ax <= az) return {1, 0, 0};
  if (ay <= az) return {0, 1, 0};
  return {0, 0, 1};
}

}  // namespace

bool DrawModelView(ViewerState& viewer, const ModelViewDirection& direction, bool fitted) {
  long double azimuth = direction.Azimuth, elevation = direction.Elevation;
  // An unknown axis character leaves the angles of `direction` in force.
  if (direction.Axis != 0) AxisViewAngles(direction.Axis, azimuth, elevation);
  viewer.ColourMode = true;
  SizeView(viewer, true);
  if (!OpenView(viewer.Scene, ViewBottomMargin, azimuth, elevation, 0, 0, viewer.ViewSize, false)) {
    return false;
  }
  DrawKeyHelp(viewer);
  for (int e = 0; e < Model.ElementCount; ++e) DrawShownElement(viewer, e);
  // The fit works on the scene's entries, so it has to follow the drawing.
  if (fitted) FitView(viewer);
  return true;
}

bool ViewModel(ViewerState& viewer) {
  if (!DrawModelView(viewer, ModelViewDirection{})) return false;
  RunViewKeys(viewer);
  ReportGraphicsTroubles();
  return true;
}

bool ViewElement(ViewerState& viewer) {
  viewer.ColourMode = true;
  ConWrite("Major Element number you want to view: ");
  int32_t chosen = Model.CurrentElement;
  ReadIntegerInRange(chosen, 3, ConWhereX(), ConWhereY(), 24, 0, Model.ElementCount - 1);
  Model.CurrentElement = static_cast<int16_t>(chosen);
  int e = Model.CurrentElement;
  const MajorElement& element = Model.Elements[e];

  Vector3 normal = ElementNormal(element);
  // The unit normal becomes an azimuth phi and an angle theta from +z; OpenView gets theta - 90 as
  // elevation. A normal of (0, 0, 1) gives 0 and -90, the same view as the Z key. The fmax keeps
  // rounding in `nz` from putting a negative number under the root.
  Real nz = normal.z;
  float phi = static_cast<float>(std::atan2(static_cast<Real>(normal.y), static_cast<Real>(normal.x)) /
                                 DegreesToRadians);
  float theta =
      static_cast<float>(std::atan2(std::sqrt(std::fmax(0.0L, 1 - nz * nz)), nz) / DegreesToRadians);

  Vector3 sum = element.Nodes[0];
  for (int k = 1; k < element.NodeCount; ++k) {
    sum.x += element.Nodes[k].x;
    sum.y += element.Nodes[k].y;
    sum.z += element.Nodes[k].z;
  }
  viewer.ViewCentre = {sum.x / element.NodeCount, sum.y / element.NodeCount, sum.z / element.NodeCount};
  // The size is estimated from the number of segments on the spans and both chord tables, whose
  // entries count from 1. With 16 segments of 0.3 m it is 4 * 0.3 * 4 = 4.8.
  int32_t count = 0;
  for (int k = 0; k <= LastSpanIndex(element.NodeCount); ++k) count += element.Subdivisions[k];
  for (const ChordTable* table : {&Model.ChordsA[e], &Model.ChordsB[e]})
    for (int j = 1; j <= table->ChordCount; ++j) count += table->ChordSegments[j];
  viewer.SizeCount = count;
  viewer.ViewSize = static_cast<float>(4.0L * Model.NominalSegmentLength * std::sqrt(static_cast<Real>(count)));

  if (!OpenView(viewer.Scene, ViewBottomMargin, phi, theta - 90, 0, 0, viewer.ViewSize, false)) return false;
  DrawKeyHelp(viewer);
  ShowOnly(viewer, e);
  DrawShownElement(viewer, e);
  RunViewKeys(viewer);
  ReportGraphicsTroubles();
  return true;
}
