#include "compute/pattern_summary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr long double Radian = 3.14159265358979323846L / 180.0L;

struct Direction {
  long double X, Y, Z;
};

Direction UnitVector(long double thetaDegrees, long double phiDegrees) {
  long double theta = thetaDegrees * Radian, phi = phiDegrees * Radian;
  return {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
}

long double Dot(const Direction& a, const Direction& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

long double VaryingAngle(const PatternCut& cut, size_t i) {
  return cut.PhiVaries ? cut.Points[i].Phi : cut.Points[i].Theta;
}

// True when the cut's points go all the way round (the last step closes the
// circle, or the last point repeats the first).
bool ClosesTheCircle(const PatternCut& cut) {
  size_t n = cut.Points.size();
  if (n < 3) return false;
  long double step = VaryingAngle(cut, 1) - VaryingAngle(cut, 0);
  long double span = std::fabs(VaryingAngle(cut, n - 1) - VaryingAngle(cut, 0));
  return std::fabs(span + std::fabs(step) - 360.0L) < 1e-3L || std::fabs(span - 360.0L) < 1e-3L;
}

// The points of a closed cut that are distinct directions: a closing point
// that repeats the first is left out.
size_t DistinctPoints(const PatternCut& cut, bool circular) {
  const size_t n = cut.Points.size();
  if (circular && std::fabs(std::fabs(VaryingAngle(cut, n - 1) - VaryingAngle(cut, 0)) - 360.0L) < 1e-3L) {
    return n - 1;
  }
  return n;
}

// The maximum of a cut often spans several points of equal gain (nec2c
// prints two decimals): its direction is the middle of the longest such
// run, which on a closed cut may wrap round its end. Returns the point at
// (or just before) the middle and sets the middle's angles.
size_t MiddleOfTheMaximum(const PatternCut& cut, bool circular, double& theta, double& phi) {
  const size_t n = DistinctPoints(cut, circular);
  double best = cut.Points[0].Total;
  for (size_t i = 1; i < n; ++i) best = std::max<double>(best, cut.Points[i].Total);
  auto isTop = [&](size_t i) { return cut.Points[i % n].Total == best; };
  size_t origin = 0;
  while (origin < n && isTop(origin)) ++origin;
  // An omnidirectional cut has no direction of its own: its first point.
  if (origin == n) {
    theta = cut.Points[0].Theta;
    phi = cut.Points[0].Phi;
    return 0;
  }
  // On a closed cut the runs are looked for from a point below the
  // maximum, so that a run across the end is found whole.
  if (!circular) origin = 0;
  size_t runStart = 0, runLength = 0;
  for (size_t k = 0; k < n; ++k) {
    if (!isTop(origin + k) || (k > 0 && isTop(origin + k - 1))) continue;
    size_t length = 1;
    while (k + length < n && isTop(origin + k + length)) ++length;
    if (length > runLength) {
      runStart = origin + k;
      runLength = length;
    }
  }
  const size_t low = (runStart + (runLength - 1) / 2) % n, high = (runStart + runLength / 2) % n;
  long double lowAngle = VaryingAngle(cut, low), between = VaryingAngle(cut, high) - lowAngle;
  if (between > 180.0L) between -= 360.0L;
  if (between < -180.0L) between += 360.0L;
  const double middle = static_cast<double>(lowAngle + between / 2);
  theta = cut.PhiVaries ? cut.Points[low].Theta : middle;
  phi = cut.PhiVaries ? middle : cut.Points[low].Phi;
  return low;
}

// Angle in degrees from the maximum, walking `direction` (+1 or -1) along
// the cut, at which the total gain first falls 3 dB below it; false when it
// never does.
bool HalfPowerDistance(const PatternCut& cut, size_t peak, int direction, bool circular,
                       long double& distance) {
  const size_t distinct = DistinctPoints(cut, circular);
  const long double level = cut.MaxGain - 3.0L;
  long double travelled = 0;
  size_t at = peak % distinct;
  for (size_t steps = 0; steps < distinct; ++steps) {
    long long nextIndex = static_cast<long long>(at) + direction;
    if (nextIndex < 0 || nextIndex >= static_cast<long long>(distinct)) {
      if (!circular) return false;
      nextIndex = (nextIndex + static_cast<long long>(distinct)) % static_cast<long long>(distinct);
    }
    size_t next = static_cast<size_t>(nextIndex);
    long double step = std::fabs(VaryingAngle(cut, next) - VaryingAngle(cut, at));
    if (step > 180.0L) step = 360.0L - step;
    long double g0 = cut.Points[at].Total, g1 = cut.Points[next].Total;
    if (g1 <= level) {
      distance = travelled + (g0 > g1 ? step * (g0 - level) / (g0 - g1) : 0.0L);
      return true;
    }
    travelled += step;
    at = next;
  }
  return false;
}

}  // namespace

PatternMaximum WholePatternMaximum(const Computation& c) {
  PatternMaximum top;
  std::vector<size_t> tied;
  for (size_t i = 0; i < c.Cuts.size(); ++i) {
    const double gain = c.Cuts[i].MaxGain;
    if (c.Cuts[i].Points.empty() || gain <= -999.0) continue;
    if (!top.Given || gain > top.Gain) {
      top.Given = true;
      top.Gain = gain;
      tied.clear();
    }
    if (gain == top.Gain) tied.push_back(i);
  }
  if (!top.Given) return top;
  // Cuts side by side with one maximum (a flat top across the cuts of a
  // full pattern): the middle one, unless they are not side by side.
  const bool sideBySide = tied.back() - tied.front() + 1 == tied.size();
  top.Cut = sideBySide ? tied[(tied.size() - 1) / 2] : tied.front();
  top.Theta = c.Cuts[top.Cut].MaxTheta;
  top.Phi = c.Cuts[top.Cut].MaxPhi;
  return top;
}

bool OverGround(const Computation& c) {
  return !c.Environment.empty() && c.Environment.find("FREE SPACE") == std::string::npos;
}

double TakeOffAngle(double theta) { return 90.0 - theta; }

void SummarisePatternCut(PatternCut& cut) {
  cut.FrontToBackGiven = false;
  cut.BeamwidthGiven = false;
  if (cut.Points.empty()) return;
  const bool circular = ClosesTheCircle(cut);
  const size_t peak = MiddleOfTheMaximum(cut, circular, cut.MaxTheta, cut.MaxPhi);
  const PatternPoint& top = cut.Points[peak];
  cut.MaxGain = top.Total;

  // The back is the point of the cut that looks the opposite way.
  Direction front = UnitVector(cut.MaxTheta, cut.MaxPhi);
  size_t back = peak;
  long double mostOpposite = 1;
  for (size_t i = 0; i < cut.Points.size(); ++i) {
    long double d = Dot(front, UnitVector(cut.Points[i].Theta, cut.Points[i].Phi));
    if (d < mostOpposite) {
      mostOpposite = d;
      back = i;
    }
  }
  if (mostOpposite < -0.9999L) {
    cut.FrontToBackGiven = true;
    cut.FrontToBack = static_cast<double>(static_cast<long double>(top.Total) - cut.Points[back].Total);
  }

  long double left, right;
  if (HalfPowerDistance(cut, peak, -1, circular, left) &&
      HalfPowerDistance(cut, peak, +1, circular, right)) {
    cut.BeamwidthGiven = true;
    cut.Beamwidth = static_cast<double>(left + right);
  }
}
