// Segmentation of freshly read elements before they enter the model, so
// that elements no nominal segment length can mend are refused while the
// model is still whole.
#pragma once

#include <string>

#include "model/store.h"

struct LoadedSegmentation {
  bool Refused = false;     // the load must not go on
  int Element = -1;         // the refused element, counted among the loaded ones
  std::string Reason;       // a degenerate element's fault; "" when it fits at no length
  bool NeedsLonger = false; // some element fits only at another nominal segment length
};

// Segments records[0..count-1] into the chord tables a and b at `length`,
// keeping each plate's stored start corner when it names one of its corners.
// An element that does not fit is refused unless it fits at the longest
// length the nominal segment length dialog accepts; otherwise that dialog
// would never let the user go. Model.NominalSegmentLength is back as it
// was on return.
LoadedSegmentation SegmentLoadedElements(MajorElement* records, ChordTable* a, ChordTable* b,
                                         int count, float length);
