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

// The boundary points of one plate, as BuildBoundaryPoints lays them out:
// from the start corner round the plate, each span's points from its first
// node on, entry Total repeating entry 0. A value its caller owns (the
// segmentation workspace of one plate; the deck writer and the viewer fill
// their own to place the chords).
// How the chord walk decides grazing angles and chord crossings: by the
// fast tests (an angle's cosine, crossings estimated in double with an
// error bound), or by the plain extended-precision computations they give
// the answers of, which the tests and the benchmark hold them to.
enum class SegmentArithmetic { Fast, Extended };

struct BoundaryPoints {
  SegmentArithmetic Arithmetic = SegmentArithmetic::Fast;
  BoundaryPoint Points[MaxBoundaryPoints + 1];
  int16_t SpanFirstPoint[MaxNodes] = {};
  int Total = 0;

  // Position of a boundary point reference.
  const Vector3& Position(BoundaryPointRef ref) const { return Points[SpanFirstPoint[ref.Span] + ref.Point].Position; }
};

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
// The same in the caller's workspace, which afterwards holds a segmented
// plate's boundary points: for callers that segment many elements in a row.
bool SegmentElement(MajorElement& e, ChordTable& a, ChordTable& b, bool chooseCorner,
                    BoundaryPoints& workspace, SegmentFailure* failure = nullptr);
void ReverseOrientation(MajorElement& e);
// Lays out the boundary points of plate e; false when it would need more
// than MaxBoundaryPoints.
bool BuildBoundaryPoints(const MajorElement& e, BoundaryPoints& points);
