// The sweep: the split into piece decks, the pool of nec2c runs, and the
// merged results against one nec2c run of the whole sweep.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "compute/nec_run.h"
#include "compute/pattern_summary.h"
#include "compute/piece_runner.h"
#include "compute/sweep.h"
#include "compute/sweep_run.h"
#include "platform/processes.h"
#include "platform/program_substitute.h"
#include "platform/temporary_directory.h"
#include "tests/support/same_results.h"

namespace {

// Checks a frequency sweep shared out over several nec2c processes, from cutting the deck to
// reading figures off the merged results. The deck here feeds the split tests, which only compare
// text, and the run tests, which start nec2c children and need the engine installed. The figure
// test uses hand-built computations instead. CountedProcesses passes calls on to the Linux backend
// while noting which children live. The process backend and NecEngine are shared by all runs, so a
// test that swaps them puts them back.
const char* const Dipole =
    "CM dipole for the sweep\r\nCE\r\nGW 1 21 0 0 -2.5 0 0 2.5 0.001\r\nGE 0\r\n"
    "LD 5 1 1 21 5.8E7\r\nFR 0 1 0 0 29 0\r\nEX 0 1 11 0 1 0\r\nRP 0 19 1 1000 0 0 10 0\r\n"
    "NE 0 1 1 1 0 0 1 0 0 0\r\nXQ\r\nEX 0 1 3 0 1 0\r\nRP 0 1 37 1000 90 0 0 10\r\nEN\r\n";

// The remainder goes to the earliest pieces and no piece is empty: 13 steps in 4 pieces give 4, 3,
// 3 and 3, starting at 26, 28, 29.5 and 31 MHz, while 40 pieces shrink to 13. Each deck keeps
// geometry, load and the first EX card; the FR card is replaced, and RP, NE and the second EX go.
TEST(SweepSplit, PiecesCoverTheStepsInOrderWithoutPatternCards) {
  const SweepRequest request{26, 32, 13};  // 0.5 MHz steps
  const struct {
    int Pieces;
    std::vector<int> Counts;
  } cases[] = {{1, {13}}, {4, {4, 3, 3, 3}}, {13, std::vector<int>(13, 1)}, {40, std::vector<int>(13, 1)}};
  for (const auto& c : cases) {
    std::vector<SweepPiece> pieces = SplitSweep(Dipole, request, c.Pieces);
    ASSERT_EQ(pieces.size(), c.Counts.size()) << c.Pieces;
    int first = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      EXPECT_EQ(pieces[i].First, first);
      EXPECT_EQ(pieces[i].Count, c.Counts[i]);
      char fr[80];
      std::snprintf(fr, sizeof fr, "FR 0 %d 0 0 %g 0.5\nXQ 0\nEN\n", c.Counts[i], 26 + 0.5 * first);
      EXPECT_EQ(pieces[i].Deck,
                "CM dipole for the sweep\nCE\nGW 1 21 0 0 -2.5 0 0 2.5 0.001\nGE 0\nLD 5 1 1 21 5.8E7\n"
                "EX 0 1 11 0 1 0\n" + std::string(fr));
      first += c.Counts[i];
    }
  }
  EXPECT_DOUBLE_EQ(static_cast<double>(SweepFrequency(request, 12)), 32);
}

// Three wires of 39 segments with loads, a near-field card and a second
// computation: a step costs about a run's start, so the plan takes blocks.
const char* const Beam =
    "CM loaded beam of 117 segments\nCE\nGW 1 39 -1.1 -2.6 0 -1.1 2.6 0 0.005\n"
    "GW 2 39 0 -2.45 0 0 2.45 0 0.005\nGW 3 39 1.0 -2.3 0 1.0 2.3 0 0.005\nGE 0\n"
    "LD 5 0 0 0 5.8E7\nFR 0 1 0 0 29 0\nEX 0 2 20 0 1 0\nRP 0 19 1 1000 0 0 10 0\n"
    "NE 0 1 1 1 0 0 1 0 0 0\nXQ\nEX 0 2 3 0 1 0\nRP 0 1 37 1000 90 0 0 10\nEN\n";

// A wire of `segments` segments: only its size matters to the plan.
std::string WireOf(int segments) {
  return "CM wire\nCE\nGW 1 " + std::to_string(segments) + " 0 0 -5 0 0 5 0.001\nGE 0\n" +
         "FR 0 1 0 0 29 0\nEX 0 1 1 0 1 0\nXQ\nEN\n";
}

TEST(SweepPlan, LargeStepsGoOneByOneAndShortOnesInShrinkingBlocks) {
  const struct {
    std::string Deck;
    int Steps, Workers;
    std::vector<int> Counts;
  } cases[] = {
      {WireOf(11), 41, 15, {41}},                       // a step is a small part of a start
      {Beam, 16, 15, std::vector<int>(8, 2)},           // about one start a step: two at least
      {Beam, 16, 2, {4, 3, 3, 2, 2, 2}},                // a share of what is left, then two
      {Beam, 16, 1, {16}},                              // one worker: one run
      {WireOf(300), 201, 15, std::vector<int>(201, 1)}, // each step outweighs a start
      {WireOf(300), 5, 15, std::vector<int>(5, 1)},
  };
  for (const auto& c : cases) {
    const SweepRequest request{20, 30, c.Steps};
    std::vector<SweepPiece> plan = PlanSweep(c.Deck, request, c.Workers);
    std::vector<int> counts;
    int first = 0;
    for (const SweepPiece& piece : plan) {
      counts.push_back(piece.Count);
      EXPECT_EQ(piece.First, first);
      EXPECT_EQ(piece.Deck, SweepPieceDeck(c.Deck, request, piece.First, piece.Count));
      first += piece.Count;
    }
    EXPECT_EQ(counts, c.Counts) << c.Steps << " steps on " << c.Workers;
  }
}

// Both step limits are inclusive, 2 and 201. The stop must lie strictly above the start, so 14 to
// 14 is refused, as is a start of 0 MHz.
TEST(SweepSplit, RequestsOutsideTheLimitsAreRefused) {
  const struct {
    SweepRequest Request;
    bool Fine;
  } cases[] = {{{14, 15, 2}, true},   {{14, 15, 201}, true}, {{14, 15, 1}, false},
               {{14, 15, 202}, false}, {{15, 14, 10}, false}, {{14, 14, 10}, false},
               {{0, 14, 10}, false}};
  for (const auto& c : cases) EXPECT_EQ(SweepRequestProblem(c.Request).empty(), c.Fine) << c.Request.Steps;
  // The refusal of a range given backwards says what is wanted, not what was given.
  EXPECT_EQ(SweepRequestProblem({15, 14, 10}), "The stop frequency must lie above the start frequency.");
}

TEST(SweepRun, MergedResultsEqualOneRunOfTheWholeSweepValueForValue) {
  const SweepRequest request{25, 33, 17};
  DeckComputation single = ComputeDeckText(SweepPieceDeck(Beam, request, 0, request.Steps));
  ASSERT_EQ(single.Fault, RunFault::None) << single.Message;
  ASSERT_EQ(single.Results.Computations.size(), 17u);
  const int cores = UsableCores();
  for (int workers : {1, 2, 3, cores, cores + 1}) {
    DeckComputation swept = ComputeSweep(Beam, request, workers);
    ASSERT_EQ(swept.Fault, RunFault::None) << swept.Message;
    ExpectSameResults(swept.Results, single.Results, std::to_string(workers) + " workers");
    EXPECT_EQ(SweepReport(swept.Results, 50), SweepReport(single.Results, 50)) << workers;
  }
}

TEST(SweepRun, StepsCarryTheirRequestedFrequencies) {
  // nec2c prints 142.19 for the step at 142.193548 MHz; the sweep's table
  // shows the step as asked, so that the steps look evenly spaced.
  const SweepRequest request{142, 143, 32};
  DeckComputation swept = ComputeSweep(Dipole, request, 2);
  ASSERT_EQ(swept.Fault, RunFault::None) << swept.Message;
  ASSERT_EQ(swept.Results.Computations.size(), 32u);
  for (int i = 0; i < 32; ++i) {
    EXPECT_DOUBLE_EQ(swept.Results.Computations[static_cast<size_t>(i)].FrequencyMHz,
                     static_cast<double>(SweepFrequency(request, i)));
  }
  EXPECT_NE(SweepReport(swept.Results, 50).find("142.193548"), std::string::npos);
}

// The Linux backend, counting the children running at once.
class CountedProcesses : public ProcessService {
 public:
  std::set<int> Running;
  std::set<std::string> Directories;
  size_t MostAtOnce = 0;
  bool Start(const ChildRequest& request, int& id, StartFault& fault, std::string& error) override {
    bool ok = LinuxProcesses().Start(request, id, fault, error);
    if (ok) Running.insert(id);
    Directories.insert(request.WorkingDirectory);
    MostAtOnce = std::max(MostAtOnce, Running.size());
    return ok;
  }
  ChildStatus Poll(int id) override {
    ChildStatus status = LinuxProcesses().Poll(id);
    // Any state but Running takes the child off the list, a failure too. A child that has exited
    // still counts until it is polled.
    if (status.State != ChildState::Running) Running.erase(id);
    return status;
  }
  void Cancel(int id) override {
    LinuxProcesses().Cancel(id);
    Running.erase(id);
  }
};

TEST(SweepRun, PiecesRunAtOnceEachInItsOwnDirectoryAndCancelLeavesNone) {
  CountedProcesses processes;
  ProcessInstall(&processes);
  // Nine steps of one each, four at a time, each in a directory of its own.
  const std::string wire = WireOf(180);
  DeckComputation done = ComputeSweep(wire, {20, 30, 9}, 4);
  EXPECT_EQ(done.Fault, RunFault::None) << done.Message;
  EXPECT_EQ(done.Results.Computations.size(), 9u);
  EXPECT_EQ(processes.Directories.size(), 9u);
  EXPECT_EQ(processes.MostAtOnce, 4u);

  SweepRun run;
  DeckComputation failure;
  ASSERT_TRUE(run.Start(wire, {20, 30, 9}, 3, -1, failure));
  EXPECT_EQ(run.Pieces(), 9);
  EXPECT_EQ(processes.Running.size(), 3u);
  run.Cancel();
  EXPECT_TRUE(processes.Running.empty());
  EXPECT_EQ(run.Finish().Fault, RunFault::Cancelled);

  // No more pieces at once than a signal can clean up after.
  SweepRun wide;
  ASSERT_TRUE(wide.Start(wire, {20, 30, 201}, 500, -1, failure));
  EXPECT_EQ(wide.Workers(), MaxLiveDirectories);
  EXPECT_EQ(processes.Running.size(), static_cast<size_t>(MaxLiveDirectories));
  wide.Cancel();
  EXPECT_TRUE(processes.Running.empty());
  ProcessInstall(nullptr);

  ProgramSubstitute missing("/nonexistent/nec2c");
  ProcessInstall(&missing);
  EXPECT_EQ(ComputeSweep(Dipole, {20, 30, 9}, 3).Fault, RunFault::EngineMissing);
  ProcessInstall(nullptr);
}

TEST(PieceRunnerTest, ProgressAfterFinishTellsWhatEnded) {
  LocalPieceRunner runner(2, -1);
  DeckComputation failure;
  const std::string deck = SweepPieceDeck(Dipole, {20, 30, 3}, 0, 3);
  ASSERT_TRUE(runner.Start({deck, deck, deck}, failure)) << failure.Message;
  while (runner.Running()) runner.WaitForAnEnd(50);
  ASSERT_EQ(runner.Finish().size(), 3u);
  const PieceProgress progress = runner.Progress();
  EXPECT_EQ(progress.PiecesDone, 3);
  EXPECT_EQ(progress.Computations, 9);
}

Computation StepAt(double megahertz, double r, double x) {
  Computation c;
  c.FrequencyMHz = megahertz;
  SourceParameters s;
  s.Impedance = {r, x};
  c.Sources.push_back(s);
  return c;
}

TEST(SweepFigures, LowestVswrAndTheBandAroundIt) {
  // VSWR against 50 ohms of a resistance r alone: r/50 above 50 ohms.
  const struct {
    std::vector<double> Resistances;  // at 10, 11, 12, ... MHz
    size_t Lowest;
    bool Band;
    double Low, High;
    bool OpenLow, OpenHigh;
  } cases[] = {
      {{200, 150, 50, 150, 200}, 2, true, 11.5, 12.5, false, false},
      {{50, 75, 150}, 0, true, 10, 11 + 1.0 / 3, true, false},
      {{150, 120, 110}, 2, false, 0, 0, false, false},
      {{200, 100, 60, 100, 50, 300}, 4, true, 11, 14.2, false, false},  // 100 ohms is VSWR 2, inside
  };
  for (const auto& c : cases) {
    NecResults sweep;
    for (size_t i = 0; i < c.Resistances.size(); ++i) sweep.Computations.push_back(StepAt(10.0 + static_cast<double>(i), c.Resistances[i], 0));
    SweepFigures f = FigureSweep(sweep, 50);
    ASSERT_TRUE(f.Given);
    EXPECT_EQ(f.Lowest, c.Lowest);
    EXPECT_EQ(f.BandGiven, c.Band);
    if (!c.Band) continue;
    EXPECT_NEAR(f.BandLowMHz, c.Low, 1e-9);
    EXPECT_NEAR(f.BandHighMHz, c.High, 1e-9);
    EXPECT_EQ(f.BandOpenLow, c.OpenLow);
    EXPECT_EQ(f.BandOpenHigh, c.OpenHigh);
  }
}

TEST(SweepTable, EverySourceHasARowAndGainsComeWithThePattern) {
  // Two sources at the first step, one at the second; the second step's
  // pattern has its maximum and F/B in the cut of phi 0.
  NecResults sweep;
  sweep.Computations = {StepAt(14, 50, 0), StepAt(14.5, 100, -20)};
  SourceParameters second;
  second.Tag = 2;
  second.Segment = 3;
  second.Impedance = {25, 5};
  sweep.Computations[0].Sources.push_back(second);
  EXPECT_FALSE(SweepHasGains(sweep));
  EXPECT_EQ(SweepTable(sweep, 50),
            (std::vector<std::string>{"      14.000000    0    0     50.0000      0.0000     1.00",
                                      "                   2    3     25.0000      5.0000     2.03",
                                      "      14.500000    0    0    100.0000    -20.0000     2.10"}));
  PatternCut cut;
  cut.PhiVaries = true;
  for (double phi : {0.0, 90.0, 180.0, 270.0}) cut.Points.push_back({Hundredths(90), Hundredths(phi), {}, {}, Hundredths(phi == 0 ? 7.5 : 1.5)});
  SummarisePatternCut(cut);
  sweep.Computations[1].Cuts.push_back(cut);
  ASSERT_TRUE(SweepHasGains(sweep));
  EXPECT_EQ(SweepTableHeading(true),
            "  Frequency MHz  Tag  Seg      R ohms      X ohms     VSWR  Gain dBi  F/B dB");
  const std::vector<std::string> table = SweepTable(sweep, 50);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0], "      14.000000    0    0     50.0000      0.0000     1.00         -       -");
  EXPECT_EQ(table[2], "      14.500000    0    0    100.0000    -20.0000     2.10      7.50    6.00");
}

}  // namespace
