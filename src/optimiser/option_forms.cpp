/*
 * Translates between the short text forms of variables and goals and their structs, and words both
 * for tables and reports. The readers split a form at its colons, and small parsers then have to
 * accept each part in full; a form that fails gives false and a message quoting it. ReadGoal also
 * has GoalProblem check the ranges, while ReadVariable checks just the order of the bounds, as it
 * knows no model. The text functions at the end turn the stored units into handier ones for
 * display.
 */
#include "optimiser/option_forms.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "optimiser/goals.h"

namespace {

// Gives at least one part, even for an empty text, so callers may read p[0] unchecked. Empty parts
// are kept: "a::b" gives three, and a trailing colon adds one that fails the callers' counts.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    const size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return parts;
    at = end + 1;
  }
}

bool Real(const std::string& text, long double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtold(text.c_str(), &end);
  // The number must use up the whole text, so "14.2MHz" is refused. Infinity, NaN and numbers too
  // large for a double fail as well, since the goals are computed in double.
  return end == text.c_str() + text.size() && std::isfinite(static_cast<double>(value));
}

bool Whole(const std::string& text, int& value) {
  // Six digits at most keep atoi within the range of int; a sign, a space or a point is refused.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::atoi(text.c_str());
  return true;
}

bool Pair(const std::string& text, long double& a, long double& b) {
  const std::vector<std::string> parts = Split(text, ',');
  // The first value may already be written when the second fails, so the results count only on
  // true.
  return parts.size() == 2 && Real(parts[0], a) && Real(parts[1], b);
}

bool Axis(const std::string& text, int& axis) {
  if (text.size() != 1 || text[0] < 'x' || text[0] > 'z') return false;
  // x, y and z follow one another in the character set, which gives 0, 1 and 2 as Variable::Axis
  // wants them.
  axis = text[0] - 'x';
  return true;
}

std::string Number(long double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6Lg", value);
  return text;
}

std::string Fixed(double value, int decimals) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// A gain goal's direction, or the cut it reads: "cuts" (the deck's),
// "theta=T" or "phi=P".
bool ReadGainOver(const std::string& text, Goal& g) {
  if (text == "cuts") {
    g.Over = GainOver::DeckCuts;
    return true;
  }
  // rfind with position 0 tests the beginning of the text alone; the 6 below is the length of
  // "theta=".
  if (text.rfind("theta=", 0) == 0) {
    g.Over = GainOver::ThetaCut;
    return Real(text.substr(6), g.Theta);
  }
  if (text.rfind("phi=", 0) == 0) {
    g.Over = GainOver::PhiCut;
    return Real(text.substr(4), g.Phi);
  }
  g.Over = GainOver::Direction;
  return Pair(text, g.Theta, g.Phi);
}

const char* AxisName(int axis) { return axis == 0 ? "x" : axis == 1 ? "y" : "z"; }

}  // namespace

bool ReadVariable(const std::string& form, Variable& v, std::string& problem) {
  const std::vector<std::string> p = Split(form, ':');
  // Clears what the caller's variable held. Fields without a place in the form keep their
  // defaults, so a length changes about the wire's centre.
  v = {};
  bool ok = false;
  if (p[0] == "length" || p[0] == "radius") {
    v.Kind = p[0] == "length" ? VariableKind::WireLength : VariableKind::Radius;
    ok = p.size() == 3 && Whole(p[1], v.First) && Pair(p[2], v.Min, v.Max);
  } else if (p[0] == "node") {
    v.Kind = VariableKind::NodeCoordinate;
    ok = p.size() == 4 && Whole(p[1], v.First) && Axis(p[2], v.Axis) && Pair(p[3], v.Min, v.Max);
  } else if (p[0] == "load") {
    v.Kind = VariableKind::LoadValue;
    // The position of the letter is the stored Axis: R 0, L 1, C 2. VariableName indexes the same
    // letters and must keep this order.
    static const std::string parts = "RLC";
    ok = p.size() == 4 && Whole(p[1], v.First) && p[2].size() == 1 && parts.find(p[2][0]) != std::string::npos &&
         Pair(p[3], v.Min, v.Max);
    if (ok) v.Axis = static_cast<int>(parts.find(p[2][0]));
  } else if (p[0] == "line") {
    v.Kind = VariableKind::LineLength;
    ok = p.size() == 3 && Whole(p[1], v.First) && Pair(p[2], v.Min, v.Max);
  } else if (p[0] == "spacing") {
    v.Kind = VariableKind::Spacing;
    // With a wrong number of parts the range stays empty, and the size test fails before p[2] or
    // p[3] is read. "2-5" gives First 2 and Last 5.
    const std::vector<std::string> range = p.size() == 4 ? Split(p[1], '-') : std::vector<std::string>{};
    ok = range.size() == 2 && Whole(range[0], v.First) && Whole(range[1], v.Last) && Axis(p[2], v.Axis) &&
         Pair(p[3], v.Min, v.Max);
  }
  // Equal bounds are refused too, as they leave nothing to vary. This case returns here with its
  // own message, not the list of forms.
  if (ok && !(v.Min < v.Max)) {
    problem = "--vary=" + form + ": the lower bound must lie below the upper.";
    return false;
  }
  if (!ok) {
    problem = "--vary takes length:E:MIN,MAX, node:N:x|y|z:MIN,MAX, spacing:E1-E2:x|y|z:MIN,MAX, "
              "radius:E:MIN,MAX, load:I:R|L|C:MIN,MAX or line:I:MIN,MAX, not \"" + form + "\".";
  }
  return ok;
}

bool ReadGoal(const std::string& form, Goal& g, std::string& problem) {
  g = {};
  std::string body = form;
  bool ok = true;
  // The weight follows the last @ and is cut off before the split, or it would spoil the last
  // number. "resonance:14.1@2" leaves "resonance:14.1" with a weight of 2; without an @ the weight
  // stays 1.
  if (const size_t at = form.rfind('@'); at != std::string::npos) {
    body = form.substr(0, at);
    ok = Real(form.substr(at + 1), g.Weight) && g.Weight > 0;
  }
  const std::vector<std::string> p = Split(body, ':');
  ok = ok && p.size() >= 2;
  if (ok && p[0] == "vswr") {
    g.Kind = GoalKind::Vswr;
    // "vswr:14,14.35,8:2" gives F1 14, F2 14.35, 8 points and a limit of 2.
    const std::vector<std::string> band = Split(p[1], ',');
    ok = p.size() == 3 && band.size() == 3 && Real(band[0], g.F1) && Real(band[1], g.F2) &&
         Whole(band[2], g.Points) && Real(p[2], g.Target);
  } else if (ok && p[0] == "impedance") {
    g.Kind = GoalKind::Impedance;
    ok = p.size() == 3 && Real(p[1], g.F1) && Pair(p[2], g.Target, g.TargetX);
  } else if (ok && p[0] == "resonance") {
    g.Kind = GoalKind::Resonance;
    ok = p.size() == 2 && Real(p[1], g.F1);
  } else if (ok && p[0] == "gain") {
    g.Kind = GoalKind::Gain;
    ok = p.size() == 3 && Real(p[1], g.F1) && ReadGainOver(p[2], g);
  } else if (ok && (p[0] == "fb" || p[0] == "efficiency")) {
    g.Kind = p[0] == "fb" ? GoalKind::FrontToBack : GoalKind::Efficiency;
    ok = p.size() == 3 && Real(p[1], g.F1) && Real(p[2], g.Target);
  } else {
    ok = false;
  }
  if (!ok) {
    problem = "--goal takes vswr:F1,F2,N:T, impedance:F:R,X, resonance:F, gain:F:THETA,PHI, gain:F:cuts, "
              "gain:F:theta=T, gain:F:phi=P, fb:F:D or "
              "efficiency:F:PERCENT, each with an optional @WEIGHT, not \"" + form + "\".";
    return false;
  }
  // Up to here the form is merely well shaped; this checks the ranges, so a goal returned with
  // true has passed both.
  problem = GoalProblem(g);
  if (!problem.empty()) {
    problem = "--goal=" + form + ": " + problem + ".";
    return false;
  }
  return true;
}

bool ReadMethod(const std::string& name, SearchMethod& method) {
  if (name == "local") {
    method = SearchMethod::Local;
  } else if (name == "global") {
    method = SearchMethod::Global;
  } else {
    // An unknown name leaves method as it was.
    return false;
  }
  return true;
}

std::string VariableName(const Variable& v) {
  const std::string element = std::to_string(v.First);
  switch (v.Kind) {
    case VariableKind::NodeCoordinate: return std::string(AxisName(v.Axis)) + " of major node " + element;
    case VariableKind::WireLength:
      return "length of element " + element +
             (v.Anchor == LengthAnchor::Centre ? " (about its centre)"
              : v.Anchor == LengthAnchor::Node0 ? " (node 0 kept)"
                                                : " (node 1 kept)");
    case VariableKind::Spacing:
      return "elements " + element + "-" + std::to_string(v.Last) + " along " + AxisName(v.Axis);
    case VariableKind::Radius: return "radius of element " + element;
    // Axis is used as an index and must be 0 to 2, which ReadVariable ensures for a load.
    case VariableKind::LoadValue: return std::string(1, "RLC"[v.Axis]) + " of load " + element;
    case VariableKind::LineLength: return "length of line " + element;
  }
  return "";
}

std::string VariableValueText(const Variable& v, long double value) {
  // A wire length is a factor of the start length and so has no unit. The others are stored in SI
  // units and scaled for display: a radius of 0.001 becomes "1.0000 mm" and 1.5e-6 henries "1.5000
  // uH".
  if (v.Kind == VariableKind::WireLength) return Fixed(static_cast<double>(value), 5);
  if (v.Kind == VariableKind::Radius) return Fixed(static_cast<double>(value) * 1000, 4) + " mm";
  if (v.Kind == VariableKind::LoadValue) {
    if (v.Axis == 1) return Fixed(static_cast<double>(value) * 1e6, 4) + " uH";
    if (v.Axis == 2) return Fixed(static_cast<double>(value) * 1e12, 3) + " pF";
    return Fixed(static_cast<double>(value), 3) + " ohms";
  }
  return Fixed(static_cast<double>(value), 5) + " m";
}

std::string GoalName(const Goal& g) {
  const std::string at = " at " + Number(g.F1) + " MHz";
  std::string name;
  switch (g.Kind) {
    case GoalKind::Vswr:
      // A band of one point has F1 equal to F2, so a single frequency is named.
      name = g.Points == 1 ? "VSWR <= " + Number(g.Target) + at
                           : "VSWR <= " + Number(g.Target) + " " + Number(g.F1) + "-" + Number(g.F2) + " MHz (" +
                                 std::to_string(g.Points) + " points)";
      break;
    case GoalKind::Impedance: name = "Z = " + Number(g.Target) + " + j" + Number(g.TargetX) + at; break;
    case GoalKind::Resonance: name = "X = 0" + at; break;
    case GoalKind::Gain:
      switch (g.Over) {
        case GainOver::Direction: name = "gain to " + Number(g.Theta) + "," + Number(g.Phi) + " deg" + at; break;
        case GainOver::DeckCuts: name = "max gain in the deck's cuts" + at; break;
        case GainOver::ThetaCut: name = "max gain, cut theta = " + Number(g.Theta) + at; break;
        case GainOver::PhiCut: name = "max gain, cut phi = " + Number(g.Phi) + at; break;
      }
      break;
    case GoalKind::FrontToBack: name = "F/B >= " + Number(g.Target) + " dB" + at; break;
    case GoalKind::Efficiency: name = "efficiency >= " + Number(g.Target) + " %" + at; break;
  }
  // Written the way ReadGoal takes it, and left out at the default of 1.
  if (g.Weight != 1) name += " @" + Number(g.Weight);
  return name;
}

std::string GoalFigureText(const Goal& g, const GoalFigure& f) {
  // Has to come first, since the figure's other fields are then defaults that would read as real
  // results.
  if (!f.Given) return "not computed";
  switch (g.Kind) {
    case GoalKind::Vswr: return Fixed(f.Value, 3) + " at " + Fixed(f.AtMHz, 3);
    case GoalKind::Impedance:
    case GoalKind::Resonance:
      // The sign goes before the j and the size after it: 48.2 with a reactance of -3.5 reads
      // "48.20 - j3.50".
      return Fixed(f.Value, 2) + (f.Reactance < 0 ? " - j" : " + j") + Fixed(std::fabs(f.Reactance), 2);
    case GoalKind::Gain: return Fixed(f.Value, 2) + " dBi";
    case GoalKind::FrontToBack: return Fixed(f.Value, 2) + " dB";
    case GoalKind::Efficiency: return Fixed(f.Value, 2) + " %";
  }
  return "";
}
