// The whole deck of a full model: 160 elements, half of them ten-cornered
// plates meshed with chords, half tapered wires between the plates.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/same_run_reference.h"
#include "console/number_format.h"
#include "model/store.h"
#include "nec/card_layout.h"
#include "nec/control_statements.h"
#include "nec/geometry_cards.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"
#include "segmentation/segment.h"
#include "tests/support/star_model.h"

namespace {

bool BuildFullModel() {
  ResetModelStore();
  Model.NominalSegmentLength = 0.25f;
  for (int i = 0; i < MaxElements; ++i) {
    const int n = Model.ElementCount++;
    MajorElement& e = Model.Elements[n];
    const float x = static_cast<float>((i / 2) % 10) * 3;
    const float y = static_cast<float>((i / 2) / 10) * 3;
    if (i % 2 == 0) {
      e.NodeCount = 10;
      for (int k = 0; k < 10; ++k) {
        const long double a = TwoPi * k / 10;
        e.Nodes[k] = {x + static_cast<float>(std::cos(a)), y + static_cast<float>(std::sin(a)), 0};
      }
      OrderPlateNodes(e);
    } else {
      e.NodeCount = 2;
      e.Nodes[0] = {x + 1, y, 0};
      e.Nodes[1] = {x + 1, y, 2.5f};
      e.Wire.RadiusStart = 0.004f;
      e.Wire.RadiusEnd = 0.002f;
    }
    if (!SegmentElement(e, Model.ChordsA[n], Model.ChordsB[n], true)) return false;
  }
  return true;
}

// What "Create input file for NEC." writes: the geometry plan, the comment cards, the geometry and a pattern computation.
void WriteWholeDeck(Deck& deck) {
  const GeometryPlan plan = PlanGeometry(Model);
  deck.Text += "CMfull model\r\nCEModel parameters are stored in FULL.he and -.seg\r\n";
  WriteGeometryCards(deck, plan);
  WriteFlagCard(deck, "GE", 0);
  WriteFlagCard(deck, "PT", -1);
  WriteFrequencyCard(deck, 299.792458L);
  ExcitationList sources;
  for (int k = 0; k < MaxExcitations; ++k) {
    sources.Entries[sources.Count++] = {static_cast<uint8_t>(2 * k + 1), 5, 1.0, 0.0};
  }
  for (int k = 0; k < sources.Count; ++k) WriteExcitationCard(deck, plan, sources, k);
  WritePhiCutCard(deck, 180, 0.0L);
  WriteThetaCutCard(deck, 90.0L);
  WriteMnemonic(deck, "EN");
  EndCard(deck);
}

// Writes the whole deck in each timed pass; the size of the last one.
size_t TimeWholeDeck(benchmark::State& state, bool commas) {
  size_t bytes = 0;
  for (auto _ : state) {
    Deck deck;
    deck.Layout = commas ? CommaLayout() : ColumnLayout();
    WriteWholeDeck(deck);
    bytes = deck.Text.size();
    benchmark::DoNotOptimize(deck.Text.data());
  }
  return bytes;
}

void WholeDeckOfAFullModel(benchmark::State& state) {
  if (!BuildFullModel()) {
    state.SkipWithError("the full model could not be segmented");
    return;
  }
  const bool commas = state.range(0) != 0;
  const size_t bytes = TimeWholeDeck(state, commas);
  state.counters["segments"] = SegmentTotal(Model);
  state.counters["deck_bytes"] = static_cast<double>(bytes);
  state.SetLabel(commas ? "comma layout" : "column layout");
}

}  // namespace

BENCHMARK(WholeDeckOfAFullModel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The deck of the model at the mesh limits: 160 star plates, 265,760
// segments, about 10 MB of cards.
void DeckAtTheMeshLimits(benchmark::State& state) {
  BuildStarPlateModel();
  const bool commas = state.range(0) != 0;
  const size_t bytes = TimeWholeDeck(state, commas);
  // The reference: the same deck with real fields formatted from printf's
  // 18-digit expansion, as every deck was written before.
  auto deckWith = [&](std::string (*format)(long double, int)) {
    Deck deck;
    deck.Layout = commas ? CommaLayout() : ColumnLayout();
    deck.FormatReal = format;
    WriteWholeDeck(deck);
    benchmark::DoNotOptimize(deck.Text.data());
  };
  CompareWithReference(
      state, 1, "deck", [&] { deckWith(FormatFixed); }, "expansion_deck_reference",
      [&] { deckWith(FormatFixedByExpansion); });
  state.counters["segments"] = SegmentTotal(Model);
  state.counters["deck_bytes"] = static_cast<double>(bytes);
  state.SetLabel(commas ? "comma layout" : "column layout");
}
BENCHMARK(DeckAtTheMeshLimits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
