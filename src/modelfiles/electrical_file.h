// The electrical companion file NAME.elec: text, its first line naming the
// format and its version, then one item per line:
//
//   KORVANEX electrical model, version 1
//   segments 3 21                         (wire element 3 keeps 21 segments)
//   material copper                       (or: material 2.5e7, in S/m)
//   load 0 6/11 parallel R=0 L=1e-06 C=1e-10
//   load 2 1/3 impedance R=50 X=-20
//   load 3 all series-per-metre R=0.01 L=0 C=0
//   line 0 6/11 1 6/11 Z0=50 length=0 shunt1=0,0 shunt2=0,0
//   ground real permittivity=13 conductivity=0.005 sommerfeld-norton connected
//
// Each kind of line is one row of the table in electrical_file.cpp (its
// first word, its reader and its writer). A segment is written as
// SEGMENT/COUNT, its number when the wire had COUNT segments, so that a
// model read at another segmentation keeps its loads at their points (a
// plain SEGMENT is taken at the wire's present count). Pure: nothing here touches the
// model store or the disc.
#pragma once

#include <string>
#include <string_view>

#include "model/store.h"

constexpr int ElectricalFileVersion = 1;

// The text of the file for `electrical` (the lines kept from a newer
// version last).
// The elements' own segment counts are written when `records` is given.
std::string EncodeElectricalFile(const ElectricalModel& electrical,
                                 const MajorElement* records = nullptr, int count = 0);

struct ElectricalFileProblem {
  int Line = 0;  // counted from 1
  std::string Reason;
};
// Reads the text into `into` for a model of records[0..count-1], which are
// segmented: a load names a wire element among them. False with the first
// line that cannot be read. `fixedSegments` (when given, one per record)
// gets each element's own segment count, 0 for none.
bool ParseElectricalFile(std::string_view text, const MajorElement* records, int count,
                         ElectricalModel& into, ElectricalFileProblem& problem,
                         uint8_t* fixedSegments = nullptr);
// Sets each record's own segment count from the file's "segments" lines
// (records[0..count-1] as read, before they are segmented); a file that
// cannot be read leaves them as they are, for the full reading to report.
void TakeFixedSegmentCounts(std::string_view text, MajorElement* records, int count);
// The words of a "# ..." message (without the "# ") for a problem of the
// file at `path`.
std::string ElectricalProblemText(const ElectricalFileProblem& problem, const std::string& path);
