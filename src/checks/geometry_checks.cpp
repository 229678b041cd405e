/*
 * Checks wire segments for being too short for their radius, and wires for repeating an earlier
 * one. Both checks go through AddFinding, and the radius check also sets the flag for plate grids.
 */
#include "checks/geometry_checks.h"

#include <algorithm>

#include "segmentation/count.h"

void CheckRadius(const NecSegments& segments, Findings& findings) {
  // The thinnest segment of each wire element.
  int worst[MaxElements];
  // -1 marks an element without a usable segment, as 0 is a valid index.
  std::fill(std::begin(worst), std::end(worst), -1);
  auto ratio = [&](int k) { return segments[k].Length / segments[k].Radius; };
  for (size_t k = 0; k < segments.size(); ++k) {
    const NecWireSegment& s = segments[k];
    if (s.OnPlate) {
      findings.PlateGrid = true;
      continue;
    }
    if (s.Radius <= 0) continue;
    // The small margin keeps the first of segments whose ratios differ only by rounding.
    if (worst[s.Element] < 0 || ratio(static_cast<int>(k)) < ratio(worst[s.Element]) * (1 - 1e-6L)) {
      worst[s.Element] = static_cast<int>(k);
    }
  }
  for (int e = 0; e < MaxElements; ++e) {
    if (worst[e] < 0) continue;
    const long double measured = ratio(worst[e]);
    if (measured >= ThinWireWarning) continue;
    // A ratio of 1.5 is an error against limit 2, 6 a warning against limit 8; exactly 2 still
    // warns and exactly 8 passes.
    const bool error = measured < ThinWireError;
    Finding f{error ? Severity::Error : Severity::Warning, Rule::ThinWire, static_cast<int16_t>(e),
              segments[worst[e]].Number};
    f.Measured = measured;
    f.Limit = error ? ThinWireError : ThinWireWarning;
    AddFinding(findings, f);
  }
}

void CheckRepeatedWires(const SpanList& spans, Findings& findings) {
  bool listed[MaxElements] = {};
  for (int k = 0; k < spans.Count; ++k) listed[spans[k].Element] = true;
  for (int i = 0; i < Model.ElementCount; ++i) {
    // Only wires that own no span can be repeats; the search below stops at the first span of
    // element i or later, so it needs spans in element order.
    if (!Model.Elements[i].IsWire() || listed[i]) continue;
    // A wire laid on a plate's side is how the two are joined; a wire on
    // another wire is one the user probably entered twice.
    for (int k = 0; k < spans.Count && spans[k].Element < i; ++k) {
      if (!SameSpan(Model, i, 0, spans[k])) continue;
      if (Model.Elements[spans[k].Element].IsWire()) {
        Finding f{Severity::Note, Rule::Repeated, static_cast<int16_t>(i), 0,
                  static_cast<int16_t>(spans[k].Element)};
        AddFinding(findings, f);
      }
      break;
    }
  }
}
