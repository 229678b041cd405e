/*
 * Collects what the checks find and turns each finding into a line of text. AddFinding and
 * ListFinding append to one list and keep the counts per severity in step with it, so an entry
 * pushed straight into the list would go uncounted. SortFindings orders that list and has to
 * follow the last addition, since additions go to the end. FindingText joins the severity word,
 * the subject and a wording per rule, in which Measured, Limit and Other take their meaning from
 * Kind.
 */
#include "checks/findings.h"

#include <algorithm>
#include <cstdio>

namespace {

// The format must hold one conversion for a long double, its L included; snprintf cuts the text
// after 63 characters.
std::string Number(const char* format, long double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Figures in as few digits as they need: 0.25, 0.00042, 7.5, 31.
std::string Figure(long double value) { return Number("%.3Lg", value); }

// Coordinates to the millimetre, without trailing zeros.
std::string Coordinate(long double value) {
  // A finite value gets three decimals here, so the stripping of zeros stops at the decimal point
  // at the latest: 10.000 becomes "10." and then "10", not "1". A value such as -0.0004 ends as
  // "-0", hence the last test.
  std::string text = Number("%.3Lf", value);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string Place(const Vector3& p) {
  return "(" + Coordinate(p.x) + ", " + Coordinate(p.y) + ", " + Coordinate(p.z) + ")";
}

// Segment 0 stands for the element as a whole and stays out of the text.
std::string Element(int element, int segment) {
  std::string text = "element " + std::to_string(element);
  if (segment > 0) text += " segment " + std::to_string(segment);
  return text;
}

std::string Limit(long double limit) { return " (limit " + Figure(limit) + ")"; }
std::string Metres(long double limit) { return " (limit " + Figure(limit) + " m)"; }

std::string Computation(const Finding& f) {
  return "computation " + std::to_string(f.Computation) + " at " + Number("%.6Lg", f.Megahertz) +
         " MHz";
}

std::string Body(const Finding& f) {
  // With no default case, a compiler can warn when a new Rule lacks its text; the empty string
  // after the switch is reached only by a value outside the enumeration.
  switch (f.Kind) {
    case Rule::LongForWavelength:
    case Rule::ShortForWavelength:
      return Figure(f.Measured) + " wavelength long at " + Number("%.6Lg", f.Megahertz) + " MHz" +
             Limit(f.Limit);
    case Rule::ThinWire:
      return "segment only " + Figure(f.Measured) + " radii long" + Limit(f.Limit);
    case Rule::LengthStep:
      return Figure(f.Measured) + " times shorter than its neighbour on element " +
             std::to_string(f.Other) + Limit(f.Limit);
    case Rule::Crossing:
      return "crosses element " + std::to_string(f.Other) + " at " + Place(f.Where) + ", " +
             Figure(f.Measured) + " m apart" + Metres(f.Limit);
    case Rule::EndOnSpan:
      return "ends on element " + std::to_string(f.Other) + " at " + Place(f.Where) + ", " +
             Figure(f.Measured) + " m off a node" + Metres(f.Limit);
    case Rule::Overlap:
      return "lies over element " + std::to_string(f.Other) + " for " + Figure(f.Measured) +
             " m" + Metres(f.Limit);
    case Rule::Repeated:
      return "repeats element " + std::to_string(f.Other) + ", which NEC models alone";
    case Rule::BelowGround:
      return "reaches z = " + Figure(f.Measured) + " m, below the ground plane (limit 0 m)";
    case Rule::InGroundPlane:
      return "lies in the connected ground plane z = 0 (limit " + Figure(f.Limit) + " m)";
    case Rule::TouchesIsolatedGround:
      return "touches the isolated ground plane; connected meant?";
    case Rule::SameSourceSegment:
      return "one NEC segment with " + Element(f.Other, f.OtherSegment) + " (computation " +
             std::to_string(f.Computation) + ")";
    case Rule::CouplingNeedsTwo:
      return "coupling with " + Figure(f.Measured) + " segment" + Limit(f.Limit);
    case Rule::ComputationWithoutSource:
      return "no source selected: NEC computes nothing for it";
    case Rule::NoSource:
      return "no computation has a source: NEC computes nothing";
    case Rule::CrowdedJunction:
      return Figure(f.Measured) + " segment ends meet at " + Place(f.Where) + Limit(f.Limit);
    case Rule::LoadOffWire:
      // Limit carries the wire's number of segments, and zero or below means there is no such
      // wire: a Limit of 9 gives "segments 1 to 9".
      return f.Limit <= 0 ? "a load is on no wire element of the model"
                          : "a load on a segment the wire does not have (segments 1 to " + Figure(f.Limit) + ")";
    case Rule::LineOffWire:
      return f.Limit <= 0 ? "a line ends on no wire element of the model"
                          : "a line ends on a segment the wire does not have (segments 1 to " + Figure(f.Limit) +
                                ")";
    case Rule::LineToItself:
      return "a transmission line joins this segment to itself";
    case Rule::MaterialConductivity:
      return "the wire conductivity is " + Figure(f.Measured) + " S/m (limit above 0)";
    case Rule::GroundConstants:
      // Other is no element here but picks the constant: 0 for the permittivity, any other value,
      // the default -1 included, for the conductivity. The differing values also keep the two
      // findings apart in SameSubject.
      return std::string(f.Other == 0 ? "the ground's permittivity is " : "the ground's conductivity is ") +
             Figure(f.Measured) + " (limit above 0)";
    case Rule::LowOverReflection:
      return Figure(f.Measured) + " wavelength above the reflection-approximation ground at " +
             Number("%.6Lg", f.Megahertz) + " MHz" + Limit(f.Limit) + ": use Sommerfeld-Norton";
    case Rule::RadialsIgnored:
      return "radials go with the reflection approximation only; the deck leaves them out";
  }
  return "";
}

const char* SeverityWord(Severity level) {
  switch (level) {
    case Severity::Error: return "Error: ";
    case Severity::Warning: return "Warning: ";
    case Severity::Note: return "Note: ";
  }
  return "";
}

// Severity, segment and figures don't count, so the first finding of a subject stands and a later
// one is dropped even if it is worse. A caller that wants an element's worst segment must pick it
// before adding.
bool SameSubject(const Finding& a, const Finding& b) {
  return a.Kind == b.Kind && a.Element == b.Element && a.Other == b.Other &&
         a.Computation == b.Computation;
}

}  // namespace

// Scans the list on each call, so the cost grows with the findings already held; ListFinding
// spares callers that scan.
void AddFinding(Findings& findings, const Finding& finding) {
  for (const Finding& f : findings.List) {
    if (SameSubject(f, finding)) return;
  }
  ListFinding(findings, finding);
}

void ListFinding(Findings& findings, const Finding& finding) {
  findings.List.push_back(finding);
  switch (finding.Level) {
    case Severity::Error: ++findings.Errors; break;
    case Severity::Warning: ++findings.Warnings; break;
    case Severity::Note: ++findings.Notes; break;
  }
}

void SortFindings(Findings& findings) {
  std::stable_sort(findings.List.begin(), findings.List.end(),
                   [](const Finding& a, const Finding& b) {
                     // Relies on Error, Warning, Note being declared in that order. Computation is
                     // compared before element, so findings tied to no computation (0) lead their
                     // severity; full ties stay in the order they were added.
                     if (a.Level != b.Level) return a.Level < b.Level;
                     if (a.Computation != b.Computation) return a.Computation < b.Computation;
                     if (a.Element != b.Element) return a.Element < b.Element;
                     return a.Segment < b.Segment;
                   });
}

std::string FindingText(const Finding& f) {
  std::string text = SeverityWord(f.Level);
  // An element goes before a computation as the subject; with neither, the body follows the
  // severity word directly.
  if (f.Element >= 0) {
    text += Element(f.Element, f.Segment);
    text += ": ";
  } else if (f.Computation > 0) {
    text += Computation(f) + ": ";
  }
  return text + Body(f);
}

std::string PassedText() { return "The model passed every check."; }

std::string PlateGridText() {
  return "Note: plate grids have the radius L / 2 pi: segments 2 pi radii long suit them.";
}
