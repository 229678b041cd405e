/*
 * Holds the shared model with its shell and transform values, and resets it, deletes one element
 * or replaces them all. Elements, ChordsA and ChordsB run in parallel under one index, so each of
 * these changes treats all three alike. Electrical items name elements by number and are therefore
 * renumbered or cleared along with them.
 */
#include "model/store.h"

#include <algorithm>

ModelStore Model;
ShellValues Shell;
TransformValues Transforms;

void ResetModelStore() {
  Model.ElementCount = 0;
  Model.CurrentElement = 0;
  Model.NominalSegmentLength = 0;
  Model.SegmentLengthGiven = false;
  Model.ModelSaved = true;
  std::fill(std::begin(Model.Elements), std::end(Model.Elements), MajorElement{});
  std::fill(std::begin(Model.ChordsA), std::end(Model.ChordsA), ChordTable{});
  std::fill(std::begin(Model.ChordsB), std::end(Model.ChordsB), ChordTable{});
  Model.Electrical = ElectricalModel{};
  Shell = ShellValues{};
  Transforms = TransformValues{};
}

int FixedSegmentElements(const ModelStore& model) {
  int count = 0;
  // The condition adds 1 or 0; a fixed count on an element that is not a wire is ignored.
  for (int i = 0; i < model.ElementCount; ++i) count += model.Elements[i].IsWire() && model.Elements[i].FixedSegments > 0;
  return count;
}

bool NeedsElectricalFile(const ModelStore& model) {
  return HasElectricalItems(model.Electrical) || FixedSegmentElements(model) > 0;
}

// Two nodes have one span, index 0. Otherwise there are as many spans as nodes: 4 nodes give 4
// spans, the last with index 3.
int16_t LastSpanIndex(int nodeCount) { return nodeCount == 2 ? 0 : static_cast<int16_t>(nodeCount - 1); }
int16_t SpanCount(int nodeCount) { return nodeCount == 2 ? 1 : static_cast<int16_t>(nodeCount); }

void DeleteElement(int n) {
  if (n < 0 || n >= Model.ElementCount) return;
  RemoveElectricalItemsOf(n);
  Model.ElementCount--;
  // The count is already reduced: deleting 1 of 5 elements leaves 4, and entries 2 to 4 move to 1
  // to 3. The last element needs no move.
  if (n < Model.ElementCount) {
    std::copy(&Model.Elements[n + 1], &Model.Elements[Model.ElementCount + 1], &Model.Elements[n]);
    std::copy(&Model.ChordsB[n + 1], &Model.ChordsB[Model.ElementCount + 1], &Model.ChordsB[n]);
    std::copy(&Model.ChordsA[n + 1], &Model.ChordsA[Model.ElementCount + 1], &Model.ChordsA[n]);
  }
  Model.ModelSaved = false;
  // One less than before whenever it named the old last element (-1 when
  // none is left); the clamp also mends a number that was already too large.
  if (Model.CurrentElement >= Model.ElementCount) {
    Model.CurrentElement = static_cast<int16_t>(Model.ElementCount - 1);
  }
}

void ReplaceModelElements(const MajorElement* records, const ChordTable* chordsA,
                          const ChordTable* chordsB, int count, float length) {
  std::copy(records, records + count, Model.Elements);
  std::copy(chordsA, chordsA + count, Model.ChordsA);
  std::copy(chordsB, chordsB + count, Model.ChordsB);
  Model.ElementCount = static_cast<int16_t>(count);
  // The old electrical items refer to elements just replaced, so a caller with new ones has to set
  // them after this call.
  Model.Electrical = ElectricalModel{};
  Model.NominalSegmentLength = length;
  Model.SegmentLengthGiven = true;
  Model.CurrentElement = static_cast<int16_t>(count - 1);
}
