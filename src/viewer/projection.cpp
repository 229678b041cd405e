#include "viewer/projection.h"

#include <cmath>

#include "console/screen.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "segmentation/geometry.h"
#include "viewer/graphics_start.h"

DisplayList Display;
ViewProjection Projection;

namespace {

// Beyond this many pixels a point is as good as at infinity; keeping it
// there leaves room for the clipping arithmetic.
constexpr Real FarestPixel = 0x1.0p60L;

// The graphics cursor has no place after a point that cannot be projected
// (divisor zero); the next line then only moves.
bool cursorLost = false;

void DrawEntry(int i) {
  uint8_t kind = Display.Kind[i];
  if (kind == EntryColour) {
    GraphColour(static_cast<int>(std::lround(Display.Depth[i])));
    return;
  }
  if (kind == EntryColourShownWhite) {
    GraphColour(White);
    return;
  }
  const ViewProjection& p = Projection;
  Real divisor = p.Perspective ? p.ViewDistance - Display.Depth[i] : p.ViewDistance;
  Real x = p.CentreX + std::round(p.ScaleAcross * Display.Across[i] / divisor);
  Real y = p.CentreY + std::round(p.ScaleUp * Display.Up[i] / divisor);
  if (!std::isfinite(x) || !std::isfinite(y)) {
    cursorLost = true;
    return;
  }
  int64_t sx = std::llround(std::fmax(-FarestPixel, std::fmin(FarestPixel, x)));
  int64_t sy = std::llround(std::fmax(-FarestPixel, std::fmin(FarestPixel, y)));
  if (kind == EntryMove || cursorLost) {
    GraphMoveTo(sx, sy);
    cursorLost = false;
  } else {
    GraphLineTo(sx, sy);
  }
}

bool Append(EntryKind kind, Real depth, Real across, Real up) {
  if (Display.LastEntry + 1 >= Display.ListCapacity) return false;
  int i = ++Display.LastEntry;
  Display.Kind[i] = kind;
  Display.Depth[i] = static_cast<float>(depth);
  Display.Across[i] = static_cast<float>(across);
  Display.Up[i] = static_cast<float>(up);
  return true;
}

void AppendPoint(EntryKind kind, Real x, Real y, Real z) {
  const ViewProjection& p = Projection;
  Real view[3];
  for (int row = 0; row < 3; ++row)
    view[row] = p.ViewMatrix[row][0] * x + p.ViewMatrix[row][1] * y + p.ViewMatrix[row][2] * z +
                p.ViewShift[row];
  if (Append(kind, view[0], view[1], view[2])) DrawEntry(Display.LastEntry);
}

float* AxisArray(int axis) { return axis == 1 ? Display.Across : Display.Up; }

// Rotation in the plane of view axes 0 and k.
void Rotate(int k, Real angle) {
  Real c = std::cos(angle), s = std::sin(angle);
  ViewProjection& p = Projection;
  for (int column = 0; column < 3; ++column) {
    Real depth = p.ViewMatrix[0][column], other = p.ViewMatrix[k][column];
    p.ViewMatrix[0][column] = c * depth + s * other;
    p.ViewMatrix[k][column] = c * other - s * depth;
  }
  Real depth = p.ViewShift[0], other = p.ViewShift[k];
  p.ViewShift[0] = c * depth + s * other;
  p.ViewShift[k] = c * other - s * depth;
  float* axis = AxisArray(k);
  for (int i = 0; i <= Display.LastEntry; ++i) {
    if (Display.Kind[i] > EntryLine) continue;
    Real d = Display.Depth[i], a = axis[i];
    Display.Depth[i] = static_cast<float>(c * d + s * a);
    axis[i] = static_cast<float>(c * a - s * d);
  }
}

void Shift(int k, Real amount) {
  Projection.ViewShift[k] += amount;
  float* axis = AxisArray(k);
  for (int i = 0; i <= Display.LastEntry; ++i)
    if (Display.Kind[i] <= EntryLine) axis[i] = static_cast<float>(axis[i] + amount);
  RedrawView();
}

void ClearDrawingArea() {
  GraphEmptyFill();
  GraphColour(White);
  GraphOutlinedBar(0, 0, GraphMaxX(), Projection.ViewBottom);
}

}  // namespace

bool OpenView(int bottomMargin, Real azimuth, Real elevation, Real shiftAcross, Real shiftUp,
              Real distance, bool graphicsOpen) {
  ViewProjection& p = Projection;
  p.SavedColours = ConColours();
  if (!graphicsOpen && !OpenGraphics()) {
    ReportGraphicsFailure();
    return false;
  }
  Display.ListCapacity = DisplayListEntries;
  p.ViewBottom = GraphMaxY() - bottomMargin;
  GraphViewport(0, 0, GraphMaxX(), p.ViewBottom);
  Display.LastEntry = -1;
  cursorLost = false;
  p.ScaleAcross = 2.0L * (GraphMaxX() + 1);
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
  TurnAzimuth(azimuth);
  TurnElevation(elevation);
  return true;
}

void CloseView(bool keepGraphics) {
  Display.LastEntry = -1;
  if (keepGraphics) {
    ClearDrawingArea();
    return;
  }
  GraphClose();
  ConTextMode();
  ConSetColours(Projection.SavedColours);
}

void MoveTo3D(Real x, Real y, Real z) { AppendPoint(EntryMove, x, y, z); }
void LineTo3D(Real x, Real y, Real z) { AppendPoint(EntryLine, x, y, z); }

void SetColour3D(uint16_t colour) {
  if (Append(EntryColour, colour, 0, 0)) GraphColour(colour);
}

int16_t LastEntry() { return Display.LastEntry; }

void TurnAzimuth(Real degrees) {
  Rotate(1, degrees * DegreesToRadians);
  RedrawView();
}

void TurnElevation(Real degrees) {
  Rotate(2, -degrees * DegreesToRadians);
  RedrawView();
}

void ShiftAcross(Real amount) { Shift(1, amount); }
void ShiftUp(Real amount) { Shift(2, amount); }

void ChangeDistance(Real amount) {
  Projection.ViewDistance += amount;
  RedrawView();
}

void TogglePerspective() {
  Projection.Perspective = !Projection.Perspective;
  RedrawView();
}

void ToggleColours(int first, int last) {
  GraphColour(White);
  if (first < 0) first = 0;
  if (last > Display.LastEntry) last = Display.LastEntry;
  for (int i = first; i <= last; ++i) {
    if (Display.Kind[i] == EntryColour) {
      Display.Kind[i] = EntryColourShownWhite;
    } else if (Display.Kind[i] == EntryColourShownWhite) {
      Display.Kind[i] = EntryColour;
    }
    DrawEntry(i);
  }
}

void RedrawView() {
  ClearDrawingArea();
  cursorLost = false;
  for (int i = 0; i <= Display.LastEntry; ++i) DrawEntry(i);
}
