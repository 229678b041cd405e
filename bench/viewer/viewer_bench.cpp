// Redrawing a full display list, and showing a frame in the terminal and in
// a window.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "model/store.h"
#include "graphics/graphics.h"
#include "graphics/graphics_memory_presenter.h"
#include "terminal/memory_console.h"
#include "graphics/presenters/terminal_presenter.h"
#include "graphics/presenters/window_presenter.h"
#include "tests/support/plate_fixtures.h"
#include "tests/support/virtual_display.h"
#include "viewer/projection.h"
#include "viewer/view_state.h"
#include "viewer/views.h"
#include "bench/same_run_reference.h"
#include "segmentation/geometry.h"
#include "tests/support/star_model.h"

namespace {

// A terminal of a given size for the terminal presenter.
class SizedConsole : public MemoryConsole {
 public:
  void TerminalSize(int& columns, int& rows) override {
    columns = Columns;
    rows = Rows;
  }
  void WriteRaw(std::string_view) override {}
  int Columns = 80, Rows = 25;
};

SizedConsole console;
MemoryPresenter memory;
ViewScene scene;  // the one view the benchmarks draw into

// A view of the model from above filled to the last entry with a mesh of
// short chords (about 40 pixels each), like a large plate model, or with
// chords across the whole picture.
void OpenFullView(Real chordLength) {
  ConInstall(&console);
  memory.Install();
  OpenView(scene, 36, 30, -30, 0, 0, 10, false);
  SetColour3D(scene, 9);
  for (int i = 0; LastEntry(scene) + 1 < DisplayListEntries; ++i) {
    Real u = std::fmod(i * 0.618034L, 1.0L) * 4 - 2, v = std::fmod(i * 0.414214L, 1.0L) * 4 - 2;
    Real angle = i * 0.7L;
    MoveTo3D(scene, u, v, 0);
    LineTo3D(scene, u + chordLength * std::cos(angle), v + chordLength * std::sin(angle), 0.1L * std::sin(u));
  }
}

// The display list as screen points, for the reference: each entry's
// kind, its pixel (as the redraw places it) or its colour.
struct ScreenEntry {
  uint8_t Kind;
  int X, Y;
};
std::vector<ScreenEntry> ScreenEntriesOf(const ViewScene& view) {
  std::vector<ScreenEntry> entries;
  const ViewProjection& p = view.Projection;
  for (int i = 0; i <= view.Display.LastEntry; ++i) {
    const uint8_t kind = view.Display.Kind[i];
    if (kind >= EntryColour) {
      entries.push_back({kind, kind == EntryColour ? static_cast<int>(std::lround(view.Display.Depth[i])) : 15, 0});
      continue;
    }
    const Real divisor = p.Perspective ? p.ViewDistance - view.Display.Depth[i] : p.ViewDistance;
    const Real across = p.ScaleAcross * view.Display.Across[i] * (1 / divisor);
    const Real up = p.ScaleUp * view.Display.Up[i] * (1 / divisor);
    entries.push_back({kind, static_cast<int>(std::llround(across)) + p.CentreX,
                       static_cast<int>(std::llround(up)) + p.CentreY});
  }
  return entries;
}

// A plain Bresenham of the same picture into one of its own: the frame
// the redraw draws round the drawing area (its bar and its outline, four
// sides each) and the list, pixels outside the drawing area left out.
uint8_t plainPicture[GraphicsHeight][GraphicsWidth];
[[gnu::always_inline]] inline void PlainLine(int x0, int y0, int x1, int y1, uint8_t colour, int bottom) {
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    if (static_cast<unsigned>(x0) < GraphicsWidth && static_cast<unsigned>(y0) <= static_cast<unsigned>(bottom)) {
      plainPicture[y0][x0] = colour;
    }
    if (x0 == x1 && y0 == y1) break;
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x0 += sx;
    if (twice <= dx) error += dx, y0 += sy;
  }
}

void PlainBresenham(const std::vector<ScreenEntry>& entries, int bottom) {
  const int right = GraphicsWidth - 1;
  for (int side = 0; side < 8; ++side) {
    const int corners[5][2] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}, {0, 0}};
    PlainLine(corners[side % 4][0], corners[side % 4][1], corners[side % 4 + 1][0], corners[side % 4 + 1][1], 15,
              bottom);
  }
  uint8_t colour = 15;
  int cx = 0, cy = 0;
  for (const ScreenEntry& e : entries) {
    if (e.Kind >= EntryColour) {
      colour = static_cast<uint8_t>(e.X);
      continue;
    }
    if (e.Kind == EntryLine) PlainLine(cx, cy, e.X, e.Y, colour, bottom);
    cx = e.X;
    cy = e.Y;
  }
}

void RedrawAgainstPlainBresenham(benchmark::State& state, ViewScene& view) {
  for (auto _ : state) {
    RedrawView(view);
    benchmark::DoNotOptimize(GraphFramebuffer().Pixels[0][0]);
  }
  const std::vector<ScreenEntry> entries = ScreenEntriesOf(view);
  CompareWithReference(
      state, 20, "redraw", [&] { RedrawView(view); }, "plain_bresenham",
      [&] {
        PlainBresenham(entries, view.Projection.ViewBottom);
        benchmark::DoNotOptimize(plainPicture);
        benchmark::ClobberMemory();
      });
  state.counters["entries"] = LastEntry(view) + 1;
  state.counters["reference_entries"] = static_cast<double>(entries.size());
}

void BM_RedrawFullDisplayList(benchmark::State& state) {
  OpenFullView(state.range(0) / 100.0L);
  RedrawAgainstPlainBresenham(state, scene);
  CloseView(scene, false);
}
BENCHMARK(BM_RedrawFullDisplayList)->Arg(30)->Arg(300)->ArgName("chord_cm")->Unit(benchmark::kMillisecond);

ViewerState modelViewer;  // the real model views the redraw benchmark draws

// Real models' lists of short lines: the 160 star plates (a full list of
// lines a few pixels long) and a 2 m plate meshed at 0.3 m (lines of tens
// of pixels).
void BM_RedrawModelView(benchmark::State& state) {
  ConInstall(&console);
  memory.Install();
  if (state.range(0) == 0) {
    BuildStarPlateModel();
  } else {
    ResetModelStore();
    PrepareModel({Rectangle(2, 2)});
  }
  modelViewer = ViewerState();
  DrawModelView(modelViewer, ModelViewDirection{});
  RedrawAgainstPlainBresenham(state, modelViewer.Scene);
  state.SetLabel(state.range(0) == 0 ? "160 star plates" : "2 m plate");
  CloseView(modelViewer.Scene, false);
}
BENCHMARK(BM_RedrawModelView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A square plate of 2 m meshed at 0.3 m, seen as "View model." shows it.
ViewerState plateViewer;  // the plate view of the rotate benchmark

void OpenPlateView() {
  ConInstall(&console);
  memory.Install();
  ResetModelStore();
  PrepareModel({Rectangle(2, 2)});
  plateViewer = ViewerState();
  SizeView(plateViewer, true);
  OpenView(plateViewer.Scene, ViewBottomMargin, 30, -30, 0, 0, plateViewer.ViewSize, false);
  DrawKeyHelp(plateViewer);
  for (int e = 0; e < Model.ElementCount; ++e) DrawShownElement(plateViewer, e);
}

const char* ModeName(TerminalGraphics kind) {
  switch (kind) {
    case TerminalGraphics::LineArt: return "line-art";
    case TerminalGraphics::Symbols: return "symbols";
    case TerminalGraphics::Sixel: return "sixel";
    case TerminalGraphics::Kitty: return "kitty";
    default: return "?";
  }
}

// Bytes sent for one rotate step of the plate (the arrow key), against the
// bytes of the whole picture (what every key sent before only changes were
// sent) and of a repeated frame; time is the redraw plus the presenter.
void BM_TerminalRotateFrame(benchmark::State& state) {
  OpenPlateView();
  int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  TerminalGraphics kind = static_cast<TerminalGraphics>(state.range(2));
  state.SetLabel(ModeName(kind));
  TerminalPresenter terminal(kind);
  terminal.Open();
  terminal.Render(GraphFramebuffer(), GraphShownTexts(), columns, rows);
  double sent = 0, frames = 0;
  for (auto _ : state) {
    TurnAzimuth(plateViewer.Scene, RotationStep);
    sent += static_cast<double>(terminal.Render(GraphFramebuffer(), GraphShownTexts(), columns, rows).size());
    ++frames;
  }
  state.counters["bytes_per_rotate"] = sent / frames;
  state.counters["bytes_repeated"] =
      static_cast<double>(terminal.Render(GraphFramebuffer(), GraphShownTexts(), columns, rows).size());
  terminal.Forget();
  state.counters["bytes_whole_reference"] =
      static_cast<double>(terminal.Render(GraphFramebuffer(), GraphShownTexts(), columns, rows).size());
  terminal.Close();
  CloseView(scene, false);
}
BENCHMARK(BM_TerminalRotateFrame)
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int mode = 1; mode <= 4; ++mode)
        for (auto [columns, rows] : {std::pair{80, 25}, std::pair{120, 40}, std::pair{200, 60}})
          b->Args({columns, rows, mode});
    })
    ->ArgNames({"columns", "rows", "mode"})
    ->Unit(benchmark::kMillisecond);

// A full display list redrawn and shown as line art at 200 x 60 (aim: under
// 20 ms a frame); the redraw alone is the reference.
void BM_FullDisplayListLineArtFrame(benchmark::State& state) {
  OpenFullView(0.3L);
  TerminalPresenter terminal(TerminalGraphics::LineArt);
  terminal.Open();
  bool flip = false;
  for (auto _ : state) {
    TurnAzimuth(scene, flip ? RotationStep : -RotationStep);
    flip = !flip;
    benchmark::DoNotOptimize(terminal.Render(GraphFramebuffer(), GraphShownTexts(), 200, 60));
  }
  auto start = std::chrono::steady_clock::now();
  constexpr int redraws = 20;
  for (int i = 0; i < redraws; ++i) TurnAzimuth(scene, RotationStep);
  state.counters["redraw_alone_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / redraws;
  state.counters["entries"] = LastEntry(scene) + 1;
  terminal.Close();
  CloseView(scene, false);
}
BENCHMARK(BM_FullDisplayListLineArtFrame)->Unit(benchmark::kMillisecond);

// Opening "View model." and an axis view of the model at the mesh limits
// (160 star plates, whose chords fill the display list several times
// over). The reference in the same run is the work the opening did before
// it stopped at a full list: the chord crossings of every plate.
ViewerState openedViewer;  // the view the opening benchmark opens

int AllChordCrossings() {
  int crossings = 0;
  for (int e = 0; e < Model.ElementCount; ++e) {
    BoundaryPoints boundary;
    BuildBoundaryPoints(Model.Elements[e], boundary);
    const ChordTable& a = Model.ChordsA[e];
    const ChordTable& b = Model.ChordsB[e];
    for (int i = 1; i <= b.ChordCount; ++i) {
      for (int j = 1; j <= a.ChordCount; ++j) {
        crossings += SegmentsCross(boundary.Position(a.ChordStart[j]), boundary.Position(a.ChordEnd[j]),
                                   boundary.Position(b.ChordStart[i]), boundary.Position(b.ChordEnd[i]));
      }
    }
  }
  return crossings;
}

void BM_OpenModelView(benchmark::State& state) {
  ConInstall(&console);
  memory.Install();
  BuildStarPlateModel();
  const char axis = static_cast<char>(state.range(0));
  auto open = [&] {
    openedViewer = ViewerState();
    DrawModelView(openedViewer, ModelViewDirection{30, -30, axis});
    CloseView(openedViewer.Scene, false);
  };
  for (auto _ : state) open();
  int crossings = 0;
  CompareWithReference(
      state, 5, "open", open, "all_crossings_reference", [&] { benchmark::DoNotOptimize(crossings = AllChordCrossings()); });
  openedViewer = ViewerState();
  DrawModelView(openedViewer, ModelViewDirection{30, -30, axis});
  state.counters["entries"] = LastEntry(openedViewer.Scene) + 1;
  CloseView(openedViewer.Scene, false);
  state.counters["crossings"] = crossings;
  state.SetLabel(axis ? std::string("axis ") + axis : "model view");
}
BENCHMARK(BM_OpenModelView)->Arg(0)->Arg('x')->Unit(benchmark::kMillisecond);

void BM_WindowPresenterFrame(benchmark::State& state) {
  std::unique_ptr<VirtualDisplay> display;
  const char* existing = std::getenv("DISPLAY");
  if (!existing || !*existing) {
    display = std::make_unique<VirtualDisplay>();
    if (!VirtualDisplay::Available() || !display->Start()) {
      state.SkipWithError("no display and no Xvfb");
      return;
    }
    setenv("DISPLAY", display->Name().c_str(), 1);
  }
  OpenFullView(0.3L);
  WindowPresenter window;
  if (!window.Open()) {
    state.SkipWithError("the window did not open");
    return;
  }
  for (auto _ : state) window.Show(GraphFramebuffer());
  state.counters["scale"] = window.Scale();
  window.Close();
  CloseView(scene, false);
  if (display) unsetenv("DISPLAY");
}
BENCHMARK(BM_WindowPresenterFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
