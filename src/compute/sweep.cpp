/*
 * Cuts a frequency sweep of an antenna deck into smaller decks that can run independently, and
 * turns their parsed results back into one sweep with its figures and text table. SplitSweep or
 * PlanSweep picks the step ranges and SweepPieceDeck writes the deck of each range.
 * MergeSweepResults joins the outputs, TakeRequestedFrequencies restores digits lost in printing,
 * and FigureSweep and SweepReport read the result. The functions share no state, but a request
 * must first pass SweepRequestProblem, because later code divides by Steps - 1 and by the width
 * between steps.
 */
#include "compute/sweep.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "compute/deck_size.h"
#include "compute/pattern_summary.h"
#include "compute/reflection.h"
#include "compute/results_text.h"

namespace {

// SweepReport prints this limit as a literal 2, so the two must change together.
constexpr double BandVswr = 2.0;
constexpr long double LowestMHz = 1e-6L;  // the range NEC accepts is far wider than used
constexpr long double HighestMHz = 1e6L;

// The first two characters after leading blanks, in upper case ("  gw 1" gives "GW"); a blank line
// gives "".
std::string Mnemonic(const std::string& line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos) return "";
  std::string card = line.substr(at, 2);
  for (char& c : card) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return card;
}

bool EndsTheFirstComputation(const std::string& card) {
  return card == "XQ" || card == "RP" || card == "NE" || card == "NH" || card == "EN";
}

bool LeftOut(const std::string& card) { return card == "FR" || card == "PL"; }

// The VSWR of a step's first source; 1E9 for a total reflection.
double StepVswr(const Computation& step, long double reference) {
  // Needs at least one source; FigureSweep checks every step for that before it calls here.
  Match m = MatchAgainst(step.Sources[0].Impedance, reference);
  return m.VswrFinite ? static_cast<double>(m.Vswr) : 1e9;
}

// The frequency between steps a and b where the VSWR crosses the band's edge.
double Crossing(const NecResults& sweep, size_t a, size_t b, long double reference) {
  double va = StepVswr(sweep.Computations[a], reference), vb = StepVswr(sweep.Computations[b], reference);
  double fa = sweep.Computations[a].FrequencyMHz, fb = sweep.Computations[b].FrequencyMHz;
  if (va == vb) return fa;
  // Linear interpolation: VSWR 2.5 at 14.0 MHz and 1.5 at 14.1 MHz give 14.05 MHz. A total
  // reflection's 1E9 puts the edge almost on the other step.
  return fa + (fb - fa) * (BandVswr - va) / (vb - va);
}

}  // namespace

std::string SweepRequestProblem(const SweepRequest& r) {
  if (r.Steps < FewestSweepSteps || r.Steps > MostSweepSteps) {
    return "A sweep has " + std::to_string(FewestSweepSteps) + " to " + std::to_string(MostSweepSteps) +
           " steps.";
  }
  // Written as a negated conjunction so that a NaN, which fails every comparison, is rejected too.
  if (!(r.StartMHz >= LowestMHz && r.StartMHz <= HighestMHz && r.StopMHz >= LowestMHz &&
        r.StopMHz <= HighestMHz)) {
    return "The frequencies of a sweep lie between 0.000001 and 1000000 MHz.";
  }
  if (!(r.StopMHz > r.StartMHz)) return "The stop frequency must lie above the start frequency.";
  return "";
}

long double SweepFrequency(const SweepRequest& r, int step) {
  // Dividing by Steps - 1 puts both ends on steps: 14 to 14.35 MHz in 8 steps are 0.05 MHz apart,
  // and step 3 is 14.15.
  return r.StartMHz + (r.StopMHz - r.StartMHz) * step / (r.Steps - 1);
}

namespace {

// The deck's cards up to its first computation without FR and PL cards,
// and that computation's RP cards (up to its XQ or the first card of
// another computation).
void FirstComputation(const std::string& deckText, std::string& cards, std::string& pattern) {
  // Appends to both strings, so callers pass them empty. The card that sets cardsDone is itself
  // examined below in the same pass, so a first RP is collected, while a first XQ or EN returns
  // with no pattern.
  bool cardsDone = false;
  size_t at = 0;
  while (at < deckText.size()) {
    size_t end = deckText.find('\n', at);
    if (end == std::string::npos) end = deckText.size();
    std::string line = deckText.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string card = Mnemonic(line);
    if (!cardsDone && EndsTheFirstComputation(card)) cardsDone = true;
    if (cardsDone) {
      if (card == "RP") {
        pattern += line + "\n";
      } else if (card != "NE" && card != "NH" && card != "PL") {
        return;
      }
      continue;
    }
    if (!LeftOut(card)) cards += line + "\n";
  }
}

}  // namespace

std::string SweepPieceDeck(const std::string& deckText, const SweepRequest& request, int first,
                           int count) {
  std::string deck, pattern;
  FirstComputation(deckText, deck, pattern);
  // The width comes from the whole request, not the piece, which keeps all pieces on one grid. For
  // 14 to 14.35 MHz in 8 steps, the piece with first 4 and count 4 gets "FR 0 4 0 0 14.2 0.05".
  const long double step = (request.StopMHz - request.StartMHz) / (request.Steps - 1);
  deck += Printed("FR 0 %d 0 0 %.12Lg %.12Lg\n", count, SweepFrequency(request, first), step);
  // An RP card starts the computation by itself, so XQ is needed only when no pattern is kept or
  // the deck has none.
  deck += request.KeepPattern && !pattern.empty() ? pattern : "XQ 0\n";
  deck += "EN\n";
  return deck;
}

// Uses the same scan as SweepPieceDeck, so true means that KeepPattern will have RP cards to keep.
bool DeckHasPattern(const std::string& deckText) {
  std::string cards, pattern;
  FirstComputation(deckText, cards, pattern);
  return !pattern.empty();
}

std::vector<SweepPiece> SplitSweep(const std::string& deckText, const SweepRequest& request,
                                   int pieces) {
  // At most one piece per step, so no piece of a valid request is empty.
  pieces = std::clamp(pieces, 1, std::max(1, request.Steps));
  std::vector<SweepPiece> split;
  int first = 0;
  for (int i = 0; i < pieces; ++i) {
    // The first Steps % pieces pieces take one extra step: 10 steps in 4 pieces are 3, 3, 2 and 2.
    int count = request.Steps / pieces + (i < request.Steps % pieces ? 1 : 0);
    split.push_back({first, count, SweepPieceDeck(deckText, request, first, count)});
    first += count;
  }
  return split;
}

int FewestStepsPerPiece(const std::string& deckText) {
  // A step's work in nec2c starts: filling the matrix grows with the
  // square of the unknowns, factoring it with the cube (measured: 117
  // segments take about one start a step, 1,500 segments about 700).
  constexpr long double FillSquaresPerStart = 11000.0L;
  constexpr long double FactorCubesPerStart = 6.0e6L;
  constexpr long double StartsOfWorkPerStart = 2;
  const long double n = static_cast<long double>(EstimateDeckSize(deckText).Unknowns());
  // For 117 unknowns this is about 1.24 + 0.27 = 1.51 starts, below the threshold of 2, so a piece
  // needs ceil(2 / 1.51) = 2 steps.
  const long double starts = n * n / FillSquaresPerStart + n * n * n / FactorCubesPerStart;
  if (starts >= StartsOfWorkPerStart) return 1;
  // The floor of 1e-6 prevents a division by zero for a deck without unknowns, and the cap is
  // applied before the cast to int.
  return static_cast<int>(std::min<long double>(MostSweepSteps, std::ceil(StartsOfWorkPerStart / std::max(starts, 1e-6L))));
}

std::vector<SweepPiece> PlanSweep(const std::string& deckText, const SweepRequest& request,
                                  int workers) {
  if (workers <= 1) return SplitSweep(deckText, request, 1);
  const int fewest = FewestStepsPerPiece(deckText);
  std::vector<SweepPiece> plan;
  for (int first = 0; first < request.Steps;) {
    const int left = request.Steps - first;
    // The share is the steps left over twice the workers, rounded up, so blocks shrink as the
    // sweep runs out. With 100 steps, 4 workers and a fewest of 5 they begin 13, 11, 10, 9 and
    // settle at 5; the last takes what is left, here 1.
    int count = fewest == 1 ? 1 : std::max(fewest, (left + 2 * workers - 1) / (2 * workers));
    count = std::min(count, left);
    plan.push_back({first, count, SweepPieceDeck(deckText, request, first, count)});
    first += count;
  }
  return plan;
}

// Joins in the order given without sorting; FigureSweep relies on neighbouring entries being
// neighbouring frequencies. No pieces give a default record.
NecResults MergeSweepResults(const std::vector<NecResults>& pieces) {
  NecResults merged;
  if (pieces.empty()) return merged;
  merged = pieces.front();
  merged.Computations.clear();
  for (const NecResults& piece : pieces) {
    if (!piece.Complete) {
      merged.Complete = false;
      // The first error text found is kept; later ones do not replace it.
      if (merged.Error.empty()) merged.Error = piece.Error;
    }
    merged.Computations.insert(merged.Computations.end(), piece.Computations.begin(),
                               piece.Computations.end());
  }
  return merged;
}

void TakeRequestedFrequencies(NecResults& sweep, const SweepRequest& request) {
  const long double width = (request.StopMHz - request.StartMHz) / (request.Steps - 1);
  for (Computation& c : sweep.Computations) {
    const long double printed = c.FrequencyMHz;
    // Matches by nearest frequency rather than by position, so steps missing from an incomplete
    // sweep do not shift the others. A computation outside the range or too far from its step
    // keeps its printed value.
    long double step = std::round((printed - request.StartMHz) / width);
    if (step < 0 || step > request.Steps - 1) continue;
    const long double asked = SweepFrequency(request, static_cast<int>(step));
    // Five significant digits are within half a unit of the fifth.
    if (std::fabs(asked - printed) <= 5.1e-5L * std::fabs(asked)) c.FrequencyMHz = static_cast<double>(asked);
  }
}

SweepFigures FigureSweep(const NecResults& sweep, long double reference) {
  SweepFigures f;
  const auto& steps = sweep.Computations;
  if (steps.empty()) return f;
  for (const Computation& c : steps)
    if (c.Sources.empty()) return f;
  f.Given = true;
  // The strict comparison keeps the lower frequency when two steps tie.
  for (size_t i = 1; i < steps.size(); ++i)
    if (StepVswr(steps[i], reference) < StepVswr(steps[f.Lowest], reference)) f.Lowest = i;
  f.LowestVswr = StepVswr(steps[f.Lowest], reference);
  if (f.LowestVswr > BandVswr) return f;
  f.BandGiven = true;
  // The band is the unbroken run of steps around the lowest; a separate dip elsewhere is not
  // counted. For VSWR 3, 1.8, 1.4, 1.9 at 14.0 to 14.3 MHz, low is 1 and high is 3: the lower edge
  // interpolates to 14.083, and the upper is open at 14.3.
  size_t low = f.Lowest, high = f.Lowest;
  while (low > 0 && StepVswr(steps[low - 1], reference) <= BandVswr) --low;
  while (high + 1 < steps.size() && StepVswr(steps[high + 1], reference) <= BandVswr) ++high;
  f.BandOpenLow = low == 0;
  f.BandOpenHigh = high + 1 == steps.size();
  // The loops stopped at a step above the limit, so each Crossing call has one step on either side
  // of it.
  f.BandLowMHz = f.BandOpenLow ? steps[0].FrequencyMHz : Crossing(sweep, low - 1, low, reference);
  f.BandHighMHz = f.BandOpenHigh ? steps[high].FrequencyMHz : Crossing(sweep, high, high + 1, reference);
  return f;
}

bool SweepHasGains(const NecResults& sweep) {
  for (const Computation& c : sweep.Computations)
    if (!c.Cuts.empty()) return true;
  return false;
}

std::string SweepTableHeading(bool gains) {
  // The column widths must match the format strings in SweepTableRows.
  return std::string("  Frequency MHz  Tag  Seg      R ohms      X ohms     VSWR") +
         (gains ? "  Gain dBi  F/B dB" : "");
}

std::vector<std::string> SweepTableRows(const Computation& step, long double reference, bool gains) {
  const std::string frequency = Printed("%15.6f", step.FrequencyMHz);
  if (step.Sources.empty()) {
    return {frequency + (step.NotComputed.empty() ? "   no source" : "   " + NotComputedText(step))};
  }
  std::string pattern;
  if (gains) {
    const PatternMaximum top = WholePatternMaximum(step);
    // top.Cut is used as an index only when a maximum was found; otherwise both columns show "-".
    const PatternCut* cut = top.Given ? &step.Cuts[top.Cut] : nullptr;
    pattern = Printed(" %9s %7s", top.Given ? Printed("%.2f", top.Gain).c_str() : "-",
                      cut && cut->FrontToBackGiven ? Printed("%.2f", cut->FrontToBack).c_str() : "-");
  }
  std::vector<std::string> rows;
  for (const SourceParameters& s : step.Sources) {
    // Rows after the first get 15 blanks, the width of the frequency column, and no gain columns.
    rows.push_back((rows.empty() ? frequency : std::string(15, ' ')) +
                   Printed(" %4d %4d %11.4f %11.4f %8s", s.Tag, s.Segment, s.Impedance.Re,
                           s.Impedance.Im, FormatVswr(s.Impedance, reference).c_str()) +
                   (rows.empty() ? pattern : ""));
  }
  return rows;
}

std::vector<std::string> SweepTable(const NecResults& sweep, long double reference) {
  // Decided once for the whole sweep, so that every row has the same columns as the heading.
  const bool gains = SweepHasGains(sweep);
  std::vector<std::string> table;
  for (const Computation& step : sweep.Computations) {
    for (std::string& row : SweepTableRows(step, reference, gains)) table.push_back(std::move(row));
  }
  return table;
}

std::string SweepReport(const NecResults& sweep, long double reference) {
  std::string text;
  if (!sweep.Comment.empty()) text += sweep.Comment[0] + "\n";
  text += Printed("Sweep of %zu frequencies, reference ", sweep.Computations.size()) + FormatOhms(reference) + "\n";
  text += SweepTableHeading(SweepHasGains(sweep)) + "\n";
  for (const std::string& row : SweepTable(sweep, reference)) text += row + "\n";
  SweepFigures f = FigureSweep(sweep, reference);
  // The closing figures are left out when any step lacks a source.
  if (f.Given) {
    text += Printed("Lowest VSWR %.3f at %s\n", f.LowestVswr,
                    FormatFrequency(sweep.Computations[f.Lowest].FrequencyMHz).c_str());
    if (f.BandGiven) {
      text += Printed("VSWR <= 2 from %.4f to %.4f MHz, %.4f MHz wide%s\n", f.BandLowMHz, f.BandHighMHz,
                      f.BandHighMHz - f.BandLowMHz,
                      f.BandOpenLow || f.BandOpenHigh ? " (beyond the sweep's end)" : "");
    } else {
      text += "VSWR <= 2 nowhere in the sweep\n";
    }
  }
  return text;
}
