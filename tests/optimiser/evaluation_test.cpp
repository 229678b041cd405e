// One evaluation: the variables applied to the model, the checks before
// nec2c, the decks and the figures read from them.
#include <gtest/gtest.h>

#include <sstream>

#include "compute/nec_run.h"
#include "nec/pattern_deck.h"
#include "optimiser/option_forms.h"
#include "compute/sweep.h"
#include "model/store.h"
#include "platform/program_substitute.h"
#include "optimiser/variables.h"
#include "segmentation/segment.h"
#include "tests/optimiser/optimiser_models.h"

namespace {

// nec2c replaced by a program that does not exist, for the test's length.
struct MissingEngine {
  // The substitute is a member so that it outlives its installation: the destructor's body
  // uninstalls it before the member is destroyed.
  ProgramSubstitute Substitute{"/nonexistent/nec2c"};
  MissingEngine() { ProcessInstall(&Substitute); }
  ~MissingEngine() { ProcessInstall(nullptr); }
};

// Sets a single frequency and leaves the rest at the defaults; tests that need a direction, a band
// or a cut fill those fields in afterwards.
Goal At(GoalKind kind, long double mhz, long double target = 0) {
  Goal g;
  g.Kind = kind;
  g.F1 = mhz;
  g.Target = target;
  return g;
}

}  // namespace

TEST(Evaluation, AModelBreakingAnErrorRuleFailsAndIsNeverComputed) {
  BuildLongDipole();
  // A vertical wire beside the dipole that the spacing moves across it.
  const int n = Model.ElementCount++;
  Model.Elements[n] = MajorElement();
  Model.Elements[n].NodeCount = 2;
  Model.Elements[n].Nodes[0] = {1, 0, -1};
  Model.Elements[n].Nodes[1] = {1, 0, 1};
  Model.Elements[n].Wire.RadiusStart = Model.Elements[n].Wire.RadiusEnd = 0.001f;
  SegmentElement(Model.Elements[n], Model.ChordsA[n], Model.ChordsB[n], true);
  OptimisationSetup setup;
  std::string problem;
  ASSERT_TRUE(SetupFor(0, 7, 29, {SpacingOf(1, 1, 0, -1.5L, 0.5L)}, {At(GoalKind::Resonance, 29)}, setup,
                       problem))
      << problem;
  // From here on a run of nec2c can only fail with the message for a missing engine. A failure
  // that names the crossing therefore shows that the rule check stopped the model before any run.
  MissingEngine missing;
  LocalPieceRunner runner(2, -1);
  Evaluation crossing;
  // Evaluate returns true for a model that breaks a rule as well; Computed, Failure and Score tell
  // how it went.
  ASSERT_TRUE(Evaluate(setup, {-1}, runner, QuietWatch().Poll, crossing));
  EXPECT_FALSE(crossing.Computed);
  EXPECT_NE(crossing.Failure.find("crosses element 1"), std::string::npos) << crossing.Failure;
  EXPECT_EQ(crossing.Score, FailedScore);
  // Apart, the model goes to the engine, which here is missing.
  Evaluation apart;
  ASSERT_TRUE(Evaluate(setup, {0}, runner, QuietWatch().Poll, apart));
  EXPECT_FALSE(apart.Computed);
  EXPECT_EQ(apart.Failure, EngineMissingMessage());
}

TEST(Evaluation, GoalsAtOneFrequencyShareOneDeckWithTheirPatterns) {
  BuildDetunedYagi();
  Goal gain = At(GoalKind::Gain, 145);
  gain.Theta = 90;
  gain.Phi = 0;
  const std::vector<Goal> goals = {At(GoalKind::Impedance, 145, 50), gain, At(GoalKind::FrontToBack, 145, 10),
                                   At(GoalKind::Efficiency, 145, 90), At(GoalKind::Resonance, 144)};
  OptimisationSetup setup;
  std::string problem;
  ASSERT_TRUE(SetupFor(1, 6, 145, {LengthOf(1, 0.9L, 1.1L)}, goals, setup, problem)) << problem;
  const EvaluationDecks decks = WriteEvaluationDecks(setup.Deck, PlanGeometry(Model), goals, 4);
  // Four goals at 145 MHz and one at 144 need two decks, one per frequency, although up to four
  // are allowed.
  ASSERT_EQ(decks.Decks.size(), 2u);
  // One entry per goal, in the order of goals: the index of the deck that holds its figures.
  EXPECT_EQ(decks.FirstDeck, (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_NE(decks.Decks[0].find("RP  0    1    1    0   90.0000    0.0000"), std::string::npos) << decks.Decks[0];
  // Resonance, the only goal at 144 MHz, needs no pattern, so its deck has no RP card.
  EXPECT_EQ(decks.Decks[1].find("RP"), std::string::npos) << decks.Decks[1];
  LocalPieceRunner runner(2, -1);
  Evaluation e;
  ASSERT_TRUE(Evaluate(setup, {1}, runner, QuietWatch().Poll, e));
  ASSERT_TRUE(e.Computed) << e.Failure;
  for (const GoalFigure& f : e.Figures) EXPECT_TRUE(f.Given);
  // The direction's gain is the phi = 0 cut's at theta = 90.
  const DeckComputation whole = ComputeDeckText(decks.Decks[0]);
  ASSERT_EQ(whole.Fault, RunFault::None);
  // Without this flag the test would pass when the cut has no point at theta = 90 and nothing was
  // compared.
  bool found = false;
  for (const PatternPoint& p : whole.Results.Computations[0].Cuts[0].Points) {
    if (p.Theta == 90) {
      // Both numbers are read from nec2c's results for the same deck, so they must be equal to the
      // last digit.
      EXPECT_EQ(p.Total, e.Figures[1].Value);
      found = true;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(e.Figures[3].Value, 100);  // no loss in perfect wires
  EXPECT_TRUE(e.Figures[3].Met);
}

// The highest TOTAL gain of each pattern table in nec2c's output text, in
// the order of the RP cards.
std::vector<double> HighestGainOfEachTable(const std::string& output) {
  std::vector<double> highest;
  size_t at = 0;
  while ((at = output.find("RADIATION PATTERNS", at)) != std::string::npos) {
    // DEGREES stands in the last heading line, so the rows start on the line after it.
    at = output.find("DEGREES", at);
    at = output.find('\n', at) + 1;
    // Lower than any gain nec2c prints, nulls included, so the first row always replaces it.
    double top = -1e30;
    for (;;) {
      const size_t end = output.find('\n', at);
      std::istringstream row(output.substr(at, end - at));
      double theta, phi, vertical, horizontal, total;
      // A table ends at the first line that does not start with five numbers. The total is the
      // fifth; the columns behind it are not read.
      if (!(row >> theta >> phi >> vertical >> horizontal >> total)) break;
      top = std::max(top, total);
      at = end + 1;
    }
    highest.push_back(top);
  }
  return highest;
}

TEST(Evaluation, AGainGoalOverACutIsTheHighestGainNec2cPrintsInThatCut) {
  BuildDetunedYagi();
  std::vector<Goal> goals(3);
  std::string problem;
  ASSERT_TRUE(ReadGoal("gain:145:cuts", goals[0], problem)) << problem;
  ASSERT_TRUE(ReadGoal("gain:145:theta=60", goals[1], problem)) << problem;
  ASSERT_TRUE(ReadGoal("gain:145:phi=90", goals[2], problem)) << problem;
  const std::vector<Variable> variables = {LengthOf(0, 0.9L, 1.15L)};
  OptimisationSetup setup;
  ASSERT_TRUE(SetupFor(1, 6, 145, variables, goals, setup, problem)) << problem;
  LocalPieceRunner runner(2, -1);
  Evaluation e;
  ASSERT_TRUE(Evaluate(setup, {1.08L}, runner, QuietWatch().Poll, e));
  ASSERT_TRUE(e.Computed) << e.Failure;
  // The written model's deck (its cuts phi = 0 and theta = 90) with the two
  // named cuts added, computed by nec2c.
  ASSERT_TRUE(ApplyVariables(*setup.Start, variables, {1.08L}, problem)) << problem;
  // ApplyVariables has just put the length of 1.08 into the global Model, which PatternDeckText
  // writes from. Building the deck earlier would describe another antenna than the one evaluated.
  PatternDeckAnswers answers;
  answers.Frequency = 145;
  answers.Sources.Count = 1;
  // Element 1 and segment 6 are the same feed that SetupFor was given above.
  answers.Sources.Entries[0] = {1, 6, 1, 0};
  std::string deck = PatternDeckText(answers);
  // The cards go in front of the closing EN card, behind the deck's own patterns, so their tables
  // come third and fourth. The first sweeps phi over 360 steps of 1 degree at theta = 60, the
  // second theta from 0 to 180 at phi = 90.
  deck.insert(deck.rfind("EN"), "RP 0 1 360 0 60 -180 1 1\r\nRP 0 181 1 0 0 90 1 1\r\n");
  const DeckComputation run = ComputeDeckText(deck, KeepOutput::Yes);
  ASSERT_EQ(run.Fault, RunFault::None) << run.Message;
  const std::vector<double> tables = HighestGainOfEachTable(run.Output);
  // The checks below index the tables by position: two for the deck's own cuts, then theta = 60
  // and phi = 90.
  ASSERT_EQ(tables.size(), 4u) << run.Output;
  EXPECT_EQ(e.Figures[0].Value, std::max(tables[0], tables[1]));
  EXPECT_EQ(e.Figures[1].Value, tables[2]);
  EXPECT_EQ(e.Figures[2].Value, tables[3]);
  // Each is a figure of its own: the cuts differ.
  EXPECT_NE(tables[2], tables[3]);
  EXPECT_EQ(GoalName(goals[1]), "max gain, cut theta = 60 at 145 MHz");
}

TEST(Evaluation, FrontToBackAndTheGainOverTheDecksCutsReadOnlyTheDecksOwnCuts) {
  // The deck's cut, then one a gain goal added with a higher maximum.
  Computation c;
  c.Cuts.resize(2);
  // The points keep their defaults; the figures must come from the maxima and ratios set below.
  for (PatternCut& cut : c.Cuts) cut.Points.resize(3);
  c.Cuts[0].MaxGain = 5;
  c.Cuts[0].FrontToBackGiven = true;
  c.Cuts[0].FrontToBack = 12;
  c.Cuts[1].MaxGain = 8;
  c.Cuts[1].FrontToBackGiven = true;
  c.Cuts[1].FrontToBack = 2;
  Goal cuts = At(GoalKind::Gain, 145);
  cuts.Over = GainOver::DeckCuts;
  const Goal fb = At(GoalKind::FrontToBack, 145, 10);
  // The last argument is the number of cuts that belong to the deck. With 1, the second cut's
  // ratio of 2 is ignored, and 12 meets the target of 10; without it, as in the last check, the
  // gain is the higher of 5 and 8.
  EXPECT_EQ(FigurePoint(fb, c, 50, 1).Value, 12);
  EXPECT_TRUE(FigurePoint(fb, c, 50, 1).Met);
  EXPECT_EQ(FigurePoint(cuts, c, 50, 1).Value, 5);
  EXPECT_EQ(FigurePoint(cuts, c, 50).Value, 8);  // every cut the deck's
}

TEST(Evaluation, ABandSplitIntoPiecesReadsAsOneRunOfItsFrequencies) {
  BuildDetunedYagi();
  Goal band = At(GoalKind::Vswr, 144, 3);
  band.F2 = 146;
  band.Points = 2;
  OptimisationSetup setup;
  std::string problem;
  ASSERT_TRUE(SetupFor(1, 6, 145, {LengthOf(1, 0.9L, 1.1L)}, {band}, setup, problem)) << problem;
  // Enough points that a small deck's band goes in more than one piece.
  band.Points = 3 * FewestStepsPerPiece(setup.Deck.Head + setup.Deck.Geometry + setup.Deck.Controls) + 1;
  // SetupFor was given the band with 2 points, because the number wanted depends on the deck it
  // builds. The goal in setup therefore has to be replaced, or Evaluate would compute the short
  // band.
  setup.Goals = {band};
  const EvaluationDecks decks = WriteEvaluationDecks(setup.Deck, PlanGeometry(Model), {band}, 3);
  EXPECT_GE(decks.Decks.size(), 2u);
  LocalPieceRunner runner(3, -1);
  Evaluation e;
  ASSERT_TRUE(Evaluate(setup, {1}, runner, QuietWatch().Poll, e));
  ASSERT_TRUE(e.Computed) << e.Failure;
  const EvaluationDecks whole = WriteEvaluationDecks(setup.Deck, PlanGeometry(Model), {band}, 1);
  // Allowing a single piece gives the undivided band as the reference.
  ASSERT_EQ(whole.Decks.size(), 1u);
  const DeckComputation one = ComputeDeckText(whole.Decks[0]);
  ASSERT_EQ(one.Fault, RunFault::None) << one.Message;
  ASSERT_EQ(one.Results.Computations.size(), static_cast<size_t>(band.Points));
  const GoalFigure reference = FigureVswr(band, one.Results, 50);
  EXPECT_EQ(e.Figures[0].Value, reference.Value);
  // Equal frequencies as well as equal values show that the pieces were joined in the right order.
  EXPECT_EQ(e.Figures[0].AtMHz, reference.AtMHz);
  EXPECT_EQ(e.Figures[0].Met, reference.Met);
}

TEST(Evaluation, VariablesMoveTheModelAsTheEditorsWould) {
  ResetModelStore();
  Model.NominalSegmentLength = 0.1f;
  // Two wires joined at (0, 0, 1): a vertical and a sloping one.
  for (const auto& [a, b] : {std::pair<Vector3, Vector3>{{0, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 2}}}) {
    const int n = Model.ElementCount++;
    Model.Elements[n] = MajorElement();
    Model.Elements[n].NodeCount = 2;
    Model.Elements[n].Nodes[0] = a;
    Model.Elements[n].Nodes[1] = b;
    Model.Elements[n].Wire.RadiusStart = 0.002f;
    Model.Elements[n].Wire.RadiusEnd = 0.001f;
    SegmentElement(Model.Elements[n], Model.ChordsA[n], Model.ChordsB[n], true);
  }
  const ModelStore start = Model;
  // The two wires have four ends but three distinct nodes, as the joint counts once.
  ASSERT_EQ(MajorNodes(start).size(), 3u);
  Variable node;
  node.Kind = VariableKind::NodeCoordinate;
  node.First = 1;  // (0, 0, 1), shared
  // Axis 2 is z, so the values given for this variable are the joint's new height.
  node.Axis = 2;
  Variable length = LengthOf(1, 0.5L, 2);
  length.Anchor = LengthAnchor::Node0;
  Variable radius;
  radius.Kind = VariableKind::Radius;
  radius.First = 0;
  std::string problem;
  ASSERT_TRUE(ApplyVariables(start, {node, radius}, {1.5L, 0.004L}, problem)) << problem;
  EXPECT_FLOAT_EQ(Model.Elements[0].Nodes[1].z, 1.5f);
  // The joint belongs to both wires, so both ends must move or the wires would come apart.
  EXPECT_FLOAT_EQ(Model.Elements[1].Nodes[0].z, 1.5f);
  // The wire now runs from z = 0 to 1.5, and 1.5 / 0.1 = 15.
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 15);  // segmented again at 0.1 m
  EXPECT_FLOAT_EQ(Model.Elements[0].Wire.RadiusStart, 0.004f);
  // The variable sets the start radius and scales the end by the same factor: 0.002 to 0.004
  // doubles it, so 0.001 becomes 0.002.
  EXPECT_FLOAT_EQ(Model.Elements[0].Wire.RadiusEnd, 0.002f);  // the taper kept
  ASSERT_TRUE(ApplyVariables(start, {length}, {2}, problem)) << problem;
  // The joint is back at z = 1 although the last call moved it to 1.5: each call begins from
  // start, not from what Model holds. The value 2 is a factor on the length, so with node 0 fixed
  // the span (1, 0, 1) becomes (2, 0, 2) and ends at (2, 0, 3).
  EXPECT_FLOAT_EQ(Model.Elements[1].Nodes[0].z, 1);
  EXPECT_FLOAT_EQ(Model.Elements[1].Nodes[1].x, 2);
  EXPECT_FLOAT_EQ(Model.Elements[1].Nodes[1].z, 3);
  // A node moved onto another leaves a wire of no length: refused, with why.
  EXPECT_FALSE(ApplyVariables(start, {node}, {0}, problem));
  // At z = 0 the joint falls on the first wire's other end, so the reason must name element 0;
  // element 1 still has a length.
  EXPECT_NE(problem.find("element 0"), std::string::npos) << problem;
}
