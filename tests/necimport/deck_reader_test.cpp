// The geometry cards of a deck, alone and together, read into wires and
// checked against the segment centres nec2c prints for the same deck.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "necimport/deck_model.h"
#include "necimport/deck_reader.h"
#include "platform/files.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

// Finds the foot of the perpendicular from p as a share t of the wire's length and measures the
// distance to it. The wire must have a length, or the division is 0 / 0; ReadNecDeck refuses wires
// without one.
long double DistanceToWire(const DeckPoint& p, const DeckWire& w) {
  const long double dx = w.End.X - w.Start.X, dy = w.End.Y - w.Start.Y, dz = w.End.Z - w.Start.Z;
  const long double px = p.X - w.Start.X, py = p.Y - w.Start.Y, pz = p.Z - w.Start.Z;
  long double t = (px * dx + py * dy + pz * dz) / (dx * dx + dy * dy + dz * dz);
  // Past an end the distance is taken to that end, so a centre on the wire's extended line does
  // not pass. For a wire from z = 0 to 2 and a point at z = 3, t = 6 / 4 is cut to 1 and the
  // distance is 1, not 0.
  t = std::fmax(0.0L, std::fmin(1.0L, t));
  const long double ex = px - t * dx, ey = py - t * dy, ez = pz - t * dz;
  return std::sqrt(ex * ex + ey * ey + ez * ez);
}

struct GeometryCase {
  const char* name;
  const char* cards;  // between the comments and GE
  int wires;          // the wires the import makes
  DeckGround ground;
  const char* ge = "GE 0";
};

class DeckReaderTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(DeckReaderTest, WiresPassThroughTheSegmentCentresOfNec2c) {
  // Arcs and helices become one wire per segment, and copies and reflections multiply what is
  // there. In "together" the GW and the four-segment GA make 5 wires, the second GM copies the 4
  // with tag 2 to give 9, and GX doubles them to 18.
  const GeometryCase cases[] = {
      {"wire", "GW 1 7 0 0 -2.5 0 0 2.5 .001\n", 1, DeckGround::Absent},
      {"tapered", "GW 2 5 0 0 0 1 1 0 0\nGC 0 0 1.2 .001 .002\n", 1, DeckGround::Absent},
      {"arc", "GA 3 6 0.5 10 100 .001\n", 6, DeckGround::Connected, "GE 1"},
      {"helix", "GH 4 8 0.5 1.0 0.2 0.2 0.2 0.2 .001\n", 8, DeckGround::Absent},
      {"spiral", "GH 4 8 0.5 -1.0 0.2 0.1 0.3 0.05 .001\n", 8, DeckGround::Isolated, "GE -1"},
      {"copy with tag increment",
       "GW 1 3 0 0 0 0 0 1 .001\nGW 2 3 0 0 1 0 1 1 .001\nGM 10 2 0 0 30 1 0 0 2\n", 4,
       DeckGround::Absent},
      {"move in place", "GW 1 3 0 0 0 0 0 1 .001\nGM 5 0 90 0 0 0 0 1 0\n", 1, DeckGround::Absent},
      {"four rotated copies", "GW 1 4 1 0 0 1 0 2 .002\nGR 1 4\n", 4, DeckGround::Absent},
      {"reflection in x and y", "GW 1 4 .5 .5 0 1 .5 1 .002\nGX 10 110\n", 4,
       DeckGround::Absent},
      {"reflection in z", "GW 1 3 0 0 .1 0 1 .5 .002\nGX 1 1\n", 2, DeckGround::Absent},
      {"scaled", "GW 1 4 0 0 0 0 0 100 .1\nGS 0 0 .01\nGW 2 4 0 0 0 1 0 0 .001\n", 2,
       DeckGround::Absent},
      {"together",
       "GW 1 5 0 0 1 0 0 3 .002\nGA 2 4 1 0 90 .001\nGS 0 0 2\nGM 0 0 0 45 0 3 0 0 0\n"
       "GM 3 1 0 0 30 0 0 0 2\nGX 20 100\n",
       18, DeckGround::Absent},
      {"fixed columns",
       "GW  0    7   0.00000   0.00000  -2.50000   0.00000   0.00000   2.50000  0.001000\n"
       "GW  1    5   0.00000   1.00000   0.00000   1.00000   1.00000   0.00000  0.000000\n"
       "GC  0    0  0.840896  0.002000  0.001000\n",
       2, DeckGround::Absent, "GE  0"},
      {"free form with commas", "GW,1,5,0,0,0,1.,1,1,.001\ngw,2,3,0,0,0,0,0,1,1E-3\n", 2,
       DeckGround::Absent, "GE,0,"},
  };
  for (const GeometryCase& c : cases) {
    // FR and EN stand after GE, where the reader has already stopped; an FR card among the
    // geometry cards would be refused.
    SCOPED_TRACE(c.name);
    const std::string text = std::string("CM ") + c.name + "\nCE\n" + c.cards + c.ge +
                             "\nFR 0 1 0 0 299.8\nEN\n";
    // The cases share one path, so each deck replaces the one before it.
    const std::string path = dir.File("deck.nec");
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(path, text, error));
    const EngineRun run = RunEngine(path);
    ASSERT_EQ(run.ExitStatus, 0) << run.Output;
    const std::vector<EngineSegment> engine = EngineSegments(run.Output);

    ImportedDeck deck;
    DeckProblem problem;
    ASSERT_TRUE(ReadNecDeck(text, deck, problem)) << DeckProblemText(problem);
    EXPECT_EQ(deck.WireCount, c.wires);
    EXPECT_EQ(deck.Ground, c.ground);
    // Both totals are asserted because the loop below walks engine by the deck's own segment
    // counts. A table row that was not parsed would also pair every later segment with the wrong
    // wire.
    ASSERT_EQ(deck.SegmentTotal, run.TotalSegments);
    ASSERT_EQ(static_cast<long>(engine.size()), deck.SegmentTotal);
    // nec2c numbers the segments wire by wire, in the order of the wires.
    size_t s = 0;
    // s is not reset between wires: after a first wire of 3 segments, the second starts at
    // engine[3].
    for (int w = 0; w < deck.WireCount; ++w) {
      for (int k = 0; k < deck.Wires[w].Segments; ++k, ++s) {
        EXPECT_EQ(engine[s].Tag, deck.Wires[w].Tag) << "segment " << s + 1;
        // The distance is measured to the nearest point of the wire, so this shows that the centre
        // lies on the right wire, not where along it.
        EXPECT_LT(DistanceToWire({engine[s].X, engine[s].Y, engine[s].Z}, deck.Wires[w]), 1e-4L) << "segment " << s + 1;
      }
    }
  }
}

TEST(DeckReader, RefusesWhatAModelCannotHoldNamingCardAndLine) {
  const std::string wire = "GW 1 3 0 0 0 0 0 1 .001\n";
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"CM\nCE\n" + wire + "SP 0 0 .1 .1 0 0 0 .01\nGE 0\n", "line 4, SP: surface patches cannot be imported"},
      {wire + "SM 2 2 0 0 0 1 1 0\n", "line 2, SM: surface patches cannot be imported"},
      {wire + "SC 0 0 1 1 0\n", "line 2, SC: surface patches cannot be imported"},
      {wire + "FR 0 1 0 0 14\n", "line 2, FR: this is no geometry card a model can hold"},
      {wire + "GF 0\n", "line 2, GF: a structure read from another file cannot be imported"},
      {wire + "GC 0 0 1 .001 .002\n", "line 2, GC: a GC card must follow a GW card of radius 0"},
      {"GW 1 3 0 0 0 0 0 1 0\nGE 0\n", "line 1, GW: a wire of radius 0 must be followed by a GC card"},
      {"GW 1 0 0 0 0 0 0 1 .001\n", "line 1, GW: a wire needs at least one segment"},
      {"GW 1 10001 0 0 0 0 0 1 .001\n", "line 1, GW: more than 10000 segments"},
      {"GH 1 10001 .1 1 .1 .1 .1 .1 .001\n", "line 1, GH: more than 10000 segments"},
      {"GW 1 3.5 0 0 0 0 0 1 .001\n",
       "line 1, GW: a non-numerical character '.' in an integer field at column 7"},
      {wire + "GM 1 1 0 0 0 1 0 0 7\n", "line 2, GM: no wire has the tag 7"},
      {wire + "GM 1 1 0 0 0 1 0 0 2E20\n", "line 2, GM: no wire has the tag 2e+20"},
      {"GA 1 4 1 0 400 .001\n", "line 1, GA: the arc exceeds 360 degrees"},
      {"GW 1 3 0 0 0 0 0 0 .001\n", "line 1: wire 0 has no length"},
      {"GW 1 3 0 0 0 0 0 1 .0000001\n", "line 1: wire 0 has a radius below 0.000001 m"},
      {"GW 1 3 0 0 0 0 0 1 .001\nGS 0 0 .0001\n", "line 1: wire 0 has a radius below 0.000001 m"},
      {"GW 1 3 0 0 -1 0 0 1 .001\nGX 1 1\n",
       "line 2, GX: a segment of the wire from line 1 lies in or crosses the plane of the reflection"},
      {"CM only comments\nCE\nGE 0\n", "the deck has no wire"},
      {wire + "GR 1 161\n", "the deck has 161 wires; a model holds 160"},
      {"GH 1 100 .1 1 .1 .1 .1 .1 .001\nGM 0 0 0 0 0 1 1 1 0\nGX 100 111\n", "the deck has 800 wires; a model holds 160"},
  };
  for (const auto& c : cases) {
    ImportedDeck deck;
    DeckProblem problem;
    EXPECT_FALSE(ReadNecDeck(c.text, deck, problem)) << c.text;
    EXPECT_EQ(DeckProblemText(problem), c.problem) << c.text;
  }
}

// Each card after GE would show if it were read: SP is refused among geometry cards, and the
// second GW would make two wires. The text also has CRLF line ends and an empty line, which must
// not disturb the reading.
TEST(DeckReader, ReadsNothingAfterTheGeometry) {
  ImportedDeck deck;
  DeckProblem problem;
  ASSERT_TRUE(ReadNecDeck("CM a deck\r\nCE\r\n\r\nGW 1 3 0 0 0 0 0 1 .001\r\nGE 1\r\n"
                          "SP 0 0 1 1 1\r\nGW 2 3 0 0 0 0 0 2 .001\r\nEN\r\n",
                          deck, problem))
      << DeckProblemText(problem);
  EXPECT_EQ(deck.WireCount, 1);
  EXPECT_EQ(deck.Ground, DeckGround::Connected);
  // A deck that ends without GE (one left for the user to complete).
  ASSERT_TRUE(ReadNecDeck("GW 1 3 0 0 0 0 0 1 .001\n", deck, problem));
  // deck still held Connected from the first read, so the second read must have set the ground
  // anew.
  EXPECT_EQ(deck.Ground, DeckGround::NotStated);
}

TEST(DeckModel, ProposesTheMedianSegmentLengthToThreeDigits) {
  // The proposal is the median rounded to three significant digits and held within limits:
  // 0.0123456 / 4 = 0.0030864 gives 0.00309, while 123456 gives 90 and 0.000025 gives 0.0001. In
  // the second case the two middle ones of the eight segments are both 1/7 m, so the single long
  // one has no effect.
  const struct {
    const char* cards;
    double median;
    float proposed;
  } cases[] = {
      {"GW 1 3 0 0 0 0 0 1 .001\n", 1.0 / 3, 0.333f},
      // Seven segments of 1/7 m outweigh one of 2 m.
      {"GW 1 7 0 0 0 0 0 1 .001\nGW 2 1 0 0 0 0 0 2 .001\n", 1.0 / 7, 0.143f},
      // An even count: the mean of the two middle segments (0.25 and 0.5).
      {"GW 1 2 0 0 0 0 0 1 .001\nGW 2 2 0 0 0 0 0 .5 .001\n", 0.375, 0.375f},
      // Tapered: segments of 1/7, 2/7 and 4/7 m.
      {"GW 1 3 0 0 0 0 0 1 0\nGC 0 0 2 .001 .002\n", 2.0 / 7, 0.286f},
      {"GW 1 1 0 0 0 0 0 123456 .001\n", 123456, 90},
      {"GW 1 4 0 0 0 0 0 .0123456 .00001\n", 0.0123456 / 4, 0.00309f},
      {"GW 1 4 0 0 0 0 0 .0001 .000001\n", 0.000025, 0.0001f},
  };
  for (const auto& c : cases) {
    ImportedDeck deck;
    DeckProblem problem;
    ASSERT_TRUE(ReadNecDeck(c.cards, deck, problem)) << DeckProblemText(problem);
    // The median itself is neither rounded nor limited; only the proposal is.
    EXPECT_NEAR(static_cast<double>(MedianSegmentLength(deck)), c.median, 1e-9) << c.cards;
    EXPECT_FLOAT_EQ(ProposedSegmentLength(deck), c.proposed) << c.cards;
  }
}

}  // namespace
