// The segment NEC is told to excite when a wire has no GW card of its own.
#include <functional>
#include <vector>

#include "segmentation/geometry_plan.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

// A square plate as segmentation leaves it, two subdivisions per side.
void PutSquarePlate(float x) {
  // Writes the plate straight into the model with its subdivisions given by hand. Sides of 1 m in
  // two parts match the 0.5 m nominal length of the cases, so a wire along a side has the same
  // segments as the side. The spans are computed last, from the finished element.
  int n = Model.ElementCount++;
  MajorElement& e = Model.Elements[n];
  e = MajorElement();
  e.NodeCount = 4;
  const Vector3 nodes[] = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
  for (int k = 0; k < 4; ++k) {
    e.Nodes[k] = nodes[k];
    e.Subdivisions[k] = 2;
  }
  ComputeSpans(e);
}

// Element and Segment are the place picked on the wire; Tag and NecSegment are the pair that must
// come back for it.
struct SourceCase {
  const char* Name;
  std::function<void()> Build;
  int Element, Segment;
  int Tag, NecSegment;
};

const float R = 0.001f;

std::vector<SourceCase> Cases() {
  return {
      {"wire with a card of its own",
       [] {
         for (int k = 0; k < 3; ++k) AddWire({float(k), 0, 0}, {float(k), 0, 2}, R, R);
       },
       2, 3, 2, 3},
      {"copy of the first wire: tag 0, the first card",
       [] {
         AddWire({0, 0, 0}, {0, 0, 2}, R, R);
         AddWire({0, 0, 0}, {0, 0, 2}, R, R);
       },
       1, 3, 0, 3},
      {"reversed copy counts from the other end",
       [] {
         AddWire({0, 0, 0}, {0, 0, 2}, R, R);
         // Both wires have four segments. The copy starts at z = 2, so its segment 1 is the first
         // wire's segment 4.
         AddWire({0, 0, 2}, {0, 0, 0}, R, R);
       },
       1, 1, 0, 4},
      {"reversed copy of a later wire keeps that wire's tag",
       [] {
         AddWire({5, 0, 0}, {5, 0, 1.5f}, R, R);
         AddWire({0, 0, 0}, {0, 0, 2}, R, R);
         // The count starts anew for each tag: the three segments of wire 0 do not enter, and the
         // answer is 4 under tag 1, not 7.
         AddWire({0, 0, 2}, {0, 0, 0}, R, R);
       },
       2, 1, 1, 4},
      {"wire on a side of plate 0: absolute number",
       [] {
         PutSquarePlate(0);
         // Each side has two segments, numbered in node order: 1 and 2, 3 and 4, then 5 and 6 on
         // this third side. The wire runs the same way as the side, so its segment 2 is 6; the
         // reversed wire in the next case gets 5.
         AddWire({1, 1, 0}, {0, 1, 0}, R, R);
       },
       1, 2, 0, 6},
      {"reversed wire on a side of plate 0",
       [] {
         PutSquarePlate(0);
         AddWire({0, 1, 0}, {1, 1, 0}, R, R);
       },
       1, 2, 0, 5},
      {"wire on the second side of a later plate: counted among that tag's segments",
       [] {
         AddWire({9, 0, 0}, {9, 0, 1.5f}, R, R);
         PutSquarePlate(0);
         // The second side of the plate holds segments 3 and 4 of tag 1, so the wire's segment 2
         // is 4.
         AddWire({1, 0, 0}, {1, 1, 0}, R, R);
       },
       2, 2, 1, 4},
  };
}

class SourceSegmentsTest : public ConsoleTest {};

TEST_F(SourceSegmentsTest, SegmentOfTheStandingCard) {
  for (const SourceCase& c : Cases()) {
    // Element numbers in the table count from an empty model, so each case has to start from one.
    ResetModelStore();
    Model.NominalSegmentLength = 0.5f;
    c.Build();
    NecSegment at = LocateWireSegment(PlanGeometry(Model), c.Element, c.Segment);
    EXPECT_EQ(at.Tag, c.Tag) << c.Name;
    EXPECT_EQ(at.Segment, c.NecSegment) << c.Name;
  }
}

}  // namespace
