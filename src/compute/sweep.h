// A frequency sweep of a deck: its steps computed without pattern cards,
// split into independent decks whose results merge into those of one run.
// The split and the merge are pure (deck text in, results record out), so
// the pieces can be run anywhere.
#pragma once

#include <string>
#include <vector>

#include "compute/nec_results.h"

constexpr int FewestSweepSteps = 2;
constexpr int MostSweepSteps = 201;

struct SweepRequest {
  long double StartMHz = 0;
  long double StopMHz = 0;
  int Steps = 0;  // FewestSweepSteps .. MostSweepSteps, both ends included
  bool KeepPattern = false;  // each step computes the deck's first pattern
};

// Why the request cannot be swept ("" when it can).
std::string SweepRequestProblem(const SweepRequest& request);
// The frequency of step `step` (0 .. Steps - 1).
long double SweepFrequency(const SweepRequest& request, int step);

// The deck computing steps first .. first + count - 1: its comment and
// geometry and the program cards of its first computation, without its
// frequency, pattern, near-field and plot cards, then one FR card, XQ, EN;
// with KeepPattern, the first computation's RP cards in place of XQ.
std::string SweepPieceDeck(const std::string& deckText, const SweepRequest& request, int first,
                           int count);
// True when the deck's first computation asks for a radiation pattern.
bool DeckHasPattern(const std::string& deckText);
// One piece per worker (at most one per step), in frequency order, of
// nearly equal steps.
struct SweepPiece {
  int First = 0;
  int Count = 0;
  std::string Deck;
};
std::vector<SweepPiece> SplitSweep(const std::string& deckText, const SweepRequest& request,
                                   int pieces);
// The pieces for `workers` runs at once, in frequency order. A step whose
// work outweighs a run's start gets a piece of its own, so that the runs
// take steps as they free up and end together; a short step (a small deck)
// goes in blocks of several, each a share of the steps still left, never
// fewer steps than make a run's start a small part of it, so that starts do
// not dominate. One worker takes the sweep in one piece.
std::vector<SweepPiece> PlanSweep(const std::string& deckText, const SweepRequest& request,
                                  int workers);
// The least steps of a piece of this deck's sweeps (1 for a large deck).
int FewestStepsPerPiece(const std::string& deckText);
// The pieces' results, in the order given, as one run's: the structure of
// the first, the computations of all; incomplete when any piece is.
NecResults MergeSweepResults(const std::vector<NecResults>& pieces);

// nec2c prints frequencies to five digits (142.19 for 142.193548): each
// computation that is a step of `request` takes the step's frequency.
void TakeRequestedFrequencies(NecResults& sweep, const SweepRequest& request);

// The numbers of a sweep at a glance, for its first source.
struct SweepFigures {
  bool Given = false;    // every step has a source
  size_t Lowest = 0;     // the step of the lowest VSWR
  double LowestVswr = 0;
  bool BandGiven = false;  // VSWR <= 2 around the lowest
  double BandLowMHz = 0, BandHighMHz = 0;  // edges, interpolated between steps
  bool BandOpenLow = false, BandOpenHigh = false;  // the band runs past the sweep's end
};
SweepFigures FigureSweep(const NecResults& sweep, long double referenceOhms);

// The sweep as aligned text (for --sweep; its CSV is ResultsCsv's).
std::string SweepReport(const NecResults& sweep, long double referenceOhms);
// True when the sweep kept the deck's pattern at its steps.
bool SweepHasGains(const NecResults& sweep);
// The table's rows of one step, one per source (the frequency on the first):
// "      14.000000    1    6     73.1200     -2.3100     1.47", with the
// whole pattern's maximum gain and its F/B when `gains`.
std::vector<std::string> SweepTableRows(const Computation& step, long double referenceOhms,
                                        bool gains);
std::string SweepTableHeading(bool gains);
// The table of the whole sweep, row by row.
std::vector<std::string> SweepTable(const NecResults& sweep, long double referenceOhms);
