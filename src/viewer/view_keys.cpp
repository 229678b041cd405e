/*
 * Runs the key loop of an open 3-D view until Esc or a lost display ends it. Each turn reads one
 * key and either passes it straight to the scene or calls a helper that also updates the viewer's
 * state. ViewSize, HighlightedElement, ColourMode and Shown have to stay in step with the picture:
 * colours are toggled, not set, so one toggle too many or too few leaves an element in the wrong
 * colours. A HighlightedElement of -1 means none. The view must be open and drawn before
 * RunViewKeys starts.
 */
#include <string>

#include "console/key_help.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "graphics/graphics.h"
#include "viewer/projection.h"
#include "viewer/view_state.h"
#include "viewer/views.h"

namespace {

constexpr int NumberFieldX = 256, NumberFieldY = 26;

// With GraphMaxY() at 479 this band covers rows 444 to 479 and the drawing viewport rows 0 to 443,
// so the two meet without overlapping. Text positions for the key help count from the top of the
// band.
void KeyHelpViewport() {
  GraphViewport(0, GraphMaxY() - (ViewBottomMargin - 1), GraphMaxX(), GraphMaxY());
}
void DrawingViewport() { GraphViewport(0, 0, GraphMaxX(), GraphMaxY() - ViewBottomMargin); }

void EraseField(int x, int y) {
  GraphEmptyFill();
  GraphBar(x, y, x + 24, y + 8);
}

void ToggleElement(ViewerState& viewer, int e) {
  ToggleColours(viewer.Scene, viewer.ElementFirstEntry[e], viewer.ElementLastEntry[e]);
}

// While S waits for a number, the third key line asks for it: the range,
// the framed field, and what Enter and Esc do.
int AskForElementNumber() {
  // The field's place follows from the prompt's length at 8 pixels a character. With 12 elements
  // the prompt has 33 characters, so the field starts at 56 + 8 * 34 = 328.
  const std::string prompt = "Show Major Element no. (0 to " + IntToText(Model.ElementCount - 1) + "):";
  const int fieldX = 56 + 8 * (static_cast<int>(prompt.size()) + 1);
  GraphEmptyFill();
  GraphBar(0, NumberFieldY - 2, GraphMaxX(), NumberFieldY + 9);
  GraphColour(White);
  GraphText(56, NumberFieldY, prompt);
  GraphColour(Yellow);
  GraphTextBox(fieldX - 2, NumberFieldY - 2, fieldX + 26, NumberFieldY + 9);
  GraphColour(White);
  GraphText(fieldX + 40, NumberFieldY, "<Enter> shows; <Esc> keeps");
  GraphColour(LightCyan);
  return fieldX;
}

void ShowElement(ViewerState& viewer) {
  KeyHelpViewport();
  const int fieldX = AskForElementNumber();
  int16_t value = 0;
  int key = KeyEsc;
  ReadShowNumber(value, fieldX, NumberFieldY, 0, Model.ElementCount - 1, key);
  GraphEmptyFill();
  GraphBar(0, NumberFieldY - 2, GraphMaxX(), NumberFieldY + 9);
  DrawKeyHelp(viewer);
  // The number shown stays in the key line until the next S.
  KeyHelpViewport();
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  GraphColour(LightCyan);
  // After Esc the value falls back to the old highlight, so its number is written again and the
  // equality test below returns with the picture unchanged. That test also stops -1 from being
  // used as an index.
  if (key == KeyEsc) value = viewer.HighlightedElement;
  if (value >= 0) GraphText(NumberFieldX, NumberFieldY, IntToText(value));
  DrawingViewport();
  if (value == viewer.HighlightedElement) return;
  // The old highlight comes off first, because its colours are restored by a second toggle.
  if (viewer.HighlightedElement >= 0) ToggleElement(viewer, viewer.HighlightedElement);
  if (!viewer.Shown[value]) {
    DrawShownElement(viewer, value);
    // A newly drawn element is first brought into line with the others when colours are off; the
    // toggle after this block then sets it apart as the highlight.
    if (!viewer.ColourMode) ToggleElement(viewer, value);
  }
  ToggleElement(viewer, value);
  viewer.HighlightedElement = value;
}

// The distance changes by a share of the old size, so it must come before the new size is stored.
// `factor` has to be 1 + `change`: from size 10, zooming in moves by -2 and stores 8, and zooming
// out from there moves by +2 and stores 10 again.
void Zoom(ViewerState& viewer, long double change, long double factor) {
  ChangeDistance(viewer.Scene, change * viewer.ViewSize);
  viewer.ViewSize = static_cast<float>(factor * viewer.ViewSize);
}

// This table only feeds the help; the keys themselves are handled in RunViewKeys. A change to a
// key there, or to RotationStep, needs the same change here.
constexpr KeyHelpLine ViewKeys[] = {
    {"Left, Right, Up, Down", "turn the model 5 degrees"},
    {"L, R, U, D", "shift the model left, right, up, down"},
    {"+, -", "zoom in, out"},
    {"F, Home", "fit: the whole model (or the highlighted element) fills the picture, seen from where it is now"},
    {"X, Y, Z, x, y, z", "look along an axis, from its + side (capitals) or its - side; zoom and shifts are undone"},
    {"S", "show and highlight a major element: type its number, Enter; Esc keeps the view"},
    {"C", "colours on or off"},
    {"P", "perspective on or off"},
    {"Esc", "back to the menu"},
};

}  // namespace

// Loops until Enter accepts a number from `min` to `max`, or until Esc or Enter on an empty field
// gives up. Giving up sets `key` to KeyEsc and leaves `value` untouched.
void ReadShowNumber(int16_t& value, int x, int y, int min, int max, int& key) {
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  EraseField(x, y);
  std::string typed;
  for (;;) {
    int ch = GraphReadKey();
    if (ch >= '0' && ch <= '9') {
      // The field holds three digits and a fourth pushes out the oldest: 1, 2, 3, 4 leaves 234.
      // This also keeps the text short enough for std::stoi.
      if (typed.size() == 3) typed.erase(0, 1);
      typed += static_cast<char>(ch);
      EraseField(x, y);
      GraphText(x, y, typed);
      continue;
    }
    if (ch == KeyEsc || (ch == KeyEnter && typed.empty())) {
      EraseField(x, y);
      key = KeyEsc;
      return;
    }
    if (ch != KeyEnter) {
      if (ch == 0) GraphReadKey();  // the code of an extended key goes with it
      continue;
    }
    int number = std::stoi(typed);
    if (number < min || number > max) {
      // The rejected digits stay in the field. After a refused 12, typing 0, 0, 5 gives 120, 200
      // and then 005, which reads as 5.
      Beep();
      continue;
    }
    value = static_cast<int16_t>(number);
    key = KeyEnter;
    return;
  }
}

void ToggleColourMode(ViewerState& viewer, int16_t highlighted) {
  // The highlighted element is toggled back first, so that the loop below starts with all shown
  // elements in the same state. The caller then has to clear its highlight, as the C key does.
  if (highlighted >= 0) ToggleElement(viewer, highlighted);
  viewer.ColourMode = !viewer.ColourMode;
  DrawKeyHelp(viewer);
  for (int e = 0; e < Model.ElementCount; ++e)
    if (viewer.Shown[e]) ToggleElement(viewer, e);
}

// The case of `axis` matters: capitals look from the + side. For an unknown character both angles
// keep the values the caller gave them.
bool AxisViewAngles(char axis, long double& azimuth, long double& elevation) {
  struct AxisView {
    char Key;
    long double Azimuth, Elevation;
  };
  static constexpr AxisView views[] = {
      {'X', 0, 0}, {'Y', 90, 0}, {'Z', 0, -90}, {'x', 180, 0}, {'y', -90, 0}, {'z', 0, 90},
  };
  for (const AxisView& view : views) {
    if (view.Key != axis) continue;
    azimuth = view.Azimuth;
    elevation = view.Elevation;
    return true;
  }
  return false;
}

void ViewAlongAxis(ViewerState& viewer, char axis) {
  long double azimuth = 0, elevation = 0;
  AxisViewAngles(axis, azimuth, elevation);
  // The picture is rebuilt from nothing: the size over the shown elements must be known before
  // OpenView takes it, and the elements are drawn again only once the view is open.
  CloseView(viewer.Scene, true);
  SizeView(viewer, false);
  OpenView(viewer.Scene, ViewBottomMargin, azimuth, elevation, 0, 0, viewer.ViewSize, true);
  DrawKeyHelp(viewer);
  for (int e = 0; e < Model.ElementCount; ++e)
    if (viewer.Shown[e]) DrawShownElement(viewer, e);
}

void FitView(ViewerState& viewer) {
  int first = 0, last = LastEntry(viewer.Scene);
  if (viewer.HighlightedElement >= 0) {
    first = viewer.ElementFirstEntry[viewer.HighlightedElement];
    last = viewer.ElementLastEntry[viewer.HighlightedElement];
  }
  Real distance = 0;
  // ViewSize follows only a successful fit; later zooms and shifts are scaled from it.
  if (FitEntries(viewer.Scene, first, last, distance)) viewer.ViewSize = static_cast<float>(distance);
}

void RunViewKeys(ViewerState& viewer) {
  KeyHelpScope help("The 3-D view", ViewKeys);
  viewer.HighlightedElement = -1;
  for (;;) {
    // A window whose display went away ends the view as Esc does.
    if (GraphDisplayLost()) {
      CloseView(viewer.Scene, false);
      return;
    }
    int key = GraphReadKey();
    // Small letters act as capitals, except x, y and z, where the case picks the side to look
    // from.
    if (key != 'x' && key != 'y' && key != 'z' && key >= 'a' && key <= 'z') key -= 'a' - 'A';
    // Worked out afresh for each key, so shifts shrink and grow with the zoom: a size of 20 gives
    // steps of 0.5.
    long double step = viewer.ViewSize / 40.0L;
    switch (key) {
      // An extended key arrives as 0 followed by its code, so a second read is needed even if the
      // code is then ignored.
      case 0:
        switch (GraphReadKey()) {
          case ExtLeft: TurnAzimuth(viewer.Scene, RotationStep); break;
          case ExtRight: TurnAzimuth(viewer.Scene, -RotationStep); break;
          case ExtUp: TurnElevation(viewer.Scene, RotationStep); break;
          case ExtDown: TurnElevation(viewer.Scene, -RotationStep); break;
          case ExtHome: FitView(viewer); break;
          default: break;
        }
        break;
      case 'R': ShiftAcross(viewer.Scene, step); break;
      case 'L': ShiftAcross(viewer.Scene, -step); break;
      case 'U': ShiftUp(viewer.Scene, step); break;
      case 'D': ShiftUp(viewer.Scene, -step); break;
      case '+': Zoom(viewer, -0.2L, 0.8L); break;
      case '-': Zoom(viewer, 0.25L, 1.25L); break;
      case 'P': TogglePerspective(viewer.Scene); break;
      case 'C':
        ToggleColourMode(viewer, viewer.HighlightedElement);
        viewer.HighlightedElement = -1;
        break;
      case 'X':
      case 'Y':
      case 'Z':
      case 'x':
      case 'y':
      case 'z':
        // ViewAlongAxis draws the elements anew, which loses both the colours-off state and the
        // highlight. The mode is therefore reset before it and the highlight toggled on again
        // after it.
        viewer.ColourMode = true;
        ViewAlongAxis(viewer, static_cast<char>(key));
        if (viewer.HighlightedElement >= 0) ToggleElement(viewer, viewer.HighlightedElement);
        break;
      case 'S': ShowElement(viewer); break;
      case 'F': FitView(viewer); break;
      case KeyEsc: CloseView(viewer.Scene, false); return;
      default: break;
    }
  }
}
