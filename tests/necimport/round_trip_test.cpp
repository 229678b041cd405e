// A model written as a deck and imported back: its wires come back as they
// were; a plate comes back as the wires of its spans and its chords.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nec/card_layout.h"
#include "nec/geometry_cards.h"
#include "necimport/deck_model.h"
#include "necimport/deck_reader.h"
#include "segmentation/count.h"
#include "segmentation/geometry_plan.h"
#include "segmentation/segment.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

// Writes the geometry cards of the global Model as it stands at the call, so elements have to be
// added first. No control cards follow, as the reader needs none.
std::string GeometrySection(const CardLayout& layout) {
  Deck deck;
  deck.Layout = layout;
  WriteGeometryCards(deck, PlanGeometry(Model));
  return deck.Text;
}

// Counts a mnemonic only where it starts a line, so the same letters inside a line do not count.
// It works on the text alone and so gives a count that does not depend on the reader.
int Cards(const std::string& text, const std::string& mnemonic) {
  int count = 0;
  for (size_t at = 0; (at = text.find(mnemonic, at)) != std::string::npos; ++at) {
    if (at == 0 || text[at - 1] == '\n') ++count;
  }
  return count;
}

// Rounding to five decimals shifts a coordinate by up to 0.000005; the tolerance leaves a little
// more for float arithmetic.
void ExpectSamePoint(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 6e-6);
  EXPECT_NEAR(a.y, b.y, 6e-6);
  EXPECT_NEAR(a.z, b.z, 6e-6);
}

class RoundTripTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // This must come before the wires, which are segmented as they are added. At 0.25 m the third
    // wire, 0.1 m long, gets a single segment.
    Model.NominalSegmentLength = 0.25f;
    AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
    AddWire({1, 0.5f, 0}, {1.75f, -0.25f, 1.125f}, 0.001f, 0.002f);  // tapered
    AddWire({-3, 2, 1}, {-3, 2, 1.1f}, 0.0005f, 0.0008f);            // one segment: mean radius
  }
};

TEST_F(RoundTripTest, WiresComeBackAsTheyWere) {
  for (const CardLayout& layout : {CommaLayout(), ColumnLayout()}) {
    const std::string text = GeometrySection(layout);
    ImportedDeck deck;
    DeckProblem problem;
    ASSERT_TRUE(ReadNecDeck(text, deck, problem)) << DeckProblemText(problem) << text;
    // Wire i is compared with element i below, so the deck must hold one wire per element, in the
    // model's order.
    ASSERT_EQ(deck.WireCount, Model.ElementCount);
    MajorElement back[MaxElements];
    DeckElements(deck, back);
    for (int i = 0; i < Model.ElementCount; ++i) {
      SCOPED_TRACE(i);
      const MajorElement& e = Model.Elements[i];
      ExpectSamePoint(back[i].Nodes[0], e.Nodes[0]);
      ExpectSamePoint(back[i].Nodes[1], e.Nodes[1]);
      // The wire vector points from the second node to the first: for the first wire it is (0, 0,
      // -5).
      ExpectSamePoint(back[i].Wire.WireVector, {e.Nodes[0].x - e.Nodes[1].x,
                                                 e.Nodes[0].y - e.Nodes[1].y,
                                                 e.Nodes[0].z - e.Nodes[1].z});
      if (e.Subdivisions[0] == 1) {
        // A one-segment wire is written with its mean radius.
        const float mean = (e.Wire.RadiusStart + e.Wire.RadiusEnd) / 2;
        EXPECT_NEAR(back[i].Wire.RadiusStart, mean, 6e-7);
        EXPECT_NEAR(back[i].Wire.RadiusEnd, mean, 6e-7);
      } else {
        EXPECT_NEAR(back[i].Wire.RadiusStart, e.Wire.RadiusStart, 6e-7);
        EXPECT_NEAR(back[i].Wire.RadiusEnd, e.Wire.RadiusEnd, 6e-7);
      }
      // The tag is the element's index, so the first wire has tag 0.
      EXPECT_EQ(deck.Wires[i].Tag, i);
      EXPECT_EQ(deck.Wires[i].Segments, e.Subdivisions[0]);
    }
  }
}

TEST_F(RoundTripTest, PlatesComeBackAsTheWiresOfTheirSpansAndChords) {
  const int plate = AddPlate({{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}});
  const std::string text = GeometrySection(CommaLayout());
  ImportedDeck deck;
  DeckProblem problem;
  ASSERT_TRUE(ReadNecDeck(text, deck, problem)) << DeckProblemText(problem);
  ASSERT_EQ(deck.WireCount, Cards(text, "GW"));
  // With 4 elements, more than 4 wires means that the plate became several.
  ASSERT_GT(deck.WireCount, Model.ElementCount);
  // The deck keeps the model's NEC segments, one wire per GW card.
  EXPECT_EQ(deck.SegmentTotal, ModelSegments());
  int plateWires = 0;
  for (int i = 0; i < deck.WireCount; ++i) {
    if (deck.Wires[i].Tag != plate) continue;
    ++plateWires;
    // Every wire of the plate lies in its plane and within its square.
    for (const DeckPoint& p : {deck.Wires[i].Start, deck.Wires[i].End}) {
      EXPECT_NEAR(static_cast<double>(p.Z), 3, 1e-5);
      EXPECT_GE(static_cast<double>(p.X), -1e-5);
      EXPECT_LE(static_cast<double>(p.X), 1 + 1e-5);
    }
    EXPECT_NEAR(static_cast<double>(deck.Wires[i].RadiusStart), static_cast<double>(PlateRadius(Model)), 1e-6);
  }
  // The three wires of SetUp give one wire each, so all others must carry the plate's tag. This
  // also catches wires that the loop skipped because of a wrong tag.
  EXPECT_EQ(plateWires, deck.WireCount - 3);
}

}  // namespace
