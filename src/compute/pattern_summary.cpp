#include "compute/pattern_summary.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr long double Radian = 3.14159265358979323846L / 180.0L;

struct Direction {
  long double X, Y, Z;
};

Direction UnitVector(const PatternPoint& p) {
  long double theta = p.Theta * Radian, phi = p.Phi * Radian;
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

// Angle in degrees from the maximum, walking `direction` (+1 or -1) along
// the cut, at which the total gain first falls 3 dB below it; false when it
// never does.
bool HalfPowerDistance(const PatternCut& cut, size_t peak, int direction, bool circular,
                       long double& distance) {
  const size_t n = cut.Points.size();
  // A closing point that repeats the first is the same direction twice.
  size_t distinct = n;
  if (circular && std::fabs(std::fabs(VaryingAngle(cut, n - 1) - VaryingAngle(cut, 0)) - 360.0L) < 1e-3L) {
    distinct = n - 1;
  }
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

void SummarisePatternCut(PatternCut& cut) {
  cut.FrontToBackGiven = false;
  cut.BeamwidthGiven = false;
  if (cut.Points.empty()) return;
  size_t peak = 0;
  for (size_t i = 1; i < cut.Points.size(); ++i) {
    if (cut.Points[i].Total > cut.Points[peak].Total) peak = i;
  }
  const PatternPoint& top = cut.Points[peak];
  cut.MaxGain = top.Total;
  cut.MaxTheta = top.Theta;
  cut.MaxPhi = top.Phi;

  // The back is the point of the cut that looks the opposite way.
  Direction front = UnitVector(top);
  size_t back = peak;
  long double mostOpposite = 1;
  for (size_t i = 0; i < cut.Points.size(); ++i) {
    long double d = Dot(front, UnitVector(cut.Points[i]));
    if (d < mostOpposite) {
      mostOpposite = d;
      back = i;
    }
  }
  if (mostOpposite < -0.9999L) {
    cut.FrontToBackGiven = true;
    cut.FrontToBack = static_cast<double>(static_cast<long double>(top.Total) - cut.Points[back].Total);
  }

  bool circular = ClosesTheCircle(cut);
  long double left, right;
  if (HalfPowerDistance(cut, peak, -1, circular, left) &&
      HalfPowerDistance(cut, peak, +1, circular, right)) {
    cut.BeamwidthGiven = true;
    cut.Beamwidth = static_cast<double>(left + right);
  }
}
