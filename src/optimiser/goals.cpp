/*
 * Turns computed results into goal figures: the value read, whether the goal is met, and a
 * shortfall scaled so that goals of different kinds can be added up. GoalProblem and
 * GoalNeedsDeckCuts judge a goal from its own numbers, before there are results. FigureVswr then
 * reads a whole sweep and FigurePoint a single computation, with helpers that pick the source,
 * pattern point or cut the goal asks for. Where the results lack what a goal reads, the figure
 * comes back with Given false and a shortfall of 0, so Given must be looked at before the
 * shortfall.
 */
#include "optimiser/goals.h"

#include <algorithm>
#include <cmath>

#include "compute/reflection.h"

namespace {

// Caps what one step can add, so that an infinite VSWR still gives a finite shortfall: against a
// limit of 2 the excess is at most 98.
constexpr double HighestCountedVswr = 100;
constexpr double DecibelScale = 10;   // a shortfall of 1 is 10 dB missed
constexpr double PercentScale = 10;   // or 10 percentage points
// Both bounds belong to the range. GoalProblem's message spells them out in digits, as it does the
// 201 points, and has to change with them.
constexpr long double LowestMHz = 1e-6L;
constexpr long double HighestMHz = 1e6L;
constexpr int MostPoints = 201;

bool InRange(long double mhz) { return mhz >= LowestMHz && mhz <= HighestMHz; }

double VswrOf(const Computation& c, long double reference) {
  if (c.Sources.empty()) return HighestCountedVswr;
  const Match m = MatchAgainst(c.Sources[0].Impedance, reference);
  return m.VswrFinite ? std::min(HighestCountedVswr, static_cast<double>(m.Vswr)) : HighestCountedVswr;
}

// The pattern point of a one-direction cut towards theta, phi.
const PatternPoint* Direction(const Computation& c, long double theta, long double phi) {
  // Angles are compared as plain numbers without wrapping round, so phi 360 does not find a point
  // given at phi 0.
  for (const PatternCut& cut : c.Cuts) {
    // A cut of several points is passed over even if it runs through the direction.
    if (cut.Points.size() != 1) continue;
    const PatternPoint& p = cut.Points[0];
    if (std::fabs(p.Theta - static_cast<double>(theta)) < 0.01 && std::fabs(p.Phi - static_cast<double>(phi)) < 0.01) {
      return &p;
    }
  }
  return nullptr;
}

size_t OwnCuts(const Computation& c, int deckCuts) {
  // Limiting the count to the cuts present keeps the callers' index in range: with 3 cuts, a
  // deckCuts of 2 gives 2, of 5 gives 3 and of -1 gives 3.
  return deckCuts < 0 ? c.Cuts.size() : std::min(c.Cuts.size(), static_cast<size_t>(deckCuts));
}

// The cut of the main beam that holds its opposite direction.
const PatternCut* BeamCut(const Computation& c, int deckCuts) {
  const PatternCut* best = nullptr;
  for (size_t k = 0; k < OwnCuts(c, deckCuts); ++k) {
    const PatternCut& cut = c.Cuts[k];
    if (cut.Points.size() < 2 || !cut.FrontToBackGiven) continue;
    // The strict comparison keeps the earlier of two cuts with equal gain.
    if (!best || cut.MaxGain > best->MaxGain) best = &cut;
  }
  return best;
}

bool SameAngle(double a, long double b) { return std::fabs(a - static_cast<double>(b)) < 0.01; }

// The cut the gain goal reads its maximum from: the deck's cut of the
// highest gain, or the cut it names.
const PatternCut* GainCut(const Goal& goal, const Computation& c, int deckCuts) {
  const PatternCut* best = nullptr;
  for (size_t k = 0; k < c.Cuts.size(); ++k) {
    const PatternCut& cut = c.Cuts[k];
    if (cut.Points.size() < 2) continue;
    // The limit to the deck's own cuts holds for DeckCuts alone; a cut named by its theta or phi
    // is looked for among all of them. A cut at constant theta is one where phi varies.
    const bool fits = goal.Over == GainOver::DeckCuts ? k < OwnCuts(c, deckCuts)
                      : goal.Over == GainOver::ThetaCut ? cut.PhiVaries && SameAngle(cut.FixedAngle, goal.Theta)
                                                        : !cut.PhiVaries && SameAngle(cut.FixedAngle, goal.Phi);
    if (fits && (!best || cut.MaxGain > best->MaxGain)) best = &cut;
  }
  return best;
}

// The gain the goal reads: towards its direction, or the maximum of its cut.
bool GainOf(const Goal& goal, const Computation& c, int deckCuts, double& gain) {
  if (goal.Over == GainOver::Direction) {
    const PatternPoint* p = Direction(c, goal.Theta, goal.Phi);
    if (p) gain = p->Total;
    return p != nullptr;
  }
  const PatternCut* cut = GainCut(goal, c, deckCuts);
  if (cut) gain = cut->MaxGain;
  return cut != nullptr;
}

}  // namespace

std::string GoalProblem(const Goal& g) {
  if (!InRange(g.F1)) return "goal frequencies lie between 0.000001 and 1000000 MHz";
  // Written as a negated comparison so that a NaN, which fails each comparison, is refused too.
  if (!(g.Weight > 0) || !std::isfinite(static_cast<double>(g.Weight))) return "a goal's weight must lie above 0";
  switch (g.Kind) {
    case GoalKind::Vswr:
      if (g.Points == 1 && g.F2 != g.F1) return "one point is a band from a frequency to itself";
      if (g.Points != 1 && (!InRange(g.F2) || !(g.F2 > g.F1))) {
        return "the band's upper frequency must lie above its lower";
      }
      if (g.Points < 1 || g.Points > MostPoints) return "a band has 1 to 201 points";
      if (!(g.Target >= 1)) return "a VSWR limit is at least 1";
      break;
    case GoalKind::Impedance:
      if (!(g.Target >= 0)) return "the target resistance must not be negative";
      break;
    case GoalKind::Gain:
      // Each angle is checked unless the goal names a cut by the other one. A goal over the deck's
      // cuts passes with the default angles.
      if ((g.Over != GainOver::PhiCut && !(g.Theta >= 0 && g.Theta <= 180)) ||
          (g.Over != GainOver::ThetaCut && !(g.Phi >= -360 && g.Phi <= 360))) {
        return "a direction has theta 0 to 180 and phi -360 to 360 degrees";
      }
      break;
    case GoalKind::FrontToBack:
      if (!(g.Target > 0)) return "an F/B goal must lie above 0 dB";
      break;
    case GoalKind::Efficiency:
      if (!(g.Target > 0 && g.Target <= 100)) return "an efficiency goal lies above 0 and at most 100 percent";
      break;
    case GoalKind::Resonance: break;
  }
  return "";
}

std::string GoalNeedsDeckCuts(const Goal& goal) {
  if (goal.Kind == GoalKind::FrontToBack) return "the deck computes no pattern cut to read F/B from";
  // The other gain goals pass, since GainOf does not limit them to the deck's own cuts.
  if (goal.Kind == GoalKind::Gain && goal.Over == GainOver::DeckCuts) {
    return "the deck computes no pattern cut to read the gain from";
  }
  return "";
}

bool GoalHasNoThreshold(const Goal& goal) { return goal.Kind == GoalKind::Gain; }

GoalFigure FigureVswr(const Goal& goal, const NecResults& sweep, long double reference) {
  GoalFigure f;
  if (sweep.Computations.empty()) return f;
  double squares = 0;
  f.Given = true;
  f.Value = 0;
  for (const Computation& step : sweep.Computations) {
    const double vswr = VswrOf(step, reference);
    if (vswr > f.Value) {
      f.Value = vswr;
      f.AtMHz = step.FrequencyMHz;
    }
    // A step below the limit adds 0, so a good frequency cannot make up for a bad one.
    const double excess = std::max(0.0, vswr - static_cast<double>(goal.Target));
    squares += excess * excess;
  }
  f.Met = f.Value <= static_cast<double>(goal.Target);
  // The root mean square of the excesses, while Value is the worst step. With a limit of 2 and
  // steps of 1.5, 2, 5 and 6 the excesses are 0, 0, 3 and 4: Value is 6 and the shortfall sqrt(25
  // / 4) = 2.5.
  f.Shortfall = std::sqrt(squares / static_cast<double>(sweep.Computations.size()));
  return f;
}

GoalFigure FigurePoint(const Goal& goal, const Computation& c, long double reference, int deckCuts) {
  GoalFigure f;
  f.AtMHz = c.FrequencyMHz;
  const double target = static_cast<double>(goal.Target);
  switch (goal.Kind) {
    case GoalKind::Resonance:
    case GoalKind::Impedance: {
      if (c.Sources.empty()) return f;
      const ComplexValue z = c.Sources[0].Impedance;
      f.Given = true;
      f.Value = z.Re;
      f.Reactance = z.Im;
      if (goal.Kind == GoalKind::Resonance) {
        f.Met = std::fabs(z.Im) < static_cast<double>(ResonanceOhms);
        // Stays above 0 inside the tolerance: X = 0.4 at a reference of 50 ohms is met, with a
        // shortfall of 0.008 still drawing the search towards X = 0.
        f.Shortfall = std::fabs(z.Im) / static_cast<double>(reference);
      } else {
        const double miss = std::hypot(z.Re - target, z.Im - static_cast<double>(goal.TargetX));
        // The larger of the two tolerances counts: 1 ohm for a target of 50 + j0, but 4 ohms for
        // 200 + j0.
        const double allowed = std::max(static_cast<double>(ImpedanceOhms),
                                        static_cast<double>(ImpedanceFraction) *
                                            std::hypot(target, static_cast<double>(goal.TargetX)));
        f.Met = miss <= allowed;
        f.Shortfall = miss / static_cast<double>(reference);
      }
      break;
    }
    case GoalKind::Gain: {
      double gain = 0;
      if (!GainOf(goal, c, deckCuts, gain)) return f;
      f.Given = true;
      f.Value = gain;
      f.Met = true;
      // Negative for a gain above 0 dBi, so more gain keeps lowering the score: 6 dBi gives -0.6.
      // The floor at -99 dBi limits the shortfall to 9.9.
      f.Shortfall = -std::max(-99.0, gain) / DecibelScale;
      break;
    }
    case GoalKind::FrontToBack: {
      const PatternCut* cut = BeamCut(c, deckCuts);
      if (!cut) return f;
      f.Given = true;
      f.Value = cut->FrontToBack;
      f.Met = cut->FrontToBack >= target;
      // A goal of 20 dB with 14 dB reached gives 0.6; a surplus earns nothing.
      f.Shortfall = std::max(0.0, target - cut->FrontToBack) / DecibelScale;
      break;
    }
    case GoalKind::Efficiency:
      if (!c.Power.Given) return f;
      f.Given = true;
      f.Value = c.Power.Efficiency;
      f.Met = c.Power.Efficiency >= target;
      f.Shortfall = std::max(0.0, target - c.Power.Efficiency) / PercentScale;
      break;
    case GoalKind::Vswr: {
      // A sweep of one step, so that a single point follows the same cap and limit as a band; its
      // shortfall is then the plain excess.
      NecResults one;
      one.Computations.push_back(c);
      return FigureVswr(goal, one, reference);
    }
  }
  return f;
}
