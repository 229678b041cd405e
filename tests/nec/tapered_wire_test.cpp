// Tapered wires in the deck and on the selection screen, with nec2c's
// segmentation data as the judge.
#include <functional>
#include <string>
#include <vector>

#include "nec/card_layout.h"
#include "nec/excitation_selection.h"
#include "nec/geometry_cards.h"
#include "platform/files.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

constexpr int Top = 6;
// Completes any geometry into a deck that runs: GE ends the geometry, FR sets one frequency of 100
// MHz, EX puts 1 V on a segment and XQ starts the run. With tag 0 NEC takes the 1 as an absolute
// segment number, which exists in any model that has a segment.
const std::string ControlCards = "GE0,\r\nFR0,1,0,0,100.0,\r\nEX0,0,1,01,1.0,0.0,\r\nXQ0,\r\nEN\r\n";

// Plans whatever Model holds at the moment of the call, so the model must be complete. The result
// is geometry cards only; RunDeck adds the rest.
std::string GeometrySection() {
  Deck deck;
  deck.Layout = CommaLayout();
  WriteGeometryCards(deck, PlanGeometry(Model));
  return deck.Text;
}

// Records the segment place row each time a key is read (an arrow key is
// read as two characters).
class PlaceRowConsole : public MemoryConsole {
 public:
  int ReadKey(const TextScreen& screen) override {
    // Top + 7 is the row with the centre and length of the shown segment. It is stored before the
    // key is taken, so it shows the effect of the keys before this one.
    rows.push_back(screen.RowText(Top + 7));
    return MemoryConsole::ReadKey(screen);
  }
  std::vector<std::string> rows;
};

class TaperedWireTest : public ConsoleTest {
 protected:
  // The name serves both as file name and as label in failure messages. These checks do not stop
  // the test, so a failed run still returns whatever segments could be read; callers check the
  // count or the pointers before using them.
  std::vector<EngineSegment> RunDeck(const std::string& geometry, const std::string& name) {
    const std::string path = dir.File(name + ".nec");
    std::string error;
    EXPECT_TRUE(WriteFileReplacing(path, geometry + ControlCards, error));
    EngineRun run = RunEngine(path);
    EXPECT_EQ(run.ExitStatus, 0) << name << "\n" << run.Output;
    EXPECT_EQ(run.TotalSegments, ModelSegments()) << name;
    return EngineSegments(run.Output);
  }
  TempDir dir;
};

const float Thin = 0.001f, Thick = 0.004f;

struct SideCase {
  const char* Name;
  std::function<void()> Build;
};

// A tapered wire of lower number under a side of a plate whose chords end
// on it: NEC must join every chord end to a segment end.
TEST_F(TaperedWireTest, ChordsMeetTheTaperedSideAtSegmentEnds) {
  // The square's 1.2 m side takes four segments of 0.3 m, and the plate's chords end at the points
  // between them. Segment lengths graded along the wire would shift those points away from the
  // chord ends. The cases vary the direction of the taper and put another element in front.
  const SideCase cases[] = {
      {"wire tapered up under a square plate",
       [] {
         AddWire({0, 0, 1}, {1.2f, 0, 1}, Thin, Thick);
         AddPlate({{0, 0, 1}, {1.2f, 0, 1}, {1.2f, 1.2f, 1}, {0, 1.2f, 1}});
       }},
      {"wire tapered down, running against the side",
       [] {
         AddWire({1.2f, 0, 1}, {0, 0, 1}, Thick, Thin);
         AddPlate({{0, 0, 1}, {1.2f, 0, 1}, {1.2f, 1.2f, 1}, {0, 1.2f, 1}});
       }},
      {"wire under a side of a triangle, after another element",
       [] {
         AddWire({5, 0, 0}, {5, 0, 1}, Thin, Thin);
         AddWire({0, 1, 0}, {0, 0, 0}, 0.002f, Thin);
         AddPlate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
       }},
  };
  for (const SideCase& c : cases) {
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    c.Build();
    const std::string geometry = GeometrySection();
    // A GC card would grade the lengths as well as the radii, so the taper has to be written
    // without one.
    EXPECT_EQ(geometry.find("GC"), std::string::npos) << c.Name << "\n" << geometry;
    const std::vector<EngineSegment> segments = RunDeck(geometry, "side");
    ASSERT_EQ(static_cast<int>(segments.size()), ModelSegments()) << c.Name;
    // In each case the plate is added last and the tapered wire just before it: element 0 in the
    // first two cases, 1 in the third.
    const int wire = Model.ElementCount - 2;
    for (const EngineSegment& s : segments) {
      // With wire > 0, tag 0 is a wire standing apart, whose ends are rightly free. In the first
      // two cases tag 0 is the tapered wire itself and must be checked.
      if (s.Tag == 0 && wire > 0) continue;  // the lone wire of the third case
      EXPECT_NE(s.Before, 0) << c.Name << ": segment " << s.Number << " has a free end";
      EXPECT_NE(s.After, 0) << c.Name << ": segment " << s.Number << " has a free end";
    }
    // Equal segments along the wire, the radius stepped from end to end.
    const MajorElement& w = Model.Elements[wire];
    const int n = w.Subdivisions[0];
    const EngineSegment* first = FindEngineSegment(segments, wire, 1);
    const EngineSegment* last = FindEngineSegment(segments, wire, n);
    ASSERT_TRUE(first && last) << c.Name;
    EXPECT_NEAR(first->Length, last->Length, 1e-4) << c.Name;
    // A segment has the wire's radius at its own middle, half a step in from the end, hence 2 * n.
    // With four segments from 0.001 to 0.004 the first is 0.001 + 0.003 / 8 = 0.001375 and the
    // last 0.003625.
    EXPECT_NEAR(first->Radius, w.Wire.RadiusStart + (w.Wire.RadiusEnd - w.Wire.RadiusStart) / static_cast<float>(2 * n),
                1e-4)
        << c.Name;
    EXPECT_NEAR(last->Radius, w.Wire.RadiusEnd - (w.Wire.RadiusEnd - w.Wire.RadiusStart) / static_cast<float>(2 * n),
                1e-4)
        << c.Name;
  }
}

// The selection screen shows, for every segment of a wire, the centre and
// the length nec2c gives the NEC segment that the wire's source excites.
TEST_F(TaperedWireTest, ShownCentresAreWhereNecPlacesTheSegments) {
  // Element is the wire whose segments are walked. In several cases another element's card stands
  // for it, so the screen must show that card's segments, counted from the walked wire's own
  // start.
  const struct {
    const char* Name;
    std::function<void()> Build;
    int Element;
  } cases[] = {
      {"dipole tapered up", [] { AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, Thin, Thick); }, 0},
      {"dipole tapered down", [] { AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, Thick, Thin); }, 0},
      {"reversed copy of a tapered wire",
       [] {
         AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, Thin, Thick);
         // This copy starts at the far end and tapers the other way along the line. Its first
         // segment must show the centre and length of the first wire's last one.
         AddWire({0, 0, 2.5f}, {0, 0, -2.5f}, Thin, Thick);
       },
       1},
      {"wire standing under a later wire's card",
       [] {
         AddWire({3, 0, 0}, {3, 0, 1}, Thin, Thin);
         AddWire({1, 2, 0}, {1, 2, 3}, Thick, Thin);
         AddWire({1, 2, 0}, {1, 2, 3}, Thin, Thin);
       },
       2},
      {"tapered wire under a plate side",
       [] {
         AddWire({0, 0, 1}, {1.2f, 0, 1}, Thin, Thick);
         AddPlate({{0, 0, 1}, {1.2f, 0, 1}, {1.2f, 1.2f, 1}, {0, 1.2f, 1}});
       },
       0},
      {"wire on a side of plate 0",
       [] {
         AddPlate({{0, 0, 1}, {1.2f, 0, 1}, {1.2f, 1.2f, 1}, {0, 1.2f, 1}});
         AddWire({1.2f, 1.2f, 1}, {1.2f, 0, 1}, Thin, Thick);
       },
       1},
  };
  PlaceRowConsole recording;
  ConInstall(&recording);
  NormalColours();
  for (const auto& c : cases) {
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    c.Build();
    const std::vector<EngineSegment> segments = RunDeck(GeometrySection(), "screen");
    const int count = Model.Elements[c.Element].Subdivisions[0];
    // Right from element 0 to the element, then up through its segments.
    std::string keys;
    // In the last case element 0 is a plate: the screen opens on the only wire, element 1, and
    // Right wraps back to it, so the same keys still lead to the right place.
    for (int e = 0; e < c.Element; ++e) keys += "{Right}";
    for (int s = 1; s < count; ++s) keys += "{Up}";
    recording.rows.clear();
    recording.Type(keys + "{Esc}");
    ExcitationList list;
    bool changed = false;
    SelectExcitations(PlanGeometry(Model), list, 10, Top, changed);
    // Every arrow is read twice and Esc once. For element 1 with four segments that is one Right
    // and three Up, 2 * 4 + 1 = 9 reads, the same as 2 * (1 + 4) - 1.
    ASSERT_EQ(static_cast<int>(recording.rows.size()), 2 * (c.Element + count) - 1) << c.Name;
    for (int s = 1; s <= count; ++s) {
      // Segment s is on the screen after c.Element + s - 1 arrows, two reads each: for element 1,
      // segment 3, that is entry 6.
      const std::string& row = recording.rows[2 * (c.Element + s - 1)];
      // Ensures the row has the expected form before numbers are cut from it at fixed offsets,
      // since std::stof throws on text without a number.
      ASSERT_EQ(row.substr(0, 20), "   Centre (x,y,z): (") << row;
      // The engine's segments are looked up by the tag and number the source would use, which
      // differ from c.Element and s when the wire has no card of its own.
      const NecSegment at = LocateWireSegment(PlanGeometry(Model), c.Element, s);
      const EngineSegment* nec = FindEngineSegment(segments, at.Tag, at.Segment);
      ASSERT_NE(nec, nullptr) << c.Name << " segment " << s;
      const std::string where = std::string(c.Name) + ", segment " + std::to_string(s) + ": " + row;
      // The engine prints four decimals and the screen five, so equal values may already differ by
      // a little over 0.00005.
      EXPECT_NEAR(std::stof(row.substr(20, 9)), nec->X, 1.5e-4) << where;
      EXPECT_NEAR(std::stof(row.substr(30, 9)), nec->Y, 1.5e-4) << where;
      EXPECT_NEAR(std::stof(row.substr(40, 9)), nec->Z, 1.5e-4) << where;
      EXPECT_NEAR(std::stof(row.substr(63, 9)), nec->Length, 1.5e-4) << where;
    }
  }
  // The local console is about to be destroyed, so the fixture's must be installed again first.
  ConInstall(&con);
}

}  // namespace

// Models without a tapered wire under a plate side keep the cards they had:
// the GC card where a wire tapers, the plate radius where a plate's side
// stands first.
TEST_F(TaperedWireTest, OtherModelsKeepTheirCards) {
  const struct {
    const char* Name;
    std::function<void()> Build;
    const char* Cards;
  } cases[] = {
      {"tapered wire beside a plate",
       [] {
         // A zero radius on the GW card leaves the radii to the GC card after it. Its ratio is the
         // step between neighbouring segments: three segments make two steps from 0.001 to 0.004,
         // so 4 ^ (1 / 2) = 2.
         AddWire({0, 0, 0}, {0, 0, 1.5f}, Thin, Thick);
         AddPlate({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
       },
       "GW0,3,0.00000,0.00000,0.00000,0.00000,0.00000,1.50000,0.000000\r\n"
       "GC0,0,2.000000,0.001000,0.004000\r\n"
       "GW1,2,1.00000,0.00000,0.00000,2.00000,0.00000,0.00000,0.079577\r\n"
       "GW1,2,2.00000,0.00000,0.00000,2.00000,1.00000,0.00000,0.079577\r\n"
       "GW1,2,2.00000,1.00000,0.00000,1.00000,1.00000,0.00000,0.079577\r\n"
       "GW1,2,1.00000,1.00000,0.00000,1.00000,0.00000,0.00000,0.079577\r\n"
       "GW1,1,1.00000,0.50000,0.00000,1.50000,0.50000,0.00000,0.079577\r\n"
       "GW1,1,1.50000,0.50000,0.00000,2.00000,0.50000,0.00000,0.079577\r\n"
       "GW1,2,1.50000,0.00000,0.00000,1.50000,1.00000,0.00000,0.079577\r\n"},
      {"tapered wire on a side of a plate of lower number",
       [] {
         // The plate comes first, so its side stands for the wire: no card with tag 1 appears, and
         // neither thin nor thick radius is written. The plate's radius 0.079577 is 0.5 / (2 *
         // pi).
         AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
         AddWire({0, 0, 0}, {1, 0, 0}, Thin, Thick);
       },
       "GW0,2,0.00000,0.00000,0.00000,1.00000,0.00000,0.00000,0.079577\r\n"
       "GW0,2,1.00000,0.00000,0.00000,1.00000,1.00000,0.00000,0.079577\r\n"
       "GW0,2,1.00000,1.00000,0.00000,0.00000,1.00000,0.00000,0.079577\r\n"
       "GW0,2,0.00000,1.00000,0.00000,0.00000,0.00000,0.00000,0.079577\r\n"
       "GW0,1,0.00000,0.50000,0.00000,0.50000,0.50000,0.00000,0.079577\r\n"
       "GW0,1,0.50000,0.50000,0.00000,1.00000,0.50000,0.00000,0.079577\r\n"
       "GW0,2,0.50000,0.00000,0.00000,0.50000,1.00000,0.00000,0.079577\r\n"},
      {"wire of one radius under a plate side, and a copy of a tapered wire",
       [] {
         // Here the wire comes first and replaces the plate's first side, leaving three side cards
         // for tag 1. The plate's chords follow the cards of wire 2, and wire 3, the reversed
         // copy, has none. Tapering down from 0.004 to 0.001 in two steps gives the ratio 0.5.
         AddWire({0, 0, 0}, {1, 0, 0}, Thin, Thin);
         AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
         AddWire({3, 0, 0}, {3, 0, 1.5f}, Thick, Thin);
         AddWire({3, 0, 1.5f}, {3, 0, 0}, Thick, Thin);
       },
       "GW0,2,0.00000,0.00000,0.00000,1.00000,0.00000,0.00000,0.001000\r\n"
       "GW1,2,1.00000,0.00000,0.00000,1.00000,1.00000,0.00000,0.079577\r\n"
       "GW1,2,1.00000,1.00000,0.00000,0.00000,1.00000,0.00000,0.079577\r\n"
       "GW1,2,0.00000,1.00000,0.00000,0.00000,0.00000,0.00000,0.079577\r\n"
       "GW2,3,3.00000,0.00000,0.00000,3.00000,0.00000,1.50000,0.000000\r\n"
       "GC0,0,0.500000,0.004000,0.001000\r\n"
       "GW1,1,0.00000,0.50000,0.00000,0.50000,0.50000,0.00000,0.079577\r\n"
       "GW1,1,0.50000,0.50000,0.00000,1.00000,0.50000,0.00000,0.079577\r\n"
       "GW1,2,0.50000,0.00000,0.00000,0.50000,1.00000,0.00000,0.079577\r\n"},
  };
  for (const auto& c : cases) {
    ResetModelStore();
    Model.NominalSegmentLength = 0.5f;
    c.Build();
    // The text is compared whole, so order, digits and line ends of the cards are all fixed by the
    // table.
    EXPECT_EQ(GeometrySection(), c.Cards) << c.Name;
  }
}
