// The numeric parts of the transform and node commands, apart from their
// dialogs: each works on elements first..last of the store and stores the
// result of element e in element e + placementOffset.
#pragma once

#include <string>

#include "model/store.h"

void TranslateRange(int first, int last, int placementOffset, const Vector3& by);
// The axis runs from `axisPoint` towards `towardsPoint`, which must differ
// (see AxisPointsCoincide); a positive angle (degrees) turns right-handed.
void RotateRange(int first, int last, int placementOffset, const Vector3& axisPoint,
                 const Vector3& towardsPoint, float angleDegrees);
// True when the two points give an axis without a direction.
bool AxisPointsCoincide(const Vector3& a, const Vector3& b);
// `plane`: azimuth and polar angle (degrees) of the plane's normal and the
// plane's distance from the origin along it (metres).
void MirrorRange(int first, int last, int placementOffset, const Vector3& plane);

enum class NodeMoveResult {
  Moved,       // every element holding the node moved and was segmented again
  NoMatch,     // no node lies at the old position; nothing changed
  DoesNotFit,  // moved, but some changed plate needs a longer segment length
  Degenerate,  // the move would leave an element without a shape, or too large
               // for any segment length; nothing moved
};
// Moves every node that lies at `from` (within the node tolerance) to exactly
// `to`, re-orders the plates so changed and segments every changed element
// with a new start corner. The move is all or nothing: when any changed
// element would become degenerate or fit at no segment length, the model
// stays as it was, and
// `spoiledElement` names the first such element and `reason` says why.
NodeMoveResult MoveMajorNode(const Vector3& from, const Vector3& to, int& spoiledElement,
                             std::string& reason);
