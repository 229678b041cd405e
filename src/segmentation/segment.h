// Segmentation of one element: wire subdivisions, and for a plate its node
// order, start corner, boundary points and the two chord families.
#pragma once

#include <cstdint>
#include <string>

#include "model/store.h"

// The longest nominal segment length the program takes, in metres.
constexpr float LongestSegmentLength = 90;

struct BoundaryPoint {
  uint8_t Span = 0;
  uint8_t Point = 0;
  Vector3 Position;
};

// Boundary points of the plate for which BuildBoundaryPoints ran last;
// entry `total` repeats entry 0.
extern BoundaryPoint BoundaryPoints[MaxBoundaryPoints + 1];
extern int16_t SpanFirstPoint[MaxNodes];

enum class SegmentFailure {
  None,
  TooManySubdivisions,  // beyond 300 boundary points, 50 chords or 255 segments
  Degenerate,           // coincident nodes, zero-length span, no plane, a chord of no length
};

// True, with the reason ("nodes 1 and 3 coincide", "its nodes lie on one
// line"), when the element cannot be segmented whatever its mesh limits.
// Two nodes coincide when a span between them would get no subdivision
// (closer than 0.00001 of the nominal segment length, or equal).
bool FindDegenerate(const MajorElement& e, std::string& reason);
// The reason for a failed OrderPlateNodes or a Degenerate SegmentElement.
std::string DegenerateReason(const MajorElement& e);

// Orders a plate's nodes by angle around their centroid; false when the
// plate is degenerate (its nodes span no plane).
bool OrderPlateNodes(MajorElement& e);
bool SegmentElement(MajorElement& e, ChordTable& a, ChordTable& b, bool chooseCorner,
                    SegmentFailure* failure = nullptr);
void ReverseOrientation(MajorElement& e);
bool BuildBoundaryPoints(const MajorElement& e, int& total);
// Position of a boundary point reference, valid after BuildBoundaryPoints.
const Vector3& BoundaryPosition(BoundaryPointRef ref);
