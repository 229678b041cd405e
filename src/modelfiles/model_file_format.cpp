/*
 * Decodes the bytes of model files and reports the first thing wrong with them. Each parser clears
 * the problem, works out what the size allows, and sets its count or length only on success; a
 * failure leaves through Fail with the fault and, where one applies, the record number.
 * ProblemText turns that into words. Records decoded before a failure stay overwritten, so callers
 * need a scratch array rather than the live model.
 */
#include "modelfiles/model_file_format.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "modelfiles/element_record.h"

namespace {

const uint8_t* Bytes(std::string_view bytes) { return reinterpret_cast<const uint8_t*>(bytes.data()); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returning false lets a check report its fault and leave in one statement.
bool Fail(ModelFileProblem& problem, ModelFileFault fault, int record, long double value) {
  problem.Fault = fault;
  problem.Record = record;
  problem.Value = value;
  return false;
}

bool CheckRecord(const MajorElement& e, int index, bool checkRadii, ModelFileProblem& problem) {
  // This has to precede the loop below, which uses NodeCount as its bound into the 10 node slots.
  if (e.NodeCount < 2 || e.NodeCount > MaxNodes) {
    return Fail(problem, ModelFileFault::NodeCount, index, e.NodeCount);
  }
  // Only the nodes in use are tested; a wire's slots 2 to 9 may hold anything.
  for (int i = 0; i < e.NodeCount; ++i) {
    if (!Finite(e.Nodes[i])) return Fail(problem, ModelFileFault::NotFinite, index, 0);
  }
  if (checkRadii && e.IsWire()) {
    for (float radius : {e.Wire.RadiusStart, e.Wire.RadiusEnd}) {
      // NaN must be caught first, because NaN <= 0 is false.
      if (!std::isfinite(radius)) return Fail(problem, ModelFileFault::NotFinite, index, 0);
      if (radius <= 0) return Fail(problem, ModelFileFault::RadiusNotPositive, index, radius);
    }
  }
  return true;
}

}  // namespace

bool SegmentLengthFits(long double length) {
  return std::isfinite(length) && length > 0 && length <= LongestSegmentLength;
}

bool ParseElementFile(std::string_view bytes, bool checkRadii, MajorElement* records, int& count,
                      ModelFileProblem& problem) {
  problem = ModelFileProblem{};
  // Whole records only: 600 bytes give 2 records and the last 44 bytes are ignored. The cap keeps
  // a huge size from overflowing the int.
  problem.Count = static_cast<int>(std::min<size_t>(bytes.size() / MajorElementBytes, INT32_MAX));
  if (problem.Count > MaxElements) {
    return Fail(problem, ModelFileFault::TooManyElements, -1, problem.Count);
  }
  for (int i = 0; i < problem.Count; ++i) {
    DecodeElement(Bytes(bytes) + static_cast<size_t>(i) * MajorElementBytes, records[i]);
    if (!CheckRecord(records[i], i, checkRadii, problem)) return false;
  }
  count = problem.Count;
  return true;
}

bool ParseSegmentLengthFile(std::string_view bytes, float& length, ModelFileProblem& problem) {
  problem = ModelFileProblem{};
  // Bytes after the fourth are ignored.
  if (bytes.size() < SegmentLengthFileBytes) {
    return Fail(problem, ModelFileFault::ShortSegmentLength, -1, static_cast<long double>(bytes.size()));
  }
  float value = DecodeFloat(Bytes(bytes));
  if (!SegmentLengthFits(value)) return Fail(problem, ModelFileFault::SegmentLengthOutOfRange, -1, value);
  length = value;
  return true;
}

bool ParseOlderSegmentLength(std::string_view bytes, float& length, ModelFileProblem& problem) {
  problem = ModelFileProblem{};
  // Rounding down keeps the reads inside the data: 500 bytes hold one whole record of 252.
  size_t records = std::min<size_t>(bytes.size() / OlderSegmentRecordBytes, OlderSegmentRecordsSearched);
  for (size_t r = 0; r < records; ++r) {
    const uint8_t* record = Bytes(bytes) + r * OlderSegmentRecordBytes;
    // Records whose leading number is above 48 are passed over. The first other record decides: if
    // its length is out of range, the search fails instead of going on.
    if (DecodeInt16(record) > 48) continue;
    float value = DecodeFloat(record + OlderSegmentLengthOffset);
    if (!SegmentLengthFits(value)) {
      return Fail(problem, ModelFileFault::SegmentLengthOutOfRange, static_cast<int>(r), value);
    }
    length = value;
    return true;
  }
  return Fail(problem, ModelFileFault::NoOlderSegmentLength, -1, 0);
}

std::string ProblemText(const ModelFileProblem& problem, const std::string& path) {
  // The cases for whole-file faults, where Record may be -1, do not use this text.
  const std::string element = "Major element " + std::to_string(problem.Record) + " in " + path;
  switch (problem.Fault) {
    case ModelFileFault::TooManyElements:
      return path + " holds " + std::to_string(problem.Count) + " major elements; a model holds at most " +
             std::to_string(MaxElements) + ".";
    case ModelFileFault::NodeCount:
      return element + " has " + std::to_string(static_cast<long long>(problem.Value)) +
             " nodes; it should have 2 to 10.";
    case ModelFileFault::NotFinite:
      return element + " holds a number that is not finite.";
    case ModelFileFault::RadiusNotPositive:
      return element + " has a wire radius of 0 or less.";
    case ModelFileFault::ShortSegmentLength:
      return path + " is too short to hold a segment length.";
    case ModelFileFault::SegmentLengthOutOfRange:
      return "The segment length in " + path + " should be above 0 and at most 90 m.";
    case ModelFileFault::NoOlderSegmentLength:
      return path + " holds no segment length.";
    case ModelFileFault::None:
      break;
  }
  return path + " cannot be read.";
}
