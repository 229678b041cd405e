// The rules that need neither frequency nor deck choices, on the model's
// NEC segments: radius, length steps, contacts, overlaps, junction size.
#pragma once

#include <vector>

#include "checks/findings.h"
#include "checks/nec_segments.h"

// Ends of segments closer than the node tolerance, gathered into junctions.
struct Junctions {
  std::vector<int> Of;  // junction of end 2k (From) and 2k + 1 (To) of segment k
  int Count = 0;
};
Junctions FindJunctions(const std::vector<NecWireSegment>& segments, long double tolerance);

void CheckRadius(const std::vector<NecWireSegment>& segments, Findings& findings);
void CheckJunctions(const std::vector<NecWireSegment>& segments, const Junctions& junctions,
                    Findings& findings);
void CheckContacts(const std::vector<NecWireSegment>& segments, long double tolerance,
                   Findings& findings);
void CheckRepeatedWires(const SpanList& spans, Findings& findings);
