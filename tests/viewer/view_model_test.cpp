#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "graphics/graphics.h"
#include "segmentation/segment.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "tests/support/wire_model.h"
#include "viewer/graphics_start.h"
#include "viewer/projection.h"
#include "viewer/view_state.h"
#include "viewer/views.h"

namespace {

constexpr int CentreX = 320, CentreY = 222, DrawingBottom = 443, HelpTop = 444;

enum ScreenDirection { Right, Left, Up, Down, Dot };

class ViewModelTest : public ConsoleTest {
 protected:
  ViewerState viewer;  // the state of the views this test runs
  void SetUp() override {
    ConsoleTest::SetUp();
    Model.NominalSegmentLength = 1;
    Model.SegmentLengthGiven = true;
  }

  // Runs "View model." with `keys` (Esc is added) and returns the picture
  // as it was shown when the last key was read.
  const Framebuffer& View(const std::string& keys) {
    Drive(keys + "{Esc}", [this] { ViewModel(viewer); });
    EXPECT_FALSE(GraphIsOpen());
    return graphics.LastFrame();
  }

  static PixelBox Drawing(const Framebuffer& frame, int colour) {
    return FindColour(frame, colour, 1, 1, GraphicsWidth - 2, DrawingBottom - 1);
  }

  // Which way a wire from its node 0 to node 1 runs on screen: the view
  // centre lies a quarter along it, so the longer part points to node 1.
  static ScreenDirection DirectionOf(const Framebuffer& frame) {
    PixelBox box = Drawing(frame, 14);
    if (box.Width() <= 2 && box.Height() <= 2) return Dot;
    int right = box.Right - CentreX, left = CentreX - box.Left;
    int down = box.Bottom - CentreY, up = CentreY - box.Top;
    int longest = std::max({right, left, up, down});
    if (longest == right) return Right;
    if (longest == left) return Left;
    return longest == up ? Up : Down;
  }

};

TEST_F(ViewModelTest, AWireAlongZSeenWithXIsAVerticalYellowLineThroughTheCentre) {
  AddWire({0, 0, 0}, {0, 0, 1});
  PixelBox wire = Drawing(View("X"), 14);
  EXPECT_EQ(wire.Left, CentreX);
  EXPECT_EQ(wire.Right, CentreX);
  EXPECT_LT(wire.Top, CentreY - 20);
  EXPECT_GT(wire.Bottom, CentreY + 20);
  EXPECT_EQ(wire.Count, wire.Height());
}

TEST_F(ViewModelTest, TheSixAxisViewsTurnTheModelAxesOntoTheScreen) {
  struct Case {
    const char* Key;
    ScreenDirection X, Y, Z;  // where +x, +y and +z point on screen
  };
  const Case cases[] = {
      {"X", Dot, Right, Up},  {"Y", Left, Dot, Up},   {"Z", Down, Right, Dot},
      {"x", Dot, Left, Up},   {"y", Right, Dot, Up},  {"z", Up, Right, Dot},
  };
  const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (const Case& c : cases) {
    const ScreenDirection expected[3] = {c.X, c.Y, c.Z};
    for (int axis = 0; axis < 3; ++axis) {
      ResetModelStore();
      Model.NominalSegmentLength = 1;
      AddWire({0, 0, 0}, axes[axis]);
      AddWire({0, 0, 0}, {0, 0, 0});  // puts the view centre a quarter along
      EXPECT_EQ(DirectionOf(View(c.Key)), expected[axis]) << c.Key << " axis " << axis;
    }
  }
}

// Azimuth 30 then elevation -30: the eye lies towards (0.75, 0.433, 0.5),
// -x and +y go to the right, +z up; perspective is on.
TEST_F(ViewModelTest, TheModelIsFirstSeenFromAbove) {
  AddWire({0, 0, 0}, {0, 0, 1});
  View("");
  const long double expected[3][3] = {
      {0.75L, 0.4330127L, 0.5L}, {-0.5L, 0.8660254L, 0}, {-0.4330127L, -0.25L, 0.8660254L}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_NEAR(static_cast<double>(viewer.Scene.Projection.ViewMatrix[row][column]), static_cast<double>(expected[row][column]), 1e-7) << row << "," << column;
  EXPECT_TRUE(viewer.Scene.Projection.Perspective);
}

// From +x a wire towards the eye is a dot; each arrow key swings its near
// end the arrow's way.
TEST_F(ViewModelTest, TheArrowKeysSwingTheNearSideTheirWay) {
  struct Case {
    const char* Keys;
    ScreenDirection NearEnd;
  };
  const Case cases[] = {{"X", Dot}, {"X{Left}", Left}, {"X{Right}", Right}, {"X{Up}", Up}, {"X{Down}", Down}};
  AddWire({0, 0, 0}, {1, 0, 0});
  AddWire({0, 0, 0}, {0, 0, 0});  // puts the view centre a quarter along
  for (const Case& c : cases) EXPECT_EQ(DirectionOf(View(c.Keys)), c.NearEnd) << c.Keys;
}

TEST_F(ViewModelTest, TheKeyHelpIsLightCyanInColourModeAndWhiteWithout) {
  AddWire({0, 0, 0}, {0, 0, 1});
  auto coloured = std::make_unique<Framebuffer>(View(""));
  PixelBox menu = FindColour(*coloured, 15, 0, HelpTop, 55, 479);
  EXPECT_EQ(menu.Left, 0);
  EXPECT_GE(menu.Top, HelpTop + 3);
  EXPECT_LE(menu.Bottom, HelpTop + 10);
  EXPECT_LE(menu.Right, 39);  // "MENU:" is five cells
  PixelBox help = FindColour(*coloured, 11, 0, HelpTop, 639, 479);
  EXPECT_GE(help.Left, 56);
  EXPECT_LE(help.Left, 58);
  EXPECT_GE(help.Top, HelpTop + 2);
  EXPECT_LE(help.Bottom, HelpTop + 33);
  EXPECT_GE(help.Right, 56 + 8 * 62 - 8);
  EXPECT_EQ(FindColour(*coloured, 15, 56, HelpTop, 639, 479).Count, 0);
  // The three lines, 12 rows apart.
  for (int line = 0; line < 3; ++line)
    EXPECT_GT(FindColour(*coloured, 11, 56, HelpTop + 2 + 12 * line, 639, HelpTop + 9 + 12 * line).Count,
              100)
        << line;

  const Framebuffer& plain = View("C");
  EXPECT_EQ(FindColour(plain, 11, 0, HelpTop, 639, 479).Count, 0);
  EXPECT_EQ(FindColour(plain, 15, 56, HelpTop, 639, 479).Count, help.Count);
}

TEST_F(ViewModelTest, CTurnsEverythingWhiteAndBack) {
  AddWire({0, 0, 0}, {0, 0, 1});
  AddWire({0, 1, 0}, {0, 1, 1});
  auto before = std::make_unique<Framebuffer>(View(""));
  ASSERT_GT(Drawing(*before, 14).Count, 0);
  const Framebuffer& white = View("C");
  EXPECT_EQ(Drawing(white, 14).Count, 0);
  EXPECT_EQ(Drawing(white, 15).Count, Drawing(*before, 14).Count);
  const Framebuffer& again = View("CC");
  EXPECT_EQ(std::memcmp(&again, before.get(), sizeof(Framebuffer)), 0);
}

TEST_F(ViewModelTest, SHighlightsOneElementAtATime) {
  AddWire({0, -1, 0}, {0, -1, 1});  // left of the centre in the X view
  AddWire({0, 1, 0}, {0, 1, 1});    // right of it
  struct Case {
    const char* Keys;
    int WhiteSide;  // -1 left, +1 right, 0 none, 2 everything
    int Beeps;
  };
  const Case cases[] = {
      {"XS1{Enter}", +1, 0},          {"XS1{Enter}S0{Enter}", -1, 0},
      {"XS1{Enter}S1{Enter}", +1, 0}, {"XS1{Enter}S{Enter}", +1, 0},
      {"XS1{Enter}S{Esc}", +1, 0},    {"XS1234{Enter}{Esc}", 0, 1},
      {"XS1{Enter}C", 2, 0},          {"XS1{Enter}CC", 0, 0},
      {"XS0{Enter}-Z", -1, 0},
  };
  for (const Case& c : cases) {
    con.ResetBeeps();
    const Framebuffer& frame = View(c.Keys);
    PixelBox white = Drawing(frame, 15);
    SCOPED_TRACE(c.Keys);
    EXPECT_EQ(con.Beeps(), c.Beeps);
    if (c.WhiteSide == 0 || c.WhiteSide == 2) {
      EXPECT_EQ(Drawing(frame, 14).Empty(), c.WhiteSide == 2);
      EXPECT_EQ(white.Empty(), c.WhiteSide == 0);
      continue;
    }
    ASSERT_FALSE(white.Empty());
    EXPECT_EQ(white.Left < CentreX, c.WhiteSide < 0);
    EXPECT_EQ(white.Right > CentreX, c.WhiteSide > 0);
    PixelBox yellow = Drawing(frame, 14);
    ASSERT_FALSE(yellow.Empty());
    EXPECT_EQ(yellow.Left < CentreX, c.WhiteSide > 0);
  }
}

TEST_F(ViewModelTest, TheNumberFieldKeepsTheLastThreeDigits) {
  AddWire({0, 0, 0}, {0, 0, 1});
  // 234 is beyond the last element: a beep, and the field stays open.
  Drive("S1234{Enter}{Esc}{Esc}", [this] { ViewModel(viewer); });
  EXPECT_EQ(con.Beeps(), 1);
  // While S waits, the third key line asks "Show Major Element no. (0 to 0):"
  // (32 characters from 56) and the framed field follows at 320.
  const int fieldX = 56 + 8 * 33;
  const Framebuffer& typed = graphics.Frame(graphics.FrameCount() - 2);
  EXPECT_TRUE(FindColour(graphics.LastFrame(), 15, 56, HelpTop + 24, 639, HelpTop + 35).Empty()) << "prompt gone";
  EXPECT_TRUE(FindColour(graphics.LastFrame(), 14, 0, HelpTop + 20, 639, 479).Empty());
  PixelBox field = FindColour(typed, 11, fieldX, HelpTop + 26, fieldX + 25, HelpTop + 34);
  PixelBox frame = FindColour(typed, 14, 0, HelpTop + 20, 639, 479);
  EXPECT_EQ(frame.Left, fieldX - 2);
  EXPECT_EQ(frame.Right, fieldX + 26);
  EXPECT_EQ(frame.Top, HelpTop + 24);
  EXPECT_EQ(frame.Bottom, HelpTop + 35);
  EXPECT_LE(FindColour(typed, 15, 56, HelpTop + 26, fieldX - 3, HelpTop + 34).Left, 60) << "the prompt";

  // The same digits drawn by themselves at the field.
  ASSERT_TRUE(GraphOpen(""));
  GraphColour(11);
  GraphText(fieldX, HelpTop + 26, "234");
  PixelBox alone = FindColour(GraphFramebuffer(), 11);
  GraphClose();
  EXPECT_EQ(field.Count, alone.Count);
  EXPECT_EQ(field.Left, alone.Left);
  EXPECT_EQ(field.Right, alone.Right);

  // Enter on an empty field acts as Esc: the highlighted number comes back.
  const Framebuffer& restored = View("S0{Enter}S{Enter}");
  PixelBox zero = FindColour(restored, 11, 256, HelpTop + 26, 281, HelpTop + 34);
  EXPECT_GT(zero.Count, 0);
  EXPECT_LE(zero.Right, 263);  // one digit
  EXPECT_TRUE(FindColour(restored, 14, 250, HelpTop + 20, 290, 479).Empty()) << "frame removed";
}

TEST_F(ViewModelTest, KeysTurnShiftZoomAndIgnoreTheRest) {
  AddWire({0, -0.5f, 0}, {0, 0.5f, 0});  // horizontal in the X view
  struct Case {
    const char* Keys;
    int Left, Right, Row;  // of the yellow line
  };
  // ViewSize 2 x 1 x (1 + 1) x sqrt(3 + 1) = 8: a metre is 1280 / 8 = 160
  // pixels across; a shift step is 8 / 40 of a metre.
  const Case cases[] = {
      {"X", 240, 400, CentreY},         {"XR", 272, 432, CentreY},     {"Xr", 272, 432, CentreY},
      {"XL", 208, 368, CentreY},        {"XU", 240, 400, CentreY - 29}, {"Xd", 240, 400, CentreY + 29},
      {"X+", 220, 420, CentreY},        {"X-", 256, 384, CentreY},     {"X+-", 240, 400, CentreY},
      {"X=", 240, 400, CentreY},        {"X{F2}{End}q", 240, 400, CentreY},
      {"X+R", 252, 452, CentreY},       {"XRX", 240, 400, CentreY},    {"X+X", 240, 400, CentreY},
      {"X{Left}{Right}", 240, 400, CentreY}, {"X{Up}{Down}", 240, 400, CentreY},
      {"XPp", 240, 400, CentreY},
      // F and Home fit the wire into the picture, 6 pixels from each side,
      // whatever zoom and shift came before; the shift step follows.
      {"XF", 6, 634, CentreY},          {"X{Home}", 6, 634, CentreY},  {"X++RUf", 6, 634, CentreY},
      {"X-LF", 6, 634, CentreY},        {"XFR", 38, 638, CentreY},  // cut at the frame
  };
  for (const Case& c : cases) {
    PixelBox wire = Drawing(View(c.Keys), 14);
    SCOPED_TRACE(c.Keys);
    EXPECT_EQ(wire.Left, c.Left);
    EXPECT_EQ(wire.Right, c.Right);
    EXPECT_EQ(wire.Top, c.Row);
    EXPECT_EQ(wire.Bottom, c.Row);
  }
  // A quarter turn moves the line's ends in depth: it gets shorter.
  PixelBox turned = Drawing(View("X{Left}{Left}{Left}"), 14);
  EXPECT_GT(turned.Left, 240);
  EXPECT_LT(turned.Right, 400);
  EXPECT_EQ(Drawing(View("X{Up}"), 14).Top, CentreY);
}

// ViewSize = 2 L (1 + 1 / sqrt(ElementCount)) sqrt(SizeCount), where every
// span counts half its subdivisions (rounded down) plus one and every chord
// its segments.
TEST_F(ViewModelTest, TheViewIsSizedByHalvedSubdivisionsChordsAndTheElementCount) {
  auto plate = [] {
    MajorElement& e = Model.Elements[Model.ElementCount];
    e.NodeCount = 3;
    e.Nodes[1] = {1, 0, 0};
    e.Nodes[2] = {0, 1, 0};
    for (int k = 0; k < 3; ++k) e.Subdivisions[k] = 3;  // 3 x (1 + 1)
    ChordTable& a = Model.ChordsA[Model.ElementCount];
    a.ChordCount = 2;
    a.ChordSegments[1] = 2;
    a.ChordSegments[2] = 3;
    ChordTable& b = Model.ChordsB[Model.ElementCount];
    b.ChordCount = 1;
    b.ChordSegments[1] = 5;
    ++Model.ElementCount;
  };
  struct Case {
    const char* Name;
    std::function<void()> Build;
    float ViewSize;
  };
  const Case cases[] = {
      {"one wire", [] { AddWire({0, 0, 0}, {0, 0, 1}, 4); }, 2 * 2 * 2},  // (2 + 1) + (0 + 1)
      {"four wires", [] { for (int i = 0; i < 4; ++i) AddWire({0, 0, 0}, {0, 0, 1}, 5); }, 2 * 1.5f * 4},
      {"a plate", plate, 2 * 2 * 4},  // 6 + 2 + 3 + 5
  };
  for (const Case& c : cases) {
    ResetModelStore();
    Model.NominalSegmentLength = 1;
    c.Build();
    View("");
    EXPECT_FLOAT_EQ(viewer.ViewSize, c.ViewSize) << c.Name;
  }
}

TEST_F(ViewModelTest, APlateIsItsTwoChordFamiliesInsideAYellowOutline) {
  MajorElement& plate = Model.Elements[Model.ElementCount++];
  plate.NodeCount = 4;
  const Vector3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}};
  for (int k = 0; k < 4; ++k) plate.Nodes[k] = corners[k];
  Model.NominalSegmentLength = 0.25f;
  ASSERT_TRUE(SegmentElement(plate, Model.ChordsA[0], Model.ChordsB[0], true));
  ASSERT_GT(Model.ChordsA[0].ChordCount, 0);
  ASSERT_GT(Model.ChordsB[0].ChordCount, 0);
  for (const char* keys : {"", "Z", "z", "X{Up}{Up}"}) {
    SCOPED_TRACE(keys);
    const Framebuffer& frame = View(keys);
    PixelBox outline = Drawing(frame, 14), red = Drawing(frame, 12), blue = Drawing(frame, 9);
    ASSERT_FALSE(outline.Empty());
    ASSERT_FALSE(red.Empty());
    ASSERT_FALSE(blue.Empty());
    for (const PixelBox& family : {red, blue}) {
      EXPECT_GE(family.Left, outline.Left);
      EXPECT_LE(family.Right, outline.Right);
      EXPECT_GE(family.Top, outline.Top);
      EXPECT_LE(family.Bottom, outline.Bottom);
    }
  }
  // Face-on, the 2 m side runs across the screen and the mesh fills the outline.
  const Framebuffer& face = View("Z");
  PixelBox outline = Drawing(face, 14);
  EXPECT_GT(outline.Width(), outline.Height());
  EXPECT_GT(Drawing(face, 12).Width() + Drawing(face, 9).Width(), outline.Width());
  const Framebuffer& white = View("ZC");
  for (int c : {9, 12, 14}) EXPECT_TRUE(Drawing(white, c).Empty()) << c;
}

// A plate's entries: light blue, then every second-family chord from its end
// to its start through the next division point of each first-family chord it
// crosses; light red, then every first-family chord from start to end; yellow,
// then the closed outline. In a rectangle every chord crosses every chord of
// the other family.
TEST_F(ViewModelTest, APlateIsDrawnChainsFirstThenChordsThenOutline) {
  MajorElement& plate = Model.Elements[Model.ElementCount++];
  plate.NodeCount = 4;
  const Vector3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}};
  for (int k = 0; k < 4; ++k) plate.Nodes[k] = corners[k];
  Model.NominalSegmentLength = 0.25f;
  const ChordTable& a = Model.ChordsA[0];
  const ChordTable& b = Model.ChordsB[0];
  ASSERT_TRUE(SegmentElement(plate, Model.ChordsA[0], Model.ChordsB[0], true));
  ASSERT_GT(a.ChordCount, 1);
  ASSERT_GT(b.ChordCount, 1);
  for (int j = 1; j <= a.ChordCount; ++j) ASSERT_EQ(a.ChordSegments[j], b.ChordCount + 1);

  ASSERT_TRUE(OpenView(viewer.Scene, 36, 0, 0, 0, 0, 10, false));  // Depth x, Across y, Up z
  viewer.ViewCentre = {0, 0, 0};
  DrawElement(viewer, plate, a, b);
  int i = 0;
  auto expectColour = [&](int colour) {
    ASSERT_EQ(viewer.Scene.Display.Kind[i], EntryColour) << i;
    EXPECT_EQ(viewer.Scene.Display.Depth[i], colour) << i;
    ++i;
  };
  auto expectPoint = [&](EntryKind kind, const Vector3& p) {
    ASSERT_EQ(viewer.Scene.Display.Kind[i], kind) << i;
    EXPECT_NEAR(viewer.Scene.Display.Depth[i], p.x, 1e-5) << i;
    EXPECT_NEAR(viewer.Scene.Display.Across[i], p.y, 1e-5) << i;
    EXPECT_NEAR(viewer.Scene.Display.Up[i], p.z, 1e-5) << i;
    ++i;
  };
  auto along = [](const Vector3& from, const Vector3& to, float f) {
    return Vector3{from.x + f * (to.x - from.x), from.y + f * (to.y - from.y), from.z + f * (to.z - from.z)};
  };
  BoundaryPoints boundary;
  BuildBoundaryPoints(plate, boundary);
  expectColour(9);
  for (int chord = 1; chord <= b.ChordCount; ++chord) {
    expectPoint(EntryMove, boundary.Position(b.ChordEnd[chord]));
    for (int j = 1; j <= a.ChordCount; ++j)
      expectPoint(EntryLine, along(boundary.Position(a.ChordStart[j]), boundary.Position(a.ChordEnd[j]),
                                   static_cast<float>(chord) / a.ChordSegments[j]));
    expectPoint(EntryLine, boundary.Position(b.ChordStart[chord]));
  }
  expectColour(12);
  for (int j = 1; j <= a.ChordCount; ++j) {
    expectPoint(EntryMove, boundary.Position(a.ChordStart[j]));
    expectPoint(EntryLine, boundary.Position(a.ChordEnd[j]));
  }
  expectColour(14);
  expectPoint(EntryMove, plate.Nodes[0]);  // the corners as segmentation ordered them
  for (int k = 1; k < 4; ++k) expectPoint(EntryLine, plate.Nodes[k]);
  expectPoint(EntryLine, plate.Nodes[0]);
  EXPECT_EQ(i, LastEntry(viewer.Scene) + 1);
  CloseView(viewer.Scene, false);
}

TEST_F(ViewModelTest, WithoutGraphicsTheViewCommandsReturnToTheMenuWithTheModelKept) {
  struct Case {
    bool (*View)(ViewerState&);
    const char* Keys;
  };
  for (Case c : {Case{ViewModel, ""}, Case{ViewElement, "{Enter}"}}) {
    ResetModelStore();
    AddWire({0, 0, 0}, {0, 0, 1});
    graphics.SetUnavailable(true);
    ConClearScreen();
    bool shown = true;
    Drive(c.Keys, [&] { shown = c.View(viewer); });
    EXPECT_FALSE(shown);
    EXPECT_NE(Row(24).find(GraphicsFailureMessage), std::string::npos) << Screen();
    EXPECT_EQ(Model.ElementCount, 1);
    EXPECT_FALSE(GraphIsOpen());
  }
}

// The window's display goes away in the middle of a view (after the turn
// Left gives): whatever key is read next, the view ends, row 24 says so
// until a key, and the model is as it was.
TEST_F(ViewModelTest, ALostDisplayEndsTheViewWithTheNewsAndTheModelKept) {
  struct Case {
    bool (*View)(ViewerState&);
    const char* Keys;
  };
  for (Case c : {Case{ViewModel, "{Left}"}, Case{ViewElement, "{Enter}{Left}"}}) {
    ResetModelStore();
    AddWire({0, 0, 0}, {0, 0, 1});
    Model.ModelSaved = false;
    ConClearScreen();
    graphics.LoseDisplayAfter(1);
    con.ClearKeys();
    con.Type(c.Keys);
    EXPECT_THROW(c.View(viewer), KeyScriptExhausted) << "no key to end the news";
    EXPECT_EQ(Row(24).rfind(LostDisplayMessage, 0), 0u) << Screen();
    EXPECT_EQ(Cell(1, 24).Foreground, LightMagenta);
    EXPECT_FALSE(GraphIsOpen());
    EXPECT_TRUE(GraphDisplayLost());

    ConInstall(&con);
    ResetModelStore();
    AddWire({0, 0, 0}, {0, 0, 1});
    Model.ModelSaved = false;
    graphics.LoseDisplayAfter(1);
    bool shown = false;
    Drive(std::string(c.Keys) + " ", [&] { shown = c.View(viewer); });
    EXPECT_TRUE(shown);
    EXPECT_EQ(Row(24), std::string(80, ' ')) << "the news goes with the key";
    EXPECT_EQ(Model.ElementCount, 1);
    EXPECT_FALSE(Model.ModelSaved);
  }
}

}  // namespace
