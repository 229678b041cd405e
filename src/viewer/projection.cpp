#include "viewer/projection.h"

#include <algorithm>
#include <cmath>

#include "console/screen.h"
#include "terminal/console.h"
#include "graphics/graphics.h"
#include "segmentation/geometry.h"
#include "viewer/graphics_start.h"

namespace {

// Beyond this many pixels a point is as good as at infinity; keeping it
// there leaves room for the clipping arithmetic.
constexpr Real FarestPixel = 0x1.0p60L;

// Rounds half away from zero; false for a point that cannot be placed
// (zero divisor). Points farther than FarestPixel are held there.
inline bool ToPixel(Real value, int64_t& pixel) {
  if (std::isnan(value) || std::isinf(value)) return false;
  value = value > FarestPixel ? FarestPixel : value < -FarestPixel ? -FarestPixel : value;
  // The cast drops the fraction, so half is added away from zero first: 2.5 becomes 3 and -2.5
  // becomes -3.
  pixel = static_cast<int64_t>(value >= 0 ? value + 0.5L : value - 0.5L);
  return true;
}

void DrawEntry(ViewScene& scene, int i) {
  uint8_t kind = scene.Display.Kind[i];
  if (kind == EntryColour) {
    // A colour entry keeps its colour number in the Depth field.
    GraphColour(static_cast<int>(std::lround(scene.Display.Depth[i])));
    return;
  }
  if (kind == EntryColourShownWhite) {
    GraphColour(White);
    return;
  }
  const ViewProjection& p = scene.Projection;
  // The eye sits at depth ViewDistance, so nearer points get a smaller divisor and a larger
  // picture. With distance 4, a point at depth 2 is drawn twice as far from the centre as one at
  // depth 0.
  Real divisor = p.Perspective ? p.ViewDistance - scene.Display.Depth[i] : p.ViewDistance;
  Real scale = 1 / divisor;
  Real across = p.ScaleAcross * scene.Display.Across[i] * scale;
  Real up = p.ScaleUp * scene.Display.Up[i] * scale;
  int64_t sx, sy;
  if (!ToPixel(across, sx) || !ToPixel(up, sy)) {
    // The graphics cursor still stands at an older point, so a line from there would be false. The
    // next point that can be placed becomes a move instead.
    scene.CursorLost = true;
    return;
  }
  sx += p.CentreX;
  sy += p.CentreY;
  if (kind == EntryMove || scene.CursorLost) {
    GraphMoveTo(sx, sy);
    scene.CursorLost = false;
  } else {
    GraphLineTo(sx, sy);
  }
}

bool Append(ViewScene& scene, EntryKind kind, Real depth, Real across, Real up) {
  // LastEntry is an index, -1 for an empty list. When the list is full the entry is refused, and
  // the callers then draw nothing either, so screen and list agree.
  if (scene.Display.LastEntry + 1 >= scene.Display.ListCapacity) return false;
  int i = ++scene.Display.LastEntry;
  scene.Display.Kind[i] = kind;
  scene.Display.Depth[i] = static_cast<float>(depth);
  scene.Display.Across[i] = static_cast<float>(across);
  scene.Display.Up[i] = static_cast<float>(up);
  return true;
}

void AppendPoint(ViewScene& scene, EntryKind kind, Real x, Real y, Real z) {
  const ViewProjection& p = scene.Projection;
  Real view[3];
  for (int row = 0; row < 3; ++row)
    view[row] = p.ViewMatrix[row][0] * x + p.ViewMatrix[row][1] * y + p.ViewMatrix[row][2] * z +
                p.ViewShift[row];
  // Drawing from the stored entry, not from view[], uses the same rounded floats as a later
  // redraw.
  if (Append(scene, kind, view[0], view[1], view[2])) DrawEntry(scene, scene.Display.LastEntry);
}

float* AxisArray(ViewScene& scene, int axis) { return axis == 1 ? scene.Display.Across : scene.Display.Up; }

// Rotation in the plane of view axes 0 and k.
void Rotate(ViewScene& scene, int k, Real angle) {
  Real c = std::cos(angle), s = std::sin(angle);
  ViewProjection& p = scene.Projection;
  for (int column = 0; column < 3; ++column) {
    Real depth = p.ViewMatrix[0][column], other = p.ViewMatrix[k][column];
    p.ViewMatrix[0][column] = c * depth + s * other;
    p.ViewMatrix[k][column] = c * other - s * depth;
  }
  Real depth = p.ViewShift[0], other = p.ViewShift[k];
  p.ViewShift[0] = c * depth + s * other;
  p.ViewShift[k] = c * other - s * depth;
  float* axis = AxisArray(scene, k);
  for (int i = 0; i <= scene.Display.LastEntry; ++i) {
    // Colour entries rank after EntryLine. Rotating them would spoil the colour number held in
    // Depth.
    if (scene.Display.Kind[i] > EntryLine) continue;
    Real d = scene.Display.Depth[i], a = axis[i];
    scene.Display.Depth[i] = static_cast<float>(c * d + s * a);
    axis[i] = static_cast<float>(c * a - s * d);
  }
}

void Shift(ViewScene& scene, int k, Real amount) {
  scene.Projection.ViewShift[k] += amount;
  float* axis = AxisArray(scene, k);
  for (int i = 0; i <= scene.Display.LastEntry; ++i)
    if (scene.Display.Kind[i] <= EntryLine) axis[i] = static_cast<float>(axis[i] + amount);
  RedrawView(scene);
}

void ClearDrawingArea(ViewScene& scene) {
  GraphEmptyFill();
  // White stays the current colour after this, so entries ahead of the first colour entry are
  // redrawn in white.
  GraphColour(White);
  GraphOutlinedBar(0, 0, GraphMaxX(), scene.Projection.ViewBottom);
}

}  // namespace

bool OpenView(ViewScene& scene, int bottomMargin, Real azimuth, Real elevation, Real shiftAcross,
              Real shiftUp, Real distance, bool graphicsOpen) {
  ViewProjection& p = scene.Projection;
  // Taken before graphics opens, for CloseView to restore on the text screen.
  p.SavedColours = ConColours();
  if (!graphicsOpen && !OpenGraphics()) {
    ReportGraphicsFailure();
    return false;
  }
  scene.Display.ListCapacity = DisplayListEntries;
  p.ViewBottom = GraphMaxY() - bottomMargin;
  GraphViewport(0, 0, GraphMaxX(), p.ViewBottom);
  scene.Display.LastEntry = -1;
  scene.CursorLost = false;
  p.ScaleAcross = 2.0L * (GraphMaxX() + 1);
  // Negative because pixel rows count downwards while up grows upwards. ScreenAspect is set by
  // OpenGraphics, so graphics must be open by now. On a 640 by 480 screen the aspect is about
  // 1.101, giving 1280 across and about -1162 up.
  p.ScaleUp = -p.ScaleAcross / ScreenAspect;
  p.CentreX = (GraphMaxX() + 1) / 2;
  p.CentreY = (p.ViewBottom + 1) / 2;
  p.ViewDistance = distance;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) p.ViewMatrix[row][column] = row == column ? 1 : 0;
  p.ViewShift[0] = 0;
  p.ViewShift[1] = shiftAcross;
  p.ViewShift[2] = shiftUp;
  p.Perspective = true;
  // The shifts are set before these turns and so are rotated with the view. The list is still
  // empty; the redraw in each turn just clears the drawing area.
  TurnAzimuth(scene, azimuth);
  TurnElevation(scene, elevation);
  return true;
}

void CloseView(ViewScene& scene, bool keepGraphics) {
  scene.Display.LastEntry = -1;
  // Graphics stays open for the caller, so the text colours are not restored on this path.
  if (keepGraphics) {
    ClearDrawingArea(scene);
    return;
  }
  GraphClose();
  ConTextMode();
  ConSetColours(scene.Projection.SavedColours);
}

void MoveTo3D(ViewScene& scene, Real x, Real y, Real z) { AppendPoint(scene, EntryMove, x, y, z); }
void LineTo3D(ViewScene& scene, Real x, Real y, Real z) { AppendPoint(scene, EntryLine, x, y, z); }

void SetColour3D(ViewScene& scene, uint16_t colour) {
  if (Append(scene, EntryColour, colour, 0, 0)) GraphColour(colour);
}

int16_t LastEntry(const ViewScene& scene) { return scene.Display.LastEntry; }

bool DisplayListFull(const ViewScene& scene) { return scene.Display.LastEntry + 1 >= scene.Display.ListCapacity; }

void TurnAzimuth(ViewScene& scene, Real degrees) {
  Rotate(scene, 1, degrees * DegreesToRadians);
  RedrawView(scene);
}

void TurnElevation(ViewScene& scene, Real degrees) {
  // The sign is opposite to that of azimuth: 90 degrees takes a point from depth 1 to up 1.
  Rotate(scene, 2, -degrees * DegreesToRadians);
  RedrawView(scene);
}

void ShiftAcross(ViewScene& scene, Real amount) { Shift(scene, 1, amount); }
void ShiftUp(ViewScene& scene, Real amount) { Shift(scene, 2, amount); }

void ChangeDistance(ViewScene& scene, Real amount) {
  scene.Projection.ViewDistance += amount;
  RedrawView(scene);
}

void TogglePerspective(ViewScene& scene) {
  scene.Projection.Perspective = !scene.Projection.Perspective;
  RedrawView(scene);
}

// Swaps the two colour kinds within the range and draws just those entries over the existing
// picture; a second call with the same range restores the kinds. The range is clamped to the list.
// If it begins with a line, that line starts wherever the graphics cursor stands.
void ToggleColours(ViewScene& scene, int first, int last) {
  GraphColour(White);
  if (first < 0) first = 0;
  if (last > scene.Display.LastEntry) last = scene.Display.LastEntry;
  for (int i = first; i <= last; ++i) {
    if (scene.Display.Kind[i] == EntryColour) {
      scene.Display.Kind[i] = EntryColourShownWhite;
    } else if (scene.Display.Kind[i] == EntryColourShownWhite) {
      scene.Display.Kind[i] = EntryColour;
    }
    DrawEntry(scene, i);
  }
}

// The redraw places each point in double: where the double pixel lies
// clearly inside a pixel (farther from a rounding half than its error
// bound), it is the pixel DrawEntry's extended arithmetic gives; points
// near a half, far out or unplaceable go through DrawEntry itself. The
// double result differs from the extended one by a few units of 2^-53 of
// its size, plus the rounding of the divisor, which grows as the eye
// distance and the depth cancel: 2^-50 (4 + (|distance| + |depth|) /
// |divisor|) of it covers both many times over.
namespace {

// The nearest whole number (ties to even) of a double below 2^51 in size.
inline double Nearest(double value) {
  // Adding 1.5 times 2^52 moves the sum to where doubles are whole numbers, so the addition itself
  // rounds: 2.5 gives 2 and 3.5 gives 4. It needs the default rounding mode, and the compiler must
  // not simplify the two operations away.
  constexpr double Shift = 0x1.8p52;
  return (value + Shift) - Shift;
}

}  // namespace

void RedrawView(ViewScene& scene) {
  ClearDrawingArea(scene);
  scene.CursorLost = false;
  const ViewProjection& p = scene.Projection;
  const DisplayList& list = scene.Display;
  const double scaleAcross = static_cast<double>(p.ScaleAcross), scaleUp = static_cast<double>(p.ScaleUp);
  const double distance = static_cast<double>(p.ViewDistance);
  const bool perspective = p.Perspective;
  constexpr double Bits = 0x1p-50, Farthest = 0x1p40;
  for (int i = 0; i <= list.LastEntry; ++i) {
    const uint8_t kind = list.Kind[i];
    if (kind > EntryLine) {
      DrawEntry(scene, i);
      continue;
    }
    const double depth = list.Depth[i];
    const double divisor = perspective ? distance - depth : distance;
    const double scale = 1 / divisor;
    const double across = scaleAcross * list.Across[i] * scale;
    const double up = scaleUp * list.Up[i] * scale;
    // With distance 100, depth 0 gives a factor of 5, but depth 99 leaves a divisor of 1 and gives
    // 203.
    const double relative = Bits * (4 + (std::fabs(distance) + std::fabs(depth)) * std::fabs(scale));
    const double sx = Nearest(across), sy = Nearest(up);
    // An across of 10.3 lies 0.2 from the half and is settled here; 10.5 is not, and DrawEntry
    // makes it 11 where Nearest gives 10. A zero divisor yields infinity or NaN, which fails the
    // size tests and also goes to DrawEntry. Farthest stays well below the 2^51 limit of Nearest.
    const bool clear = std::fabs(across) < Farthest && std::fabs(up) < Farthest &&
                       0.5 - std::fabs(across - sx) > relative * std::fabs(across) &&
                       0.5 - std::fabs(up - sy) > relative * std::fabs(up);
    if (!clear) {
      DrawEntry(scene, i);
      continue;
    }
    const int64_t x = static_cast<int64_t>(sx) + p.CentreX, y = static_cast<int64_t>(sy) + p.CentreY;
    // The same cursor rule as in DrawEntry. Both paths share CursorLost within one redraw, so they
    // must treat it alike.
    if (kind == EntryMove || scene.CursorLost) {
      GraphMoveTo(x, y);
      scene.CursorLost = false;
    } else {
      GraphLineTo(x, y);
    }
  }
}

bool FitEntries(ViewScene& scene, int first, int last, Real& distance) {
  DisplayList& d = scene.Display;
  ViewProjection& p = scene.Projection;
  first = first < 0 ? 0 : first;
  last = last > d.LastEntry ? d.LastEntry : last;
  Real lowAcross = 0, highAcross = 0, lowUp = 0, highUp = 0;
  bool any = false;
  for (int i = first; i <= last; ++i) {
    if (d.Kind[i] > EntryLine) continue;
    Real a = d.Across[i], u = d.Up[i];
    lowAcross = any ? std::min(lowAcross, a) : a;
    highAcross = any ? std::max(highAcross, a) : a;
    lowUp = any ? std::min(lowUp, u) : u;
    highUp = any ? std::max(highUp, u) : u;
    any = true;
  }
  if (!any) return false;
  // The middle of the points goes onto the view axis.
  const Real shiftAcross = -(lowAcross + highAcross) / 2, shiftUp = -(lowUp + highUp) / 2;
  // Room from the centre to the area's edges, less a margin of a few pixels.
  constexpr Real Margin = 6;
  const Real roomAcross = p.CentreX - Margin, roomUp = std::min<Real>(p.CentreY, p.ViewBottom - p.CentreY) - Margin;
  // Each point asks for an eye at least this far: |scale x| / divisor <= room,
  // the divisor being the distance, less the point's depth in perspective.
  Real needed = 0;
  for (int i = first; i <= last; ++i) {
    if (d.Kind[i] > EntryLine) continue;
    const Real depth = p.Perspective ? Real(d.Depth[i]) : 0;
    const Real across = std::fabs(p.ScaleAcross * (d.Across[i] + shiftAcross)) / roomAcross;
    const Real up = std::fabs(p.ScaleUp * (d.Up[i] + shiftUp)) / roomUp;
    needed = std::max(needed, depth + std::max(across, up));
  }
  // A point alone (or a picture without extent) keeps a distance of its own.
  if (!(needed > 0)) needed = p.ViewDistance > 0 ? p.ViewDistance : 1;
  // Every point stays in front of the eye.
  for (int i = first; i <= last && p.Perspective; ++i)
    if (d.Kind[i] <= EntryLine && needed <= d.Depth[i]) needed = d.Depth[i] * (1 + 1e-6L) + 1e-6L;
  for (int i = 0; i <= d.LastEntry; ++i) {
    if (d.Kind[i] > EntryLine) continue;
    d.Across[i] = static_cast<float>(d.Across[i] + shiftAcross);
    d.Up[i] = static_cast<float>(d.Up[i] + shiftUp);
  }
  p.ViewShift[1] += shiftAcross;
  p.ViewShift[2] += shiftUp;
  p.ViewDistance = needed;
  distance = needed;
  RedrawView(scene);
  return true;
}
