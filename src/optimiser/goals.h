// The goals of an optimisation read from computed results: each goal's
// figure, whether it is met, and the shortfall the search minimises.
#pragma once

#include <string>
#include <vector>

#include "compute/nec_results.h"
#include "optimiser/optimisation.h"

struct GoalFigure {
  bool Given = false;   // the results hold what the goal reads
  double Value = 0;     // the worst VSWR, R, X, gain (dBi), F/B (dB), efficiency (%)
  double Reactance = 0; // the impedance goal's X
  double AtMHz = 0;     // where the VSWR is worst
  bool Met = false;
  double Shortfall = 0;  // 0 when a goal with a threshold is met; weighted into the score
};

// Why the goal cannot be computed ("" when it can): frequencies, points,
// targets out of range.
std::string GoalProblem(const Goal& goal);
// Why the goal cannot be read from a deck that computes no pattern cut of
// its own ("" when it can): F/B and the gain over the deck's cuts.
std::string GoalNeedsDeckCuts(const Goal& goal);
// True when the goal only aims higher (the gain) and so is never finished.
bool GoalHasNoThreshold(const Goal& goal);

// The VSWR goal's figure from its sweep (one computation per point).
GoalFigure FigureVswr(const Goal& goal, const NecResults& sweep, long double referenceOhms);
// A goal at one frequency (a VSWR goal of one point too) from that
// frequency's computation, whose first `deckCuts` cuts are the deck's own
// (F/B and the gain over the deck's cuts read those; -1: all of them).
GoalFigure FigurePoint(const Goal& goal, const Computation& computation, long double referenceOhms,
                       int deckCuts = -1);

// The shortfall of an evaluation that could not be computed.
constexpr double FailedScore = 1.0e4;
