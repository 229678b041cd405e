/*
 * Shifts a range of elements by a vector and runs the dialog for it. The vector stays in
 * Transforms, where the callback given to PlaceTransformed reads it. Unlike the other motions this
 * one recomputes nothing: a new element copies its source's record whole, apart from the nodes.
 */
#include "commands/commands.h"
#include "commands/element_editor.h"
#include "commands/range_placement.h"
#include "commands/rigid_transforms.h"
#include "console/screen.h"
#include "terminal/console.h"

using Real = long double;

void TranslateRange(int first, int last, int placementOffset, const Vector3& by) {
  for (int e = first; e <= last; ++e) {
    const MajorElement& source = Model.Elements[e];
    MajorElement& result = Model.Elements[e + placementOffset];
    for (int j = 0; j < source.NodeCount; ++j) {
      const Vector3& p = source.Nodes[j];
      // The sum is formed in long double and rounded once to float.
      result.Nodes[j] = {static_cast<float>(Real(p.x) + by.x), static_cast<float>(Real(p.y) + by.y),
                         static_cast<float>(Real(p.z) + by.z)};
    }
    // A translation changes no span, axis, wire vector or chord.
    if (placementOffset > 0) CarrySegmentation(e, e + placementOffset, CarriedFields::ThroughSpans);
  }
}

MenuItem TranslateElements() {
  int first = 0, last = 0;
  if (!AskTransformRange("Translation of", first, last)) return TransformNotPlaced;

  ConTextColour(LightGreen);
  ConWrite("Translation vector (x,y,z) in metre: ");
  WriteVectorRow(Transforms.TranslationVector);
  int column = 0;
  TerminatingKey key;
  // Column 39 follows the 37 characters of the prompt and the bracket.
  EditVectorRow(Transforms.TranslationVector, 10, 4, 39, 11, ConWhereY(), column, key);
  ConTextColour(LightGreen);
  if (key.IsEsc()) return TransformNotPlaced;

  return PlaceTransformed(first, last, [&](int placementOffset) {
    TranslateRange(first, last, placementOffset, Transforms.TranslationVector);
  });
}
