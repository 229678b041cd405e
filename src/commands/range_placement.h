// The frame shared by the rigid transforms: the element range, the choice
// between new elements and writing over the old ones, and the rules by which
// a transformed element takes over its source's segmentation.
#pragma once

#include <functional>
#include <string>

#include "commands/menu_item.h"
#include "model/store.h"

// Asks for the first and last element of the range; false after Esc.
bool AskElementRange(const std::string& title, int& first, int& last);
// Asks where the transformed elements go: `placementOffset` is added to a
// source's number to give its result's. Choosing new elements raises
// ElementCount when they fit; false when the user cancels.
bool AskPlacement(int first, int last, int& placementOffset);

// How much of the source record a transformed new element takes over.
enum class CarriedFields {
  ThroughSpans,         // NodeCount, StartCorner, the variant, Subdivisions (and a wire's own count), Spans
  ThroughSubdivisions,  // NodeCount, StartCorner, the variant, Subdivisions (and a wire's own count)
};

// Gives element `target` the leading fields of element `source` and both its
// chord tables; the nodes are left as they are.
void CarrySegmentation(int source, int target, CarriedFields fields);

// Finishes element `target`, the image of element `source` under a rotation
// or reflection whose nodes are already stored: a new element takes over the
// source's subdivisions and chords, which a rigid motion keeps valid; the
// plate axes and spans are computed from the moved nodes.
void ReorientAfterMotion(int source, int target);

// What a transform suggests once its range was asked for, unless it ends
// with the elements placed: "Save model.", whatever the outcome.
constexpr MenuItem TransformNotPlaced = MenuItem::SaveModel;

// The first step of every transform: AskElementRange.
bool AskTransformRange(const std::string& title, int& first, int& last);
// The last steps: AskPlacement, then `transform` with the placement offset
// chosen. A completed transform suggests "View model." and leaves the
// changed model to be offered for saving at Quit; else TransformNotPlaced.
MenuItem PlaceTransformed(int first, int last, const std::function<void(int placementOffset)>& transform);

// Writes `v` in light cyan as "(x,y,z)", each in the form of TransformNumber.
void WriteVectorRow(const Vector3& v);
// One coordinate as the transform rows show it: a fixed number of width 10
// with 4 decimals, or the exponent form where the fixed one is wider.
std::string TransformNumber(float value);
