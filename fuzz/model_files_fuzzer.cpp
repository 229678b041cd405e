// Arbitrary bytes as the files of a model: the first byte says how many of
// the following bytes form the segment-length file; the rest is the element
// file, and the whole input is also read as an older ".sl" file. Records
// that pass the checks are segmented as a load segments them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/store.h"
#include "modelfiles/loaded_segmentation.h"
#include "modelfiles/model_file_format.h"

namespace {
MajorElement Records[MaxElements];
ChordTable ChordsA[MaxElements];
ChordTable ChordsB[MaxElements];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t lengthBytes = std::min<size_t>(data[0] & 7, size - 1);
  const bool olderModel = (data[0] & 8) != 0;
  const std::string_view lengthFile = input.substr(1, lengthBytes);
  const std::string_view elementFile = input.substr(1 + lengthBytes);

  ModelFileProblem problem;
  float length = 0;
  bool lengthOk = olderModel ? ParseOlderSegmentLength(input, length, problem)
                             : ParseSegmentLengthFile(lengthFile, length, problem);
  if (lengthOk && !SegmentLengthFits(length)) __builtin_trap();
  int count = 0;
  if (!ParseElementFile(elementFile, !olderModel, Records, count, problem)) return 0;
  if (count < 0 || count > MaxElements) __builtin_trap();
  for (int i = 0; i < count; ++i) {
    if (Records[i].NodeCount < 2 || Records[i].NodeCount > MaxNodes) __builtin_trap();
  }
  if (!lengthOk) length = 0.3f;
  LoadedSegmentation segmentation = SegmentLoadedElements(Records, ChordsA, ChordsB, count, length);
  if (segmentation.Refused && (segmentation.Element < 0 || segmentation.Element >= count)) __builtin_trap();
  return 0;
}
