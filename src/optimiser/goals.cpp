#include "optimiser/goals.h"

#include <algorithm>
#include <cmath>

#include "compute/reflection.h"

namespace {

constexpr double HighestCountedVswr = 100;
constexpr double DecibelScale = 10;   // a shortfall of 1 is 10 dB missed
constexpr double PercentScale = 10;   // or 10 percentage points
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
  for (const PatternCut& cut : c.Cuts) {
    if (cut.Points.size() != 1) continue;
    const PatternPoint& p = cut.Points[0];
    if (std::fabs(p.Theta - static_cast<double>(theta)) < 0.01 && std::fabs(p.Phi - static_cast<double>(phi)) < 0.01) {
      return &p;
    }
  }
  return nullptr;
}

// The cut of the main beam that holds its opposite direction.
const PatternCut* BeamCut(const Computation& c) {
  const PatternCut* best = nullptr;
  for (const PatternCut& cut : c.Cuts) {
    if (cut.Points.size() < 2 || !cut.FrontToBackGiven) continue;
    if (!best || cut.MaxGain > best->MaxGain) best = &cut;
  }
  return best;
}

}  // namespace

std::string GoalProblem(const Goal& g) {
  if (!InRange(g.F1)) return "goal frequencies lie between 0.000001 and 1000000 MHz";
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
      if (!(g.Theta >= 0 && g.Theta <= 180) || !(g.Phi >= -360 && g.Phi <= 360)) {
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
    const double excess = std::max(0.0, vswr - static_cast<double>(goal.Target));
    squares += excess * excess;
  }
  f.Met = f.Value <= static_cast<double>(goal.Target);
  f.Shortfall = std::sqrt(squares / static_cast<double>(sweep.Computations.size()));
  return f;
}

GoalFigure FigurePoint(const Goal& goal, const Computation& c, long double reference) {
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
        f.Shortfall = std::fabs(z.Im) / static_cast<double>(reference);
      } else {
        const double miss = std::hypot(z.Re - target, z.Im - static_cast<double>(goal.TargetX));
        const double allowed = std::max(static_cast<double>(ImpedanceOhms),
                                        static_cast<double>(ImpedanceFraction) *
                                            std::hypot(target, static_cast<double>(goal.TargetX)));
        f.Met = miss <= allowed;
        f.Shortfall = miss / static_cast<double>(reference);
      }
      break;
    }
    case GoalKind::Gain: {
      const PatternPoint* p = Direction(c, goal.Theta, goal.Phi);
      if (!p) return f;
      f.Given = true;
      f.Value = p->Total;
      f.Met = true;
      f.Shortfall = -std::max<double>(-99.0, p->Total) / DecibelScale;
      break;
    }
    case GoalKind::FrontToBack: {
      const PatternCut* cut = BeamCut(c);
      if (!cut) return f;
      f.Given = true;
      f.Value = cut->FrontToBack;
      f.Met = cut->FrontToBack >= target;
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
      NecResults one;
      one.Computations.push_back(c);
      return FigureVswr(goal, one, reference);
    }
  }
  return f;
}
