// One small model per rule with the finding it must produce, and sound
// models that must produce none.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "checks/checks.h"
#include "segmentation/geometry_plan.h"
#include "tests/support/check_models.h"
#include "tests/support/test_models.h"

namespace {

// Every finding ends in a newline and an empty list gives an empty string. The result is the
// message of failing assertions and also the value compared between fast and plain checks, so
// there a different order of findings counts as a difference.
std::string AllText(const Findings& findings) {
  std::string text;
  for (const Finding& f : findings.List) text += FindingText(f) + "\n";
  return text;
}

// A star of `wires` wires of 0.9 m meeting at the origin.
void Star(int wires) {
  // The wires are spread evenly, 360 / 31 = 11.6 degrees apart for 31 of them, so that the origin
  // is the one point they share.
  for (int k = 0; k < wires; ++k) {
    const double a = 2 * M_PI * k / wires;
    AddWire({0, 0, 0}, {static_cast<float>(0.9 * std::cos(a)), static_cast<float>(0.9 * std::sin(a)), 0.5f},
            0.001f, 0.001f);
  }
}

// A selection of the wire segment that is itself NEC segment `segment` of
// tag `element`, or that the card of tag `tag` stands for.
SourceChoice Source(int element, int segment, int tag = -1, int necSegment = 0) {
  // A negative tag falls back to the element, and a NEC segment of 0 or less to the wire's own
  // segment. Source(0, 9) gives {0, 9, 0, 9} and Source(1, 9, 0, 9) gives {1, 9, 0, 9}: two wire
  // segments that stand on one card.
  return {static_cast<int16_t>(element), static_cast<int16_t>(segment), tag < 0 ? element : tag,
          necSegment > 0 ? necSegment : segment};
}

// The false says that the computation is not a coupling; the coupling cases write their entry out
// with true instead.
ComputationChoice Pattern(std::vector<SourceChoice> sources, long double mhz = 29) {
  return {mhz, false, std::move(sources)};
}

// Build is a function because the cases share the one global Model: it has to be filled when the
// test runs, not when the table is initialized. A case begins with StartModel so that it does not
// depend on the one before.
struct RuleCase {
  // Also becomes the test's name, with spaces and punctuation turned into '_', so two names must
  // differ in more than those.
  const char* Name;
  std::function<CheckRequest()> Build;  // builds the model, returns the request
  Rule Kind;
  Severity Level;
  // -1 where the finding belongs to no element, as for a computation, the material or the ground.
  int Element;
  // Compared when 0 or more; -1 leaves the finding's own value unchecked.
  int Other;
  const char* Text;  // the finding's line
};

const Vector3 Up{0, 0, 1};

// Many figures follow from the dipole of AddDipole: 17 segments over 2 * 2.5844 m, so 0.304 m
// each. At 300 MHz a wavelength is 0.999 m and the segment 0.304 of it; at 0.5 MHz it is 600 m,
// which gives 0.000507. With a radius of 0.05 m the segment is 0.304 / 0.05 = 6.08 radii long. In
// the request, the number after the frequencies is 1 for a connected ground and -1 for an isolated
// one.
const RuleCase RuleCases[] = {
    {"segment above a quarter wavelength",
     [] { StartModel(); AddDipole(0); return CheckRequest{{300}}; },
     Rule::LongForWavelength, Severity::Error, 0, -1,
     "Error: element 0 segment 1: 0.304 wavelength long at 300 MHz (limit 0.25)"},
    {"segment above a tenth of a wavelength",
     [] { StartModel(); AddDipole(0); return CheckRequest{{150, 29}}; },
     Rule::LongForWavelength, Severity::Warning, 0, -1,
     "Warning: element 0 segment 1: 0.152 wavelength long at 150 MHz (limit 0.1)"},
    {"segment below a thousandth of a wavelength",
     [] { StartModel(); AddDipole(0); return CheckRequest{{29, 0.5}}; },
     Rule::ShortForWavelength, Severity::Warning, 0, -1,
     "Warning: element 0 segment 1: 0.000507 wavelength long at 0.5 MHz (limit 0.001)"},
    {"segment shorter than two radii",
     [] { StartModel(); AddDipole(0, 0.2f); return CheckRequest{}; },
     Rule::ThinWire, Severity::Error, 0, -1,
     "Error: element 0 segment 1: segment only 1.52 radii long (limit 2)"},
    {"segment shorter than eight radii",
     [] { StartModel(); AddDipole(0, 0.05f); return CheckRequest{}; },
     Rule::ThinWire, Severity::Warning, 0, -1,
     "Warning: element 0 segment 1: segment only 6.08 radii long (limit 8)"},
    {"short wire on the end of a long segment",
     [] {
       StartModel();
       AddWire({0, 0, 1}, {0.3f, 0, 1}, 0.001f, 0.001f);
       // 0.3 / 0.05 = 6, just over the limit of 5. The finding goes to the shorter segment and
       // names the longer one's element as the other.
       AddWire({0.3f, 0, 1}, {0.35f, 0, 1}, 0.001f, 0.001f);
       return CheckRequest{};
     },
     Rule::LengthStep, Severity::Warning, 1, 0,
     "Warning: element 1 segment 1: 6 times shorter than its neighbour on element 0 (limit 5)"},
    {"steep taper graded by its GC card",
     [] { StartModel(); AddWire({0, 0, 1}, {0.6f, 0, 1}, 0.001f, 0.02f); return CheckRequest{}; },
     Rule::LengthStep, Severity::Warning, 0, 0,
     "Warning: element 0 segment 1: 20 times shorter than its neighbour on element 0 (limit 5)"},
    {"wires crossing between their nodes",
     [] {
       StartModel();
       // A 0.9 m wire is cut into three segments of 0.3 m, so its middle lies inside segment 2 and
       // not on a node. Both wires are cut this way and meet where neither has a node; an even
       // number of segments would put one there.
       AddWire({-0.45f, 0, 1}, {0.45f, 0, 1}, 0.001f, 0.001f);
       AddWire({0, -0.45f, 1}, {0, 0.45f, 1}, 0.001f, 0.001f);
       return CheckRequest{};
     },
     Rule::Crossing, Severity::Error, 0, 1,
     "Error: element 0 segment 2: crosses element 1 at (0, 0, 1), 0 m apart (limit 0.0003 m)"},
    {"wire ending inside another wire's segment",
     [] {
       StartModel();
       AddWire({-0.45f, 0, 1}, {0.45f, 0, 1}, 0.001f, 0.001f);
       // The upper end lies in the middle of element 0's segment 2, which runs from x = -0.15 to
       // 0.15, hence 0.15 m off a node.
       AddWire({0, 0, 1}, {0, 0, 0.1f}, 0.001f, 0.001f);
       return CheckRequest{};
     },
     Rule::EndOnSpan, Severity::Error, 1, 0,
     "Error: element 1 segment 1: ends on element 0 at (0, 0, 1), 0.15 m off a node (limit "
     "0.0003 m)"},
    {"wire ending in the middle of a plate side",
     [] {
       StartModel();
       AddPlate({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
       // The nearest node is the plate's corner at (0, 0, 1), 0.1 m away. The rule has to cover
       // the sides of plates as well as plain wires.
       AddWire({0.1f, 0, 1}, {0.1f, 0, 0.1f}, 0.001f, 0.001f);
       return CheckRequest{};
     },
     Rule::EndOnSpan, Severity::Error, 1, 0,
     "Error: element 1 segment 1: ends on element 0 at (0.1, 0, 1), 0.1 m off a node (limit "
     "0.0003 m)"},
    {"plate copied onto itself",
     [] {
       StartModel();
       AddPlate({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
       // The same corners in the same order make the two grids coincide. The finding goes to the
       // later element and names no segment.
       AddPlate({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
       return CheckRequest{};
     },
     Rule::Overlap, Severity::Warning, 1, 0,
     "Warning: element 1: lies over element 0 for 6 m (limit 0.0003 m)"},
    {"wires overlapping along a line",
     [] {
       StartModel();
       AddWire({0, 0, 0.3f}, {0, 0, 1.2f}, 0.001f, 0.001f);
       // The wires share z = 0.6 to 1.2, hence 0.6 m. The shift is one whole segment, so the inner
       // ends fall on nodes of the other wire and the overlap is not mixed up with an end on a
       // span.
       AddWire({0, 0, 0.6f}, {0, 0, 1.5f}, 0.001f, 0.001f);
       return CheckRequest{};
     },
     Rule::Overlap, Severity::Warning, 1, 0,
     "Warning: element 1 segment 1: lies over element 0 for 0.6 m (limit 0.0003 m)"},
    {"wire entered twice",
     [] {
       StartModel();
       AddWire({0, 0, 1}, {0, 0, 2}, 0.001f, 0.001f);
       // The ends are swapped, since a wire entered backwards must still count as a repeat. That
       // is a note, where a partial overlap is a warning.
       AddWire({0, 0, 2}, {0, 0, 1}, 0.001f, 0.001f);
       return CheckRequest{};
     },
     Rule::Repeated, Severity::Note, 1, 0,
     "Note: element 1: repeats element 0, which NEC models alone"},
    {"dipole running below the ground",
     [] { StartModel(); AddDipole(1.5f); return CheckRequest{{29}, 1}; },
     Rule::BelowGround, Severity::Error, 0, -1,
     "Error: element 0 segment 1: reaches z = -1.08 m, below the ground plane (limit 0 m)"},
    {"wire in the plane of a connected ground",
     [] {
       StartModel();
       // The whole wire lies at z = 0. A monopole that has just its end there is accepted on the
       // same connected ground, as the sound cases show.
       AddWire({-0.45f, 0, 0}, {0.45f, 0, 0}, 0.001f, 0.001f);
       return CheckRequest{{29}, 1};
     },
     Rule::InGroundPlane, Severity::Error, 0, -1,
     "Error: element 0 segment 1: lies in the connected ground plane z = 0 (limit 0.0003 m)"},
    {"monopole on an isolated ground",
     [] { StartModel(); AddWire({0, 0, 0}, {0, 0, 2.5f}, 0.001f, 0.001f); return CheckRequest{{29}, -1}; },
     Rule::TouchesIsolatedGround, Severity::Warning, 0, -1,
     "Warning: element 0 segment 1: touches the isolated ground plane; connected meant?"},
    {"wire and its reversed copy fed on one NEC segment",
     [] {
       StartModel();
       AddDipole(5);
       // Taking the ends from element 0 makes them exactly equal, with no decimals to retype.
       AddWire(Model.Elements[0].Nodes[1], Model.Elements[0].Nodes[0], 0.001f, 0.001f);
       // The copy's segment 9 is the original's 17 + 1 - 9.
       return CheckRequest{{29}, 0, {Pattern({Source(0, 9), Source(1, 9, 0, 9)})}};
     },
     Rule::SameSourceSegment, Severity::Error, 1, 0,
     "Error: element 1 segment 9: one NEC segment with element 0 segment 9 (computation 1)"},
    {"coupling with one segment",
     [] {
       StartModel();
       AddDipole(5);
       // Coupling is worked out between two segments, so a single source is an error. Pattern
       // cannot make this entry, as it sets the coupling flag to false.
       return CheckRequest{{29}, 0, {{29, true, {Source(0, 9)}}}};
     },
     Rule::CouplingNeedsTwo, Severity::Error, -1, -1,
     "Error: computation 1 at 29 MHz: coupling with 1 segment (limit 2)"},
    {"one computation without a source",
     [] {
       StartModel();
       AddDipole(5);
       // The first computation has a source, so the run still computes something and the empty one
       // gets a warning; the next case has no source at all and gets an error. Computations are
       // counted from 1 in the text.
       return CheckRequest{{29, 14}, 0, {Pattern({Source(0, 9)}), Pattern({}, 14)}};
     },
     Rule::ComputationWithoutSource, Severity::Warning, -1, -1,
     "Warning: computation 2 at 14 MHz: no source selected: NEC computes nothing for it"},
    {"no computation with a source",
     [] { StartModel(); AddDipole(5); return CheckRequest{{29}, 0, {Pattern({})}}; },
     Rule::NoSource, Severity::Error, -1, -1,
     "Error: no computation has a source: NEC computes nothing"},
    {"31 wires meeting at one point",
     [] { StartModel(); Star(31); return CheckRequest{}; },
     Rule::CrowdedJunction, Severity::Warning, 0, -1,
     "Warning: element 0: 31 segment ends meet at (0, 0, 0) (limit 30)"},
    {"a load beyond the wire's segments",
     [] {
       StartModel();
       AddDipole(5);
       // A place is {element, segment, segments of the wire}. The 17 agrees with the dipole's cut,
       // so the segment number 20 alone is out of range.
       Model.Electrical.Loads[Model.Electrical.LoadCount++] = {LoadKind::Series, {0, 20, 17}, 1, 0, 0, 0};
       return CheckRequest{};
     },
     Rule::LoadOffWire, Severity::Error, 0, -1,
     "Error: element 0 segment 20: a load on a segment the wire does not have (segments 1 to 17)"},
    {"a line to a segment beyond the wire",
     [] {
       StartModel();
       AddDipole(5);
       LineRecord& line = Model.Electrical.Lines[Model.Electrical.LineCount++];
       line.From = {0, 9, 17};
       // 18 is the first number past the end, and the finding must name this end of the line and
       // not the valid one at segment 9.
       line.To = {0, 18, 17};
       return CheckRequest{};
     },
     Rule::LineOffWire, Severity::Error, 0, -1,
     "Error: element 0 segment 18: a line ends on a segment the wire does not have (segments 1 to 17)"},
    {"a line from a segment to itself",
     [] {
       StartModel();
       AddDipole(5);
       LineRecord& line = Model.Electrical.Lines[Model.Electrical.LineCount++];
       // Segment 9 exists, so the place is valid and the fault lies in the two ends being equal.
       line.From = line.To = {0, 9, 17};
       return CheckRequest{};
     },
     Rule::LineToItself, Severity::Error, 0, -1,
     "Error: element 0 segment 9: a transmission line joins this segment to itself"},
    {"a wire conductivity of 0",
     [] {
       StartModel();
       AddDipole(5);
       // 0 itself is refused, as the limit is "above 0".
       Model.Electrical.Material = {MaterialKind::Conductivity, 0};
       return CheckRequest{};
     },
     Rule::MaterialConductivity, Severity::Error, -1, -1, "Error: the wire conductivity is 0 S/m (limit above 0)"},
    {"a ground permittivity below 0",
     [] {
       StartModel();
       AddDipole(5);
       Model.Electrical.Ground.Kind = GroundKind::RealGround;
       Model.Electrical.Ground.Permittivity = -2;
       // The last field, true, asks for real ground; its constants come from the ground record in
       // the model.
       return CheckRequest{{29}, 1, {}, true};
     },
     Rule::GroundConstants, Severity::Error, -1, 0, "Error: the ground's permittivity is -2 (limit above 0)"},
    {"a monopole reaching into real ground",
     [] {
       StartModel();
       AddWire({0, 0, -0.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
       Model.Electrical.Ground.Kind = GroundKind::RealGround;
       return CheckRequest{{29}, 1, {}, true};
     },
     Rule::BelowGround, Severity::Error, 0, -1,
     "Error: element 0 segment 1: reaches z = -0.5 m, below the ground plane (limit 0 m)"},
    {"a wire low over the reflection approximation",
     [] {
       StartModel();
       AddDipole(3);
       Model.Electrical.Ground.Kind = GroundKind::RealGround;
       Model.Electrical.Ground.Method = GroundMethod::Reflection;
       // The lowest point is 3 - 2.5844 = 0.4156 m up. At 29 MHz a wavelength is 10.34 m, which
       // makes 0.0402 of it, and the text must name 29 MHz although 14 comes first in the list.
       return CheckRequest{{14, 29}, 1, {}, true};
     },
     Rule::LowOverReflection, Severity::Warning, 0, -1,
     "Warning: element 0: 0.0402 wavelength above the reflection-approximation ground at 29 MHz (limit "
     "0.1): use Sommerfeld-Norton"},
    {"radials over Sommerfeld-Norton",
     [] {
       StartModel();
       AddDipole(5);
       Model.Electrical.Ground.Kind = GroundKind::RealGround;
       // The method stays as StartModel leaves it. The finding depends on that not being
       // Reflection, the one method that radials go with.
       Model.Electrical.Ground.Radials = 16;
       return CheckRequest{{29}, 1, {}, true};
     },
     Rule::RadialsIgnored, Severity::Warning, -1, -1,
     "Warning: radials go with the reflection approximation only; the deck leaves them out"},
};

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, ProducesItsFinding) {
  const RuleCase& c = GetParam();
  // Build has to run before PlanGeometry, which reads the model that it fills.
  const CheckRequest request = c.Build();
  const Findings findings = CheckModel(PlanGeometry(Model), request);
  const Finding* found = nullptr;
  for (const Finding& f : findings.List) {
    // Keeps the first finding of the rule and passes over the others, so a model may set off
    // further rules without failing its case.
    if (f.Kind == c.Kind) found = found ? found : &f;
  }
  // An ASSERT, because the lines below dereference the pointer.
  ASSERT_NE(found, nullptr) << AllText(findings);
  EXPECT_EQ(found->Level, c.Level);
  EXPECT_EQ(found->Element, c.Element);
  if (c.Other >= 0) {
    EXPECT_EQ(found->Other, c.Other);
  }
  EXPECT_EQ(FindingText(*found), c.Text);
  EXPECT_LE(FindingText(*found).size(), 2u * 79) << "more than two screen rows";
}

// Both requests come from one call of Build, so they differ in Work alone and see the same Model.
// Comparing the texts covers severity, place, figures and order at once. The test above demands a
// finding from the same case, so two empty lists are not what is compared.
TEST_P(RuleTest, FastAndPlainChecksFindTheSame) {
  CheckRequest fast = GetParam().Build();
  CheckRequest plain = fast;
  plain.Work = CheckWork::Plain;
  EXPECT_EQ(AllText(CheckModel(PlanGeometry(Model), fast)), AllText(CheckModel(PlanGeometry(Model), plain)));
}

INSTANTIATE_TEST_SUITE_P(Rules, RuleTest, ::testing::ValuesIn(RuleCases),
                         [](const auto& test) {
                           std::string name;
                           for (const char* p = test.param.Name; *p; ++p) {
                             // GoogleTest takes letters, digits and underscores in these names and
                             // needs them to be unique. The cast is there because std::isalnum is
                             // undefined for a negative char.
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

struct SoundCase {
  const char* Name;
  std::function<CheckRequest()> Build;
  // What the findings must say about a plate grid: true for the cases that call AddPlate, false
  // for the others.
  bool PlateGrid;
};

// Several are near misses of a rule case: 30 wires at a point where 31 are too many, or a radius
// growing 4 times where 20 times is too steep. A rule that becomes too strict shows up here.
const SoundCase SoundCases[] = {
    {"rectangle plate",
     [] { StartModel(); AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}}); return CheckRequest{{29}}; },
     true},
    {"triangle plate",
     [] { StartModel(); AddPlate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}); return CheckRequest{{29}}; }, true},
    {"half-wave dipole at 29 MHz",
     [] { StartModel(); AddDipole(5); return CheckRequest{{29}, 0, {Pattern({Source(0, 9)})}}; }, false},
    {"plate with a wire on a shared node",
     [] {
       StartModel();
       AddPlate({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
       AddWire({0, 0, 1}, {0, 0, 0.1f}, 0.001f, 0.001f);
       return CheckRequest{{29}};
     },
     true},
    {"wire ending on a segment end of another",
     [] {
       StartModel();
       // Four segments of 0.3 m put a node at x = 0, where the second wire ends. The 0.9 m wire of
       // the rule case has none there.
       AddWire({-0.6f, 0, 1}, {0.6f, 0, 1}, 0.001f, 0.001f);
       AddWire({0, 0, 1}, {0, 0, 0.1f}, 0.001f, 0.001f);
       return CheckRequest{};
     },
     false},
    {"wire laid along a plate side",
     [] {
       StartModel();
       AddPlate({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
       // The wire lies over the side from corner to corner, yet no overlap is expected, unlike for
       // wires shifted along a line.
       AddWire({0, 0, 1}, {1, 0, 1}, 0.001f, 0.001f);
       return CheckRequest{};
     },
     true},
    {"two plates sharing a side",
     [] {
       StartModel();
       AddPlate({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}});
       AddPlate({{1, 0, 1}, {2, 0, 1}, {2, 1, 1}, {1, 1, 1}});
       return CheckRequest{};
     },
     true},
    {"monopole on a connected ground",
     [] { StartModel(); AddWire({0, 0, 0}, {0, 0, 2.5f}, 0.001f, 0.001f); return CheckRequest{{29}, 1}; },
     false},
    {"gentle taper",
     [] { StartModel(); AddWire({0, 0, 1}, {1.2f, 0, 1}, 0.001f, 0.004f); return CheckRequest{}; }, false},
    {"coupling between two dipoles",
     [] {
       StartModel();
       AddDipole(5);
       // The same length and height as AddDipole(5), 2 m beside it, so segment 9 is the middle
       // here too.
       AddWire({2, 0, 5 - 2.5844f}, {2, 0, 5 + 2.5844f}, 0.001f, 0.001f);
       return CheckRequest{{29}, 0, {{29, true, {Source(0, 9), Source(1, 9)}}}};
     },
     false},
    {"tapered wire under a plate side that chords end on",
     [] {
       StartModel();
       AddWire({0, 0, 1}, {1.2f, 0, 1}, 0.001f, 0.004f);
       // The taper gives the wire segments of unequal length, so its nodes need not fall on those
       // of the side. The plate's wires that end there must still be accepted.
       AddPlate({{0, 0, 1}, {1.2f, 0, 1}, {1.2f, 1.2f, 1}, {0, 1.2f, 1}});
       return CheckRequest{{29}};
     },
     true},
    {"30 wires meeting at one point", [] { StartModel(); Star(30); return CheckRequest{}; }, false},
};

class SoundTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundTest, ProducesNoFinding) {
  const CheckRequest request = GetParam().Build();
  const Findings findings = CheckModel(PlanGeometry(Model), request);
  EXPECT_TRUE(findings.List.empty()) << AllText(findings);
  EXPECT_EQ(findings.Errors + findings.Warnings + findings.Notes, 0);
  EXPECT_EQ(findings.PlateGrid, GetParam().PlateGrid);
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundTest, ::testing::ValuesIn(SoundCases),
                         [](const auto& test) {
                           std::string name;
                           for (const char* p = test.param.Name; *p; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST(FindingsOrder, ErrorsComeFirstAndCountsAddUp) {
  StartModel();
  AddDipole(0, 0.05f);  // a warning
  // These wires are 5 m up, clear of the dipole, which reaches 2.58 m. They are entered after it,
  // so finding their error first in the list shows the order by severity and not by element.
  AddWire({-0.45f, 0, 5}, {0.45f, 0, 5}, 0.001f, 0.001f);
  AddWire({0, -0.45f, 5}, {0, 0.45f, 5}, 0.001f, 0.001f);  // an error
  const Findings findings = CheckModel(PlanGeometry(Model), {});
  ASSERT_EQ(findings.List.size(), 2u) << AllText(findings);
  EXPECT_EQ(findings.List[0].Level, Severity::Error);
  EXPECT_EQ(findings.List[1].Level, Severity::Warning);
  EXPECT_EQ(findings.Errors, 1);
  EXPECT_EQ(findings.Warnings, 1);
}

}  // namespace
