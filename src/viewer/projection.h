// The drawing engine of the viewer: 3-D moves, lines and colours in model
// coordinates are turned into view coordinates at once, drawn, and kept in
// the display list so that turns, shifts and zoom only replay the list.
#pragma once

#include <cstdint>

#include "terminal/text_screen.h"

using Real = long double;

constexpr int DisplayListEntries = 16382;

enum EntryKind : uint8_t {
  EntryMove = 0,
  EntryLine = 1,
  EntryColour = 2,
  EntryColourShownWhite = 3,
};

// View axes: 0 Depth (towards the eye), 1 Across (right), 2 Up.
struct DisplayList {
  uint8_t Kind[16384];
  float Depth[DisplayListEntries];
  float Across[DisplayListEntries];
  float Up[DisplayListEntries];
  int ListCapacity = DisplayListEntries;
  int16_t LastEntry = -1;
};

struct ViewProjection {
  Real ViewMatrix[3][3];
  Real ViewShift[3];
  Real ViewDistance;
  bool Perspective;
  Real ScaleAcross, ScaleUp;
  int ViewBottom, CentreX, CentreY;
  TextColours SavedColours;
};

// The drawing engine's state for one open view: its display list and its
// projection. A value its view owns (about 200 KB, allocated once per view).
struct ViewScene {
  DisplayList Display;
  ViewProjection Projection;
  // The graphics cursor has no place after a point that cannot be projected
  // (divisor zero); the next line then only moves.
  bool CursorLost = false;
};

// False when graphics had to be opened and could not be (the failure is
// then shown on the text screen).
bool OpenView(ViewScene& scene, int bottomMargin, Real azimuth, Real elevation, Real shiftAcross,
              Real shiftUp, Real distance, bool graphicsOpen);
void CloseView(ViewScene& scene, bool keepGraphics);

void MoveTo3D(ViewScene& scene, Real x, Real y, Real z);
void LineTo3D(ViewScene& scene, Real x, Real y, Real z);
void SetColour3D(ViewScene& scene, uint16_t colour);
int16_t LastEntry(const ViewScene& scene);
// Once the list is full every further move, line and colour is dropped
// without a trace: drawing can stop there.
bool DisplayListFull(const ViewScene& scene);

void TurnAzimuth(ViewScene& scene, Real degrees);
void TurnElevation(ViewScene& scene, Real degrees);
void ShiftAcross(ViewScene& scene, Real amount);
void ShiftUp(ViewScene& scene, Real amount);
void ChangeDistance(ViewScene& scene, Real amount);
void TogglePerspective(ViewScene& scene);
// Switches the colour entries First..Last between their colour and white
// and draws the range over the picture.
void ToggleColours(ViewScene& scene, int first, int last);
void RedrawView(ViewScene& scene);
// Shifts and moves the eye, at the present direction, so that every point
// of the entries First..Last lies inside the drawing area with a small
// margin, and redraws; returns the new view distance (the caller's view size
// follows it). False, with nothing changed, when the range holds no point.
bool FitEntries(ViewScene& scene, int first, int last, Real& distance);
