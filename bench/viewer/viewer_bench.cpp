// Redrawing a full display list, and showing a frame in the terminal and in
// a window.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "model/store.h"
#include "platform/graphics.h"
#include "platform/graphics_memory_presenter.h"
#include "platform/memory_console.h"
#include "platform/presenters/terminal_presenter.h"
#include "platform/presenters/window_presenter.h"
#include "tests/viewer/virtual_display.h"
#include "viewer/projection.h"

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

void BM_RedrawFullDisplayList(benchmark::State& state) {
  OpenFullView(state.range(0) / 100.0L);
  for (auto _ : state) {
    RedrawView(scene);
    benchmark::DoNotOptimize(GraphFramebuffer().Pixels[0][0]);
  }
  state.counters["entries"] = LastEntry(scene) + 1;
  CloseView(scene, false);
}
BENCHMARK(BM_RedrawFullDisplayList)->Arg(30)->Arg(300)->ArgName("chord_cm")->Unit(benchmark::kMillisecond);

void BM_TerminalPresenterFrame(benchmark::State& state) {
  OpenFullView(0.3L);
  console.Columns = static_cast<int>(state.range(0));
  console.Rows = static_cast<int>(state.range(1));
  TerminalPresenter terminal(state.range(2) == 0 ? TerminalGraphics::Symbols : TerminalGraphics::Sixel);
  terminal.Open();
  size_t bytes = 0;
  for (auto _ : state) bytes = terminal.Render(GraphFramebuffer(), console.Columns, console.Rows).size();
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
  terminal.Close();
  CloseView(scene, false);
}
BENCHMARK(BM_TerminalPresenterFrame)
    ->Args({80, 25, 0})
    ->Args({200, 60, 0})
    ->Args({80, 25, 1})
    ->ArgNames({"columns", "rows", "sixel"})
    ->Unit(benchmark::kMillisecond);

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
