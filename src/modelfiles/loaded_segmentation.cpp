#include "modelfiles/loaded_segmentation.h"

#include "modelfiles/model_file_format.h"
#include "segmentation/segment.h"

namespace {

bool StoredCornerValid(const MajorElement& e) {
  return e.IsWire() || (e.StartCorner >= 0 && e.StartCorner < e.NodeCount);
}

}  // namespace

LoadedSegmentation SegmentLoadedElements(MajorElement* records, ChordTable* a, ChordTable* b,
                                         int count, float length) {
  const float modelLength = Model.NominalSegmentLength;
  LoadedSegmentation result;
  for (int i = 0; i < count && !result.Refused; ++i) {
    Model.NominalSegmentLength = length;
    const MajorElement original = records[i];
    SegmentFailure failure = SegmentFailure::None;
    if (SegmentElement(records[i], a[i], b[i], !StoredCornerValid(records[i]), &failure)) continue;
    if (failure != SegmentFailure::Degenerate) {
      // The lengthen dialog can mend it only if it fits at the longest length.
      MajorElement trial = original;
      ChordTable trialA, trialB;
      Model.NominalSegmentLength = LongestSegmentLength;
      if (SegmentElement(trial, trialA, trialB, !StoredCornerValid(trial), &failure)) {
        result.NeedsLonger = true;
        continue;
      }
    }
    result.Refused = true;
    result.Degenerate = failure == SegmentFailure::Degenerate;
    result.Element = i;
  }
  Model.NominalSegmentLength = modelLength;
  return result;
}
