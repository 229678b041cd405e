// Segmentation of freshly read elements before they enter the model, so
// that an element no length can mend is refused while the model is whole.
#pragma once

#include "model/store.h"

struct LoadedSegmentation {
  bool Refused = false;    // some element can never be segmented
  bool Degenerate = false; // the refused element's fault: degenerate, or too big at any length
  int Element = -1;        // the refused element, counted among the loaded ones
  bool NeedsLonger = false;  // some element fits only at a longer nominal segment length
};

// Segments records[0..count-1] into the chord tables a and b at the nominal
// segment length `length`, keeping each plate's stored start corner when it
// names one of its corners. Model.NominalSegmentLength is back as it was on
// return.
LoadedSegmentation SegmentLoadedElements(MajorElement* records, ChordTable* a, ChordTable* b,
                                         int count, float length);
