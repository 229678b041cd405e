// Reading the model files: pure checks of the bytes of an element file, a
// segment-length file and an older ".sl" file. Nothing here touches the
// model store or the disc, so a bad file is found before anything changes.
#pragma once

#include <string>
#include <string_view>

#include "model/store.h"
#include "segmentation/segment.h"  // LongestSegmentLength: lengths are 0 < L <= it

// An ".sl" file is searched for its length among its first 159 records.
constexpr int OlderSegmentRecordsSearched = 159;

enum class ModelFileFault {
  None,
  TooManyElements,          // more records than a model holds
  NodeCount,                // NodeCount outside 2..10
  NotFinite,                // a node coordinate or wire radius that is no finite number
  RadiusNotPositive,        // a wire radius of 0 or less
  ShortSegmentLength,       // fewer than 4 bytes
  SegmentLengthOutOfRange,  // outside 0 < L <= 90
  NoOlderSegmentLength,     // no record of the ".sl" file qualifies
};

struct ModelFileProblem {
  ModelFileFault Fault = ModelFileFault::None;
  int Record = -1;  // the offending element record, counted from 0
  int Count = 0;    // the number of whole records in the element file
  long double Value = 0;  // the offending node count or length
};

bool SegmentLengthFits(long double length);

// Decodes the whole records of an element file into records[0..count-1]
// (room for MaxElements). Radii are checked only when `checkRadii`: an older
// model's radii are replaced when it is loaded.
bool ParseElementFile(std::string_view bytes, bool checkRadii, MajorElement* records, int& count,
                      ModelFileProblem& problem);
bool ParseSegmentLengthFile(std::string_view bytes, float& length, ModelFileProblem& problem);
bool ParseOlderSegmentLength(std::string_view bytes, float& length, ModelFileProblem& problem);

// The words of a "# ..." message (without the "# ") for a problem of the
// file at `path`.
std::string ProblemText(const ModelFileProblem& problem, const std::string& path);
