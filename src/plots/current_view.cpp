/*
 * Shows one computation's currents as coloured wires in a 3-D scene and runs the keys that turn,
 * shift and zoom it. FrameOf turns the results into a centred CurrentFrame, DrawSegments puts that
 * into the scene, and DrawCurrentView opens graphics and view around them. ShowCurrents then
 * changes the open scene key by key and paints the legend again after each change. The view
 * distance lives both in the scene and in ShowCurrents' `size`, and the two have to move together.
 */
#include "plots/current_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "compute/results_text.h"
#include "console/key_help.h"
#include "console/screen.h"
#include "terminal/codepage.h"
#include "terminal/console.h"
#include "graphics/graphics.h"
#include "plots/picture_drawing.h"
#include "plots/picture_start.h"
#include "viewer/graphics_start.h"
#include "viewer/projection.h"
#include "viewer/view_state.h"
#include "viewer/views.h"

namespace {

constexpr long double Radian = 3.14159265358979323846L / 180.0L;
constexpr long double DistanceOverExtent = 7;  // the model fills about two thirds of the height
constexpr long double FeedMarkShare = 0.03L;   // the feed cross, as a share of the extent

struct Point {
  long double X, Y, Z;
};

// What the view draws: the segments' ends about the model's centre.
struct CurrentFrame {
  // Starts, Ends and Colours run in parallel: one index is one segment, in the order of the
  // results.
  std::vector<Point> Starts, Ends;
  std::vector<int> Colours;
  std::vector<Point> Feeds;
  long double Extent = 1;  // the largest distance of an end from the centre
  double Largest = 0;      // amperes
};

CurrentFrame FrameOf(const NecResults& results, const Computation& c) {
  CurrentFrame frame;
  // Segments without a current keep 0 and so get the weakest colour. This pass has to finish
  // before any colour is chosen, because the colours depend on the largest magnitude.
  std::vector<double> magnitude(results.Segments.size(), 0);
  for (const SegmentCurrent& current : c.Currents) {
    // Segment numbers count from 1, the vector from 0.
    if (current.Segment >= 1 && static_cast<size_t>(current.Segment) <= magnitude.size()) {
      magnitude[current.Segment - 1] = current.Magnitude;
    }
    frame.Largest = std::max(frame.Largest, current.Magnitude);
  }
  // The box starts inside out, so that the first end sets both corners.
  Point low{1e30L, 1e30L, 1e30L}, high{-1e30L, -1e30L, -1e30L};
  for (const SegmentGeometry& s : results.Segments) {
    // The results give a segment by its centre, length and two angles: Alpha is the rise from the
    // XY plane, Beta the direction within it. Half the length along that direction leads to either
    // end; Alpha 90 and Length 2 give d = (0, 0, 1), so the ends lie 1 below and 1 above the
    // centre.
    long double a = s.Alpha * Radian, b = s.Beta * Radian, h = s.Length / 2.0L;
    Point d{std::cos(a) * std::cos(b) * h, std::cos(a) * std::sin(b) * h, std::sin(a) * h};
    frame.Starts.push_back({s.X - d.X, s.Y - d.Y, s.Z - d.Z});
    frame.Ends.push_back({s.X + d.X, s.Y + d.Y, s.Z + d.Z});
    for (const Point& p : {frame.Starts.back(), frame.Ends.back()}) {
      low = {std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
      high = {std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
    }
    size_t i = frame.Starts.size() - 1;
    frame.Colours.push_back(CurrentColour(magnitude[i], frame.Largest));
  }
  for (const SourceParameters& source : c.Sources) {
    if (source.Segment < 1 || static_cast<size_t>(source.Segment) > results.Segments.size()) continue;
    const SegmentGeometry& s = results.Segments[source.Segment - 1];
    frame.Feeds.push_back({s.X, s.Y, s.Z});
  }
  // Without segments the box is still inside out and has no centre.
  if (frame.Starts.empty()) return frame;
  // The middle of the bounding box, not the mean of the points, so that many short segments in one
  // place do not pull the model aside. A wire from Z 0 to Z 10 gets the centre 5 and the extent 5.
  Point centre{(low.X + high.X) / 2, (low.Y + high.Y) / 2, (low.Z + high.Z) / 2};
  long double extent = 0;
  for (auto* list : {&frame.Starts, &frame.Ends, &frame.Feeds}) {
    for (Point& p : *list) {
      p = {p.X - centre.X, p.Y - centre.Y, p.Z - centre.Z};
      extent = std::max(extent, std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z));
    }
  }
  // A model shrunk to one point would give a view distance of 0, hence the 1.
  frame.Extent = extent > 0 ? extent : 1;
  return frame;
}

// Goes through the segments once per colour, weakest first, so the strongest currents are drawn
// last and the feeds after them.
void DrawSegments(ViewScene& scene, const CurrentFrame& frame) {
  // One colour entry per level keeps the display list short.
  for (int colour : CurrentScaleColours) {
    bool set = false;
    for (size_t i = 0; i < frame.Starts.size(); ++i) {
      if (frame.Colours[i] != colour) continue;
      // The colour entry is added only once a segment of this level turns up; unused levels add
      // nothing.
      if (!set) SetColour3D(scene, static_cast<uint16_t>(colour));
      set = true;
      MoveTo3D(scene, frame.Starts[i].X, frame.Starts[i].Y, frame.Starts[i].Z);
      LineTo3D(scene, frame.Ends[i].X, frame.Ends[i].Y, frame.Ends[i].Z);
    }
  }
  if (frame.Feeds.empty()) return;
  SetColour3D(scene, FeedMarkColour);
  const long double r = FeedMarkShare * frame.Extent;
  for (const Point& p : frame.Feeds) {
    for (int axis = 0; axis < 3; ++axis) {
      Point a = p, b = p;
      (axis == 0 ? a.X : axis == 1 ? a.Y : a.Z) -= r;
      (axis == 0 ? b.X : axis == 1 ? b.Y : b.Z) += r;
      MoveTo3D(scene, a.X, a.Y, a.Z);
      LineTo3D(scene, b.X, b.Y, b.Z);
    }
  }
}

// The scale as one row of bars from 0 to 1 at the top right, the feed mark,
// the largest current and the frequency on two rows under it (few rows, so
// that a small terminal still has room for the keys).
void DrawLegend(const CurrentFrame& frame, const Computation& c) {
  // Sets viewport, font and justification itself, since it is called after view changes that may
  // have left others in force.
  GraphViewport(0, 0, GraphMaxX(), GraphMaxY() - ViewBottomMargin);
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  const int x = CurrentLegendLeft, bars = x + 80;
  const int top = CurrentLegendTop;
  GraphColour(White);
  GraphText(x, top, "|I|/max 0");
  for (size_t level = 0; level < CurrentScaleColours.size(); ++level) {
    GraphColour(CurrentScaleColours[level]);
    // Bars are 11 pixels wide with a gap of 1, as both edges of the box are drawn. They start at
    // 520, so the eighth covers 604 to 614 and the closing "1" stands at 618.
    const int left = bars + static_cast<int>(level) * CurrentLegendBarWidth;
    FilledBox(left, top, left + CurrentLegendBarWidth - 2, top + 7);
  }
  GraphColour(White);
  GraphText(bars + static_cast<int>(CurrentScaleColours.size()) * CurrentLegendBarWidth + 2, top, "1");
  GraphColour(FeedMarkColour);
  GraphText(x, top + 14, "+ feed");
  GraphColour(LightGrey);
  GraphText(x + 64, top + 14, Printed("max %.3E A", frame.Largest));
  GraphText(x, top + 26, FormatFrequency(c.FrequencyMHz));
}

void DrawKeys() {
  // The strip is the bottom ViewBottomMargin rows, just below the area the model uses. The text
  // positions count from its top left corner, and the last call gives the drawing area back to the
  // model.
  GraphViewport(0, GraphMaxY() - (ViewBottomMargin - 1), GraphMaxX(), GraphMaxY());
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  GraphColour(White);
  GraphText(0, 3, "MENU:");
  GraphColour(LightCyan);
  GraphText(56, 2,
            "<" + CP(27) + "/" + CP(26) + "/" + CP(24) + "/" + CP(25) +
                "> / <L/R/U/D> rotates/shifts object left/right/up/down");
  GraphText(56, 14, "<+/-> zoom in/out; <Esc> Finish; <X/Y/Z/x/y/z> Views along axes");
  GraphText(56, 26, "<P>erspective; <F>it; <F1> help; colours: current magnitude, feed white");
  GraphViewport(0, 0, GraphMaxX(), GraphMaxY() - ViewBottomMargin);
}


}  // namespace

int CurrentColour(double magnitude, double largest) {
  const int levels = static_cast<int>(CurrentScaleColours.size());
  // Written as negations so that NaN also ends here, along with zero and an all-zero computation.
  if (!(largest > 0) || !(magnitude > 0)) return CurrentScaleColours[0];
  // With eight levels, half the largest gives level 4 (colour 2). The largest itself gives 8, one
  // past the end, which the clamp brings back to 7 (light red).
  int level = static_cast<int>(std::floor(magnitude / largest * levels));
  return CurrentScaleColours[std::clamp(level, 0, levels - 1)];
}

// `computation` must be a valid index; ShowCurrents checks it first. After true the scene is open
// and the caller has to close it with CloseView.
bool DrawCurrentView(ViewScene& scene, const NecResults& results, size_t computation,
                     long double azimuth, long double elevation, PictureOutcome& failed) {
  const Computation& c = results.Computations[computation];
  CurrentFrame frame = FrameOf(results, c);
  if (!OpenPicture(failed)) return false;
  // Must follow OpenPicture, which sets square pixels.
  GraphSetPixelAspect(ScreenAspect);  // the views' proportions
  OpenView(scene, ViewBottomMargin, azimuth, elevation, 0, 0, DistanceOverExtent * frame.Extent, true);
  DrawKeys();
  DrawSegments(scene, frame);
  // It opens fitted: the whole model fills the picture.
  long double distance = 0;
  // The fitted distance is not needed here; ShowCurrents reads it from the scene's projection.
  FitEntries(scene, 0, LastEntry(scene), distance);
  DrawLegend(frame, c);
  return true;
}

PictureOutcome ShowCurrents(const NecResults& results, size_t computation, const std::string& deckName) {
  (void)deckName;
  PictureOutcome outcome;
  // Leaves before graphics are opened, so there is nothing to close.
  if (computation >= results.Computations.size()) return outcome;
  const Computation& c = results.Computations[computation];
  auto scene = std::make_unique<ViewScene>();  // the state of this one view
  const ModelViewDirection start;
  if (!DrawCurrentView(*scene, results, computation, start.Azimuth, start.Elevation, outcome)) return outcome;
  // Built again from the same input, for the legend and for the axis views, which draw the
  // segments anew.
  const CurrentFrame frame = FrameOf(results, c);
  long double size = scene->Projection.ViewDistance;
  static constexpr KeyHelpLine keys[] = {
      {"Left, Right, Up, Down", "turn the model 5 degrees"},
      {"L, R, U, D", "shift the model left, right, up, down"},
      {"+, -", "zoom in, out"},
      {"F, Home", "fit: the whole model fills the picture, seen from where it is now"},
      {"X, Y, Z, x, y, z", "look along an axis, from its + side (capitals) or its - side"},
      {"P", "perspective on or off"},
      {"Esc", "back to the results"},
  };
  KeyHelpScope help("The currents view", keys);
  for (;;) {
    if (GraphDisplayLost()) break;
    int key = GraphReadKey();
    // Letters are folded to capitals except x, y and z, whose case chooses the side to look from.
    if (key != 'x' && key != 'y' && key != 'z' && key >= 'a' && key <= 'z') key -= 'a' - 'A';
    // A fortieth of the distance, so a shift looks about equally large at every zoom: 1.75 at a
    // distance of 70.
    const long double step = size / 40.0L;
    bool drawn = true;
    switch (key) {
      // An extended key arrives as 0 and then its code. The code is read even if it is of no use,
      // or the next pass would take it for a key of its own.
      case 0:
        switch (GraphReadKey()) {
          case ExtLeft: TurnAzimuth(*scene, RotationStep); break;
          case ExtRight: TurnAzimuth(*scene, -RotationStep); break;
          case ExtUp: TurnElevation(*scene, RotationStep); break;
          case ExtDown: TurnElevation(*scene, -RotationStep); break;
          case ExtHome: FitEntries(*scene, 0, LastEntry(*scene), size); break;
          default: drawn = false; break;
        }
        break;
      case 'R': ShiftAcross(*scene, step); break;
      case 'L': ShiftAcross(*scene, -step); break;
      case 'U': ShiftUp(*scene, step); break;
      case 'D': ShiftUp(*scene, -step); break;
      // The two zoom steps cancel out, as 0.8 times 1.25 is 1: from 70 to 56 and back to 70. The
      // scene gets the difference, `size` the new distance.
      case '+': ChangeDistance(*scene, -0.2L * size); size *= 0.8L; break;
      case '-': ChangeDistance(*scene, 0.25L * size); size *= 1.25L; break;
      case 'P': TogglePerspective(*scene); break;
      case 'F': FitEntries(*scene, 0, LastEntry(*scene), size); break;
      case 'X': case 'Y': case 'Z': case 'x': case 'y': case 'z': {
        long double azimuth = 0, elevation = 0;
        AxisViewAngles(static_cast<char>(key), azimuth, elevation);
        // An axis view starts over: the view is closed and opened at the new angles, the segments
        // are entered again and fitted, so earlier shifts and zooms are gone.
        CloseView(*scene, true);
        size = DistanceOverExtent * frame.Extent;
        OpenView(*scene, ViewBottomMargin, azimuth, elevation, 0, 0, size, true);
        DrawSegments(*scene, frame);
        FitEntries(*scene, 0, LastEntry(*scene), size);
        break;
      }
      // Does the same closing steps as the end of the function, because a break here would leave
      // only the switch.
      case KeyEsc: CloseView(*scene, false); ReportGraphicsTroubles(); return outcome;
      default: drawn = false; break;
    }
    // Keys without a meaning change nothing, so the legend is not painted again for them.
    if (drawn) DrawLegend(frame, c);
  }
  CloseView(*scene, false);
  ReportGraphicsTroubles();
  return outcome;
}
