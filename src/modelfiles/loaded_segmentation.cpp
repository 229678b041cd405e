/*
 * Segments a batch of records outside the model in two passes: degenerate elements are looked for
 * first, then each record is cut at the requested length. The length under trial is set in the
 * model store before each SegmentElement call, so that one field is borrowed meanwhile and
 * restored at the end.
 */
#include "modelfiles/loaded_segmentation.h"

#include "modelfiles/model_file_format.h"
#include "segmentation/segment.h"

namespace {

bool StoredCornerValid(const MajorElement& e) {
  return e.IsWire() || (e.StartCorner >= 0 && e.StartCorner < e.NodeCount);
}

bool Fits(const MajorElement& e, float length) {
  MajorElement trial = e;
  ChordTable a, b;
  Model.NominalSegmentLength = length;
  return SegmentElement(trial, a, b, !StoredCornerValid(trial));
}

}  // namespace

LoadedSegmentation SegmentLoadedElements(MajorElement* records, ChordTable* a, ChordTable* b,
                                         int count, float length) {
  const float modelLength = Model.NominalSegmentLength;
  LoadedSegmentation result;
  for (int i = 0; i < count && !result.Refused; ++i) {
    if (FindDegenerate(records[i], result.Reason)) {
      result.Refused = true;
      result.Element = i;
    }
  }
  for (int i = 0; i < count && !result.Refused; ++i) {
    // The copy keeps the record as it was read, because SegmentElement may change it before it
    // fails.
    const MajorElement original = records[i];
    // Set again for each record, as Fits may have left the longest length behind.
    Model.NominalSegmentLength = length;
    if (SegmentElement(records[i], a[i], b[i], !StoredCornerValid(records[i]))) continue;
    // Subdivisions, boundary points and chords only become fewer as the
    // length grows, so the longest length tells whether any length fits.
    if (Fits(original, LongestSegmentLength)) {
      result.NeedsLonger = true;
    } else {
      result.Refused = true;
      result.Element = i;
    }
  }
  Model.NominalSegmentLength = modelLength;
  return result;
}
