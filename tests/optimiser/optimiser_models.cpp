/*
 * Builds small wire antennas in the global model store and turns them into optimisation setups for
 * the tests. A builder resets the store, sets the nominal segment length, then adds wires that are
 * segmented as they are added. SetupFor writes the deck of whatever the store holds and hands it
 * to PrepareSetup with the variables and goals, so a builder has to run first; SetupForCase does
 * both in that order. The small Goal and Variable makers fill the fields their kind needs and
 * leave the rest at the defaults.
 */
#include "tests/optimiser/optimiser_models.h"

#include "model/store.h"
#include "nec/pattern_deck.h"
#include "segmentation/segment.h"

int AddWireAlongY(float x, float length, float radius) {
  const int n = Model.ElementCount++;
  MajorElement& e = Model.Elements[n];
  // Clears the slot, so that nothing an earlier model left there carries over into this wire.
  e = MajorElement();
  e.NodeCount = 2;
  e.Nodes[0] = {x, -length / 2, 0};
  e.Nodes[1] = {x, length / 2, 0};
  e.Wire.RadiusStart = radius;
  e.Wire.RadiusEnd = radius;
  SegmentElement(e, Model.ChordsA[n], Model.ChordsB[n], true);
  return n;
}

void BuildLongDipole() {
  ResetModelStore();
  // Set before the wire is added, because AddWireAlongY segments it at once: 5.15 / 0.4 = 12.9
  // gives 13 segments, with segment 7 in the middle.
  Model.NominalSegmentLength = 0.4f;
  Model.SegmentLengthGiven = true;
  AddWireAlongY(0, 5.15f, 0.001f);
}

void BuildDetunedYagi() {
  ResetModelStore();
  Model.NominalSegmentLength = 0.09f;
  Model.SegmentLengthGiven = true;
  AddWireAlongY(0.0f, 0.96f, 0.003f);
  AddWireAlongY(0.30f, 0.90f, 0.003f);
  AddWireAlongY(0.55f, 0.96f, 0.003f);
}

void BuildTrapDipole() {
  ResetModelStore();
  Model.NominalSegmentLength = 0.25f;
  Model.SegmentLengthGiven = true;
  // Six ends make five wires, wire k from ends[k] to ends[k + 1]. Neighbours take their common end
  // from the same entry, so they meet exactly. Wires 1 and 3 are the 0.25 m pieces that carry the
  // traps.
  const float ends[] = {-3.9f, -2.625f, -2.375f, 2.375f, 2.625f, 3.9f};
  for (int k = 0; k < 5; ++k) {
    const int n = Model.ElementCount++;
    MajorElement& e = Model.Elements[n];
    e = MajorElement();
    e.NodeCount = 2;
    e.Nodes[0] = {0, ends[k], 0};
    e.Nodes[1] = {0, ends[k + 1], 0};
    e.Wire.RadiusStart = e.Wire.RadiusEnd = 0.001f;
    SegmentElement(e, Model.ChordsA[n], Model.ChordsB[n], true);
  }
  for (int trap : {1, 3}) {
    LoadRecord& load = Model.Electrical.Loads[Model.Electrical.LoadCount++];
    load.Kind = LoadKind::Parallel;
    // The load covers its wire from segment 1 to the last one, so the wire must be segmented
    // before this reads the count.
    load.At = {static_cast<int16_t>(trap), 1, Model.Elements[trap].Subdivisions[0]};
    load.Inductance = 1.3e-6f;
    load.Capacitance = 24e-12f;
  }
}

bool SetupFor(int element, int segment, long double mhz, const std::vector<Variable>& variables,
              const std::vector<Goal>& goals, OptimisationSetup& setup, std::string& problem) {
  PatternDeckAnswers answers;
  answers.Frequency = mhz;
  answers.Sources.Count = 1;
  answers.Sources.Entries[0] = {static_cast<uint8_t>(element), static_cast<int16_t>(segment), 1, 0};
  // Drops whatever an earlier use left in the caller's setup before the new variables and goals go
  // in.
  setup = {};
  setup.Variables = variables;
  setup.Goals = goals;
  return PrepareSetup(PatternDeckText(answers), setup, problem);
}

Goal Resonance(long double mhz) {
  Goal g;
  g.Kind = GoalKind::Resonance;
  g.F1 = mhz;
  return g;
}

Goal Band(long double low, long double high, int points, long double vswr) {
  Goal g;
  g.Kind = GoalKind::Vswr;
  g.F1 = low;
  g.F2 = high;
  g.Points = points;
  g.Target = vswr;
  return g;
}

Goal FrontToBack(long double mhz, long double decibels) {
  Goal g;
  g.Kind = GoalKind::FrontToBack;
  g.F1 = mhz;
  g.Target = decibels;
  return g;
}

// The bounds are factors of the model's length, not metres: 0.935 on the 5.15 m dipole is about
// 4.82 m. They must hold 1, the model as it stands.
Variable LengthOf(int element, long double low, long double high) {
  Variable v;
  v.Kind = VariableKind::WireLength;
  v.First = element;
  v.Min = low;
  v.Max = high;
  return v;
}

// Moves elements first to last together along the axis (0 is x, 1 is y). The bounds are shifts in
// metres from where the model has them, so they hold 0.
Variable SpacingOf(int first, int last, int axis, long double low, long double high) {
  Variable v;
  v.Kind = VariableKind::Spacing;
  v.First = first;
  v.Last = last;
  v.Axis = axis;
  v.Min = low;
  v.Max = high;
  return v;
}

// The order is part of the contract: the population tests take the dipole as case 0 and the Yagi
// as case 1.
std::vector<TestCase> TestCases() {
  const Goal fb = FrontToBack(145, 15);
  Variable outerLeft, outerRight, trapLeft, trapRight, innerLeft, innerRight;
  outerLeft.Kind = outerRight.Kind = innerLeft.Kind = innerRight.Kind = VariableKind::NodeCoordinate;
  outerLeft.Axis = outerRight.Axis = innerLeft.Axis = innerRight.Axis = 1;
  outerLeft.First = 0, outerLeft.Min = -5, outerLeft.Max = -3.5L;
  outerRight.First = 5, outerRight.Min = 3.5L, outerRight.Max = 5;
  innerLeft.First = 2, innerLeft.Min = -2.5L, innerLeft.Max = -2.2L;
  innerRight.First = 3, innerRight.Min = 2.2L, innerRight.Max = 2.5L;
  trapLeft.Kind = trapRight.Kind = VariableKind::LoadValue;
  trapLeft.Axis = trapRight.Axis = 1;
  trapLeft.First = 1, trapRight.First = 2;
  trapLeft.Min = trapRight.Min = 0.8e-6L;
  trapLeft.Max = trapRight.Max = 2e-6L;
  return {
      {"dipole", BuildLongDipole, 0, 7, 29, {LengthOf(0, 0.935L, 1.0L)}, {Resonance(29)}},
      {"yagi", BuildDetunedYagi, 1, 6, 145,
       {LengthOf(0, 0.9L, 1.15L), LengthOf(1, 0.9L, 1.15L), LengthOf(2, 0.85L, 1.1L), SpacingOf(1, 2, 0, -0.1L, 0.15L),
        SpacingOf(2, 2, 0, -0.1L, 0.15L)},
       {Band(144, 146, 5, 2), fb}},
      {"trap", BuildTrapDipole, 2, 10, 14.2L,
       {outerLeft, outerRight, trapLeft, trapRight, innerLeft, innerRight},
       {Band(14.2L, 14.2L, 1, 1.5L), Band(28.5L, 28.5L, 1, 1.5L)}},
  };
}

bool SetupForCase(const TestCase& c, OptimisationSetup& setup, std::string& problem) {
  c.Build();
  return SetupFor(c.Element, c.Segment, c.Mhz, c.Variables, c.Goals, setup, problem);
}

SearchWatch QuietWatch(int* evaluations) {
  SearchWatch watch;
  watch.Poll = [] { return true; };
  if (evaluations) {
    // The pointer is copied into the watch, so the counter must outlive it.
    watch.Evaluated = [evaluations](const SearchReport&, const Evaluation&, const std::vector<long double>&) {
      ++*evaluations;
    };
  }
  return watch;
}
