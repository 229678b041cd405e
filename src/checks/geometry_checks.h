// The rules that need neither frequency nor deck choices, on the model's
// NEC segments: radius, length steps, contacts, overlaps, junction size.
#pragma once

#include <vector>

#include "checks/check_work.h"
#include "checks/findings.h"
#include "checks/nec_segments.h"

// Ends of segments closer than the node tolerance, gathered into junctions.
struct Junctions {
  UnsetVector<int> Of;  // junction of end 2k (From) and 2k + 1 (To) of segment k
  int Count = 0;
};
// The fast form runs on `parts` threads (0: one per core).
Junctions FindJunctions(const NecSegments& segments, long double tolerance,
                        CheckWork work = CheckWork::Fast, int parts = 0);

void CheckRadius(const NecSegments& segments, Findings& findings);
// The fast form takes runs of the junctions on `parts` threads (0: one per
// core).
void CheckJunctions(const NecSegments& segments, const Junctions& junctions, Findings& findings,
                    CheckWork work = CheckWork::Fast, int parts = 0);
// The fast form passes over pairs that a bound in double shows to be apart
// or joined without running along each other.
// It runs on `parts` threads (0: one per core) and finds what the plain
// form finds, in the same order.
void CheckContacts(const NecSegments& segments, long double tolerance,
                   Findings& findings, CheckWork work = CheckWork::Fast, int parts = 0);
void CheckRepeatedWires(const SpanList& spans, Findings& findings);
