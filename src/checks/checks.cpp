/*
 * Turns a planned geometry into NEC segments once, then passes that one list through a series of
 * rule checks that append to a shared Findings, which is sorted at the end. The helpers here judge
 * segment length against wavelength, height against the ground, and the sources of each
 * computation; radius, junction, contact, repeated-wire and electrical rules are called from
 * elsewhere. Segments carry an element index into the global Model, so the plan must belong to the
 * model currently held there.
 */
#include "checks/checks.h"

#include <algorithm>
#include <cmath>

#include "checks/electrical_checks.h"
#include "checks/geometry_checks.h"
#include "checks/nec_segments.h"
#include "segmentation/geometry_plan.h"

namespace {

constexpr long double LightSpeedMegametres = 299.792458L;  // wavelength in m times MHz

// Gives 0 for an element that is not a wire, so its findings carry no segment number.
int16_t WireNumber(const NecWireSegment& s) {
  return Model.Elements[s.Element].IsWire() ? s.Number : 0;
}

// Against the highest frequency for the longest segment of each element and
// the lowest for the shortest, which are the worst cases.
void CheckWavelength(const NecSegments& segments,
                     const std::vector<long double>& frequencies, Findings& findings) {
  if (frequencies.empty()) return;
  const long double highest = *std::max_element(frequencies.begin(), frequencies.end());
  const long double lowest = *std::min_element(frequencies.begin(), frequencies.end());
  // Indices into `segments`; -1 marks an element that has none. Both are set at an element's first
  // segment, so testing `longest` alone is enough later.
  int longest[MaxElements], shortest[MaxElements];
  std::fill(std::begin(longest), std::end(longest), -1);
  std::fill(std::begin(shortest), std::end(shortest), -1);
  for (size_t k = 0; k < segments.size(); ++k) {
    const int e = segments[k].Element;
    // The relative margin keeps the first of nearly equal segments, so rounding does not decide
    // which one is named: 0.3000001 after 0.3 does not replace it.
    if (longest[e] < 0 || segments[k].Length > segments[longest[e]].Length * (1 + 1e-6L)) {
      longest[e] = static_cast<int>(k);
    }
    if (shortest[e] < 0 || segments[k].Length < segments[shortest[e]].Length * (1 - 1e-6L)) {
      shortest[e] = static_cast<int>(k);
    }
  }
  for (int e = 0; e < MaxElements; ++e) {
    if (longest[e] < 0) continue;
    const NecWireSegment& most = segments[longest[e]];
    // Length in wavelengths: 0.1 m at 300 MHz is 0.1 * 300 / 299.79, about 0.1001.
    const long double longWaves = most.Length * highest / LightSpeedMegametres;
    if (longWaves > LongSegmentWarning) {
      const bool error = longWaves > LongSegmentError;
      Finding f{error ? Severity::Error : Severity::Warning, Rule::LongForWavelength,
                static_cast<int16_t>(e), WireNumber(most)};
      f.Measured = longWaves;
      f.Limit = error ? LongSegmentError : LongSegmentWarning;
      f.Megahertz = highest;
      AddFinding(findings, f);
    }
    const NecWireSegment& least = segments[shortest[e]];
    const long double shortWaves = least.Length * lowest / LightSpeedMegametres;
    if (shortWaves < ShortSegmentWarning) {
      Finding f{Severity::Warning, Rule::ShortForWavelength, static_cast<int16_t>(e),
                WireNumber(least)};
      f.Measured = shortWaves;
      f.Limit = ShortSegmentWarning;
      f.Megahertz = lowest;
      AddFinding(findings, f);
    }
  }
}

void CheckGround(const NecSegments& segments, int ground, long double tolerance,
                 Findings& findings) {
  // Zero means no ground to check; the sign selects which contact rule applies below.
  if (ground == 0) return;
  for (const NecWireSegment& s : segments) {
    const long double low = std::min(s.From.z, s.To.z);
    const long double high = std::max(s.From.z, s.To.z);
    // With a nominal length of 0.3 m the tolerance is 0.0003 m, so an end at -0.0002 still counts
    // as on the ground. Later branches therefore see only segments with both ends above
    // -tolerance, and a small `high` means the whole segment lies in the plane.
    if (low <= -tolerance) {
      Finding f{Severity::Error, Rule::BelowGround, s.Element, WireNumber(s)};
      f.Measured = low;
      // One finding per element, naming its lowest point.
      auto listed = std::find_if(findings.List.begin(), findings.List.end(), [&](const Finding& g) {
        return g.Kind == Rule::BelowGround && g.Element == s.Element;
      });
      // A deeper segment overwrites the listed finding in place: -0.1 followed by -0.5 leaves one
      // finding at -0.5.
      if (listed == findings.List.end()) {
        AddFinding(findings, f);
      } else if (low < listed->Measured) {
        *listed = f;
      }
    } else if (ground > 0 && std::fabs(high) < tolerance) {
      Finding f{Severity::Error, Rule::InGroundPlane, s.Element, WireNumber(s)};
      f.Limit = tolerance;
      AddFinding(findings, f);
    } else if (ground < 0 && low < tolerance) {
      Finding f{Severity::Warning, Rule::TouchesIsolatedGround, s.Element, WireNumber(s)};
      AddFinding(findings, f);
    }
  }
}

void CheckSources(const std::vector<ComputationChoice>& computations, Findings& findings) {
  // No computations at all is not an error here; NoSource needs at least one computation.
  if (computations.empty()) return;
  bool anySource = false;
  for (size_t c = 0; c < computations.size(); ++c) {
    const ComputationChoice& run = computations[c];
    Finding about;
    about.Computation = static_cast<int16_t>(c + 1);
    about.Megahertz = run.Megahertz;
    const std::vector<SourceChoice>& sources = run.Sources;
    if (sources.empty()) {
      about.Level = Severity::Warning;
      about.Kind = Rule::ComputationWithoutSource;
      AddFinding(findings, about);
      continue;
    }
    anySource = true;
    // An empty source list has already been left by `continue`, so this reports exactly one
    // source.
    if (run.Coupling && sources.size() < 2) {
      about.Level = Severity::Error;
      about.Kind = Rule::CouplingNeedsTwo;
      about.Measured = static_cast<long double>(sources.size());
      about.Limit = 2;
      AddFinding(findings, about);
    }
    // Each pair is compared once by NEC tag and segment, the later source being named first. Three
    // sources on one segment give three findings.
    for (size_t i = 0; i < sources.size(); ++i) {
      for (size_t j = i + 1; j < sources.size(); ++j) {
        if (sources[i].NecTag != sources[j].NecTag ||
            sources[i].NecSegment != sources[j].NecSegment) {
          continue;
        }
        Finding f = about;
        f.Level = Severity::Error;
        f.Kind = Rule::SameSourceSegment;
        f.Element = sources[j].Element;
        f.Segment = sources[j].Segment;
        f.Other = sources[i].Element;
        f.OtherSegment = sources[i].Segment;
        AddFinding(findings, f);
      }
    }
  }
  // Comes on top of the warnings each computation without a source has already received.
  if (!anySource) {
    Finding f;
    f.Level = Severity::Error;
    f.Kind = Rule::NoSource;
    AddFinding(findings, f);
  }
}

}  // namespace

Findings CheckModel(const GeometryPlan& plan, const CheckRequest& request) {
  Findings findings;
  // Plain work is built in one part, whatever the request asks for.
  const NecSegments segments = BuildNecSegments(plan, request.Work == CheckWork::Plain ? 1 : request.Parts);
  const long double tolerance = 0.001L * Model.NominalSegmentLength;
  CheckRadius(segments, findings);
  CheckJunctions(segments, FindJunctions(segments, tolerance, request.Work, request.Parts), findings, request.Work,
                 request.Parts);
  CheckContacts(segments, tolerance, findings, request.Work, request.Parts);
  CheckRepeatedWires(plan.Spans, findings);
  CheckWavelength(segments, request.Frequencies, findings);
  CheckGround(segments, request.Ground, tolerance, findings);
  CheckSources(request.Computations, findings);
  CheckElectrical(segments, request, findings);
  // Must follow every check, since they append in the order they run.
  SortFindings(findings);
  return findings;
}
