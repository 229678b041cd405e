// What an optimisation varies, what it aims at and how it searches: plain
// values that the tables, the command line and the search share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class VariableKind {
  NodeCoordinate,  // a major node's x, y or z in metres; every element node on it moves
  WireLength,      // a wire element's length as a factor of its start length
  Spacing,         // elements First..Last moved along an axis by an offset in metres
  Radius,          // a wire element's radius in metres (a taper keeps its ratio)
  LoadValue,       // R (ohms), L (henries) or C (farads) of the model's load First (from 1)
  LineLength,      // the length in metres of the model's transmission line First (from 1)
};

// Where a wire whose length changes stays put.
enum class LengthAnchor { Centre, Node0, Node1 };

struct Variable {
  VariableKind Kind = VariableKind::WireLength;
  int First = 0;  // the element, or the major node (numbered as MajorNodes lists them)
  int Last = 0;   // the last element of a spacing range
  int Axis = 0;   // 0 x, 1 y, 2 z; for a load 0 R, 1 L, 2 C
  LengthAnchor Anchor = LengthAnchor::Centre;
  long double Min = 0, Max = 0;
};

enum class GoalKind {
  Vswr,         // VSWR at most Target across F1..F2 at Points points (1: at F1 = F2)
  Impedance,    // R and X near Target, TargetX at F1
  Resonance,    // X = 0 at F1
  Gain,         // the largest gain at F1, over what Over names
  FrontToBack,  // F/B at least Target dB at F1
  Efficiency,   // efficiency at least Target percent at F1
};

// Where a gain goal reads its gain.
enum class GainOver {
  Direction,  // towards Theta, Phi
  DeckCuts,   // the highest gain in any of the deck's pattern cuts
  ThetaCut,   // the highest in a cut at constant theta Theta, phi all round
  PhiCut,     // the highest in a cut at constant phi Phi, theta as the deck writer sweeps it
};

struct Goal {
  GoalKind Kind = GoalKind::Resonance;
  long double F1 = 0, F2 = 0;  // MHz
  int Points = 1;
  long double Target = 0;
  long double TargetX = 0;
  long double Theta = 90, Phi = 0;  // degrees
  GainOver Over = GainOver::Direction;
  long double Weight = 1;
};

enum class SearchMethod { Local, Global };

struct SearchSettings {
  SearchMethod Method = SearchMethod::Local;
  int Evaluations = 200;  // at most
  long double Seconds = 0;  // at most; 0: no limit
  uint32_t Seed = 1;
};

// How near the goals without a threshold of their own count as met.
constexpr long double ResonanceOhms = 0.5L;      // |X| below
constexpr long double ImpedanceOhms = 1.0L;      // |Z - target| below this, or
constexpr long double ImpedanceFraction = 0.02L;  // below this part of |target|
