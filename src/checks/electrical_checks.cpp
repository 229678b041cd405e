/*
 * Checks the electrical side of the model: where loads and transmission lines sit, the material
 * and ground constants, and the height of wires over a reflection-method ground. Places and
 * constants are read straight from the global Model, while the height rule works on the NEC
 * segments and the request's frequencies. Each rule appends to the caller's Findings and none
 * reads another's result.
 */
#include "checks/electrical_checks.h"

#include <algorithm>
#include <map>

namespace {

constexpr long double LightSpeedMegametres = 299.792458L;  // wavelength in m times MHz

// 0 when the place names a segment of a wire element of the model, else
// the wire's segment count (-1: no wire element).
int MissingPlace(const WireSegmentRef& at, bool wholeAllowed) {
  // The range test must come first, since it guards the indexing of Elements.
  if (at.Element < 0 || at.Element >= Model.ElementCount || !Model.Elements[at.Element].IsWire()) return -1;
  const int segments = Model.Elements[at.Element].Subdivisions[0];
  if (at.Segment == 0 && wholeAllowed) return 0;
  // Segments count from 1: on a wire of 10, segment 12 returns 10, which the callers report as the
  // finding's Limit.
  return at.Segment >= 1 && at.Segment <= segments ? 0 : segments;
}

void CheckPlaces(Findings& findings) {
  const ElectricalModel& e = Model.Electrical;
  for (int k = 0; k < e.LoadCount; ++k) {
    const LoadRecord& load = e.Loads[k];
    // Only per-metre loads may name segment 0, which stands for the whole wire; for other loads it
    // is a missing place.
    const bool perMetre = load.Kind == LoadKind::SeriesPerMetre || load.Kind == LoadKind::ParallelPerMetre;
    const int missing = MissingPlace(load.At, perMetre);
    if (missing == 0) continue;
    Finding f{Severity::Error, Rule::LoadOffWire, load.At.Element, load.At.Segment};
    f.Limit = missing;
    AddFinding(findings, f);
  }
  for (int k = 0; k < e.LineCount; ++k) {
    const LineRecord& line = e.Lines[k];
    for (const WireSegmentRef* end : {&line.From, &line.To}) {
      const int missing = MissingPlace(*end, false);
      if (missing == 0) continue;
      Finding f{Severity::Error, Rule::LineOffWire, end->Element, end->Segment};
      f.Limit = missing;
      AddFinding(findings, f);
    }
    // Tested even when the ends were already reported as off the wire.
    if (line.From.Element == line.To.Element && line.From.Segment == line.To.Segment) {
      AddFinding(findings, {Severity::Error, Rule::LineToItself, line.From.Element, line.From.Segment});
    }
  }
}

void CheckConstants(const CheckRequest& request, Findings& findings) {
  const ElectricalModel& e = Model.Electrical;
  // Written as a negated comparison so that NaN is reported along with zero and negative values.
  if (e.Material.Kind == MaterialKind::Conductivity && !(e.Material.Conductivity > 0)) {
    Finding f{Severity::Error, Rule::MaterialConductivity};
    f.Measured = e.Material.Conductivity;
    AddFinding(findings, f);
  }
  // The material rule above applies with or without a ground; the rest needs the real one.
  if (!request.RealGround) return;
  const GroundRecord& g = e.Ground;
  const float values[2] = {g.Permittivity, g.Conductivity};
  for (int k = 0; k < 2; ++k) {
    if (values[k] > 0) continue;
    Finding f{Severity::Error, Rule::GroundConstants};
    f.Other = static_cast<int16_t>(k);  // 0 permittivity, 1 conductivity
    f.Measured = values[k];
    AddFinding(findings, f);
  }
  if (g.Radials > 0 && g.Method != GroundMethod::Reflection) {
    AddFinding(findings, {Severity::Warning, Rule::RadialsIgnored});
  }
}

// Each element's lowest point against a tenth of the shortest wavelength.
void CheckReflectionHeight(const NecSegments& segments, const CheckRequest& request,
                           Findings& findings) {
  if (!request.RealGround || Model.Electrical.Ground.Method != GroundMethod::Reflection ||
      request.Frequencies.empty()) {
    return;
  }
  // The highest frequency has the shortest wavelength, so it is the strictest case. At 30 MHz the
  // wavelength is about 9.99 m, and a lowest point 0.5 m up measures about 0.05.
  const long double highest = *std::max_element(request.Frequencies.begin(), request.Frequencies.end());
  const long double wavelength = LightSpeedMegametres / highest;
  std::map<int, long double> lowest;
  for (const NecWireSegment& s : segments) {
    // A straight segment is lowest at one of its ends.
    const long double low = std::min(s.From.z, s.To.z);
    auto [at, fresh] = lowest.emplace(s.Element, low);
    if (!fresh) at->second = std::min(at->second, low);
  }
  // The map yields one finding per element, in increasing element order; heights are given in
  // wavelengths, not metres.
  for (const auto& [element, low] : lowest) {
    if (low / wavelength >= ReflectionHeightLimit) continue;
    Finding f{Severity::Warning, Rule::LowOverReflection, static_cast<int16_t>(element)};
    f.Measured = low / wavelength;
    f.Limit = ReflectionHeightLimit;
    f.Megahertz = highest;
    AddFinding(findings, f);
  }
}

}  // namespace

void CheckElectrical(const NecSegments& segments, const CheckRequest& request,
                     Findings& findings) {
  CheckPlaces(findings);
  CheckConstants(request, findings);
  CheckReflectionHeight(segments, request, findings);
}
