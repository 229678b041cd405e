// A deck's wires as the model's elements: split where another wire's end
// meets an inner segment boundary, parts of at most 255 segments, and the
// deck's tags and segments named as the model's elements and segments.
#include <gtest/gtest.h>

#include "necimport/deck_model.h"
#include "necimport/deck_reader.h"

namespace {

// Wire is the wire's index in the deck, from 0; First is a segment number within that wire, from
// 1. {0, 13, 8} is segments 13 to 20 of the deck's first wire.
struct Part {
  int Wire, First, Segments;
};

TEST(DeckLayout, WiresAreSplitAtTheirJunctionsAndKeepTheirShares) {
  // The mast has 20 segments of 0.5 m, so the stays at z = 6 meet its 12th boundary and it splits
  // into 12 and 8. The stay ending at 6.000004 counts as on the same boundary and adds no second
  // split, and the wire at z = 10 meets an end that is a node already. In the next case 0.55 falls
  // in the middle of a 0.1 m segment.
  const struct {
    const char* Name;
    std::string Deck;
    std::vector<Part> Parts;
  } cases[] = {
      {"no junction", "GW 1 21 0 0 0 0 0 5 .001\nGW 2 7 1 0 0 1 0 5 .001\nGE 0\n", {{0, 1, 21}, {1, 1, 7}}},
      {"two stays on one boundary, one end on a node",
       "GW 1 20 0 0 0 0 0 10 .01\nGW 2 9 0 0 6 4 0 0 .002\nGW 3 9 -4 0 0 0 0 6.000004 .002\n"
       "GW 4 3 0 0 10 1 0 10 .002\nGE 0\n",
       {{0, 1, 12}, {0, 13, 8}, {1, 1, 9}, {2, 1, 9}, {3, 1, 3}}},
      {"an end inside a segment is no junction",
       "GW 1 10 0 0 0 0 0 1 .001\nGW 2 3 0 0 0.55 1 0 0.55 .001\nGE 0\n", {{0, 1, 10}, {1, 1, 3}}},
      {"a tapered wire stays whole",
       "GW 1 10 0 0 0 0 0 1 0\nGC 0 0 1.1 .001 .002\nGW 2 3 0 0 0.5 1 0 0.5 .001\nGE 0\n",
       {{0, 1, 10}, {1, 1, 3}}},
      {"600 segments in three shares", "GW 1 600 0 0 0 0 0 60 .001\nGE 0\n",
       {{0, 1, 200}, {0, 201, 200}, {0, 401, 200}}},
  };
  for (const auto& c : cases) {
    ImportedDeck deck;
    DeckProblem problem;
    ASSERT_TRUE(ReadNecDeck(c.Deck, deck, problem)) << c.Name << ": " << DeckProblemText(problem);
    DeckLayout layout;
    std::string reason;
    ASSERT_TRUE(LayOutDeckWires(deck, layout, reason)) << c.Name << ": " << reason;
    // The loop below indexes both lists by k, so a differing count has to stop the test here.
    ASSERT_EQ(layout.PartCount, static_cast<int>(c.Parts.size())) << c.Name;
    MajorElement elements[MaxElements];
    DeckElements(deck, layout, elements);
    for (int k = 0; k < layout.PartCount; ++k) {
      EXPECT_EQ(layout.Parts[k].Wire, c.Parts[k].Wire) << c.Name << " " << k;
      EXPECT_EQ(layout.Parts[k].FirstSegment, c.Parts[k].First) << c.Name << " " << k;
      EXPECT_EQ(layout.Parts[k].Segments, c.Parts[k].Segments) << c.Name << " " << k;
      EXPECT_EQ(elements[k].FixedSegments, c.Parts[k].Segments) << c.Name << " " << k;
    }
  }
  // The mast's two parts meet where the stays end.
  ImportedDeck deck;
  DeckProblem problem;
  // The index picks the case with the stays, so that row must stay second in the table.
  ASSERT_TRUE(ReadNecDeck(cases[1].Deck, deck, problem));
  DeckLayout layout;
  std::string reason;
  ASSERT_TRUE(LayOutDeckWires(deck, layout, reason));
  // The tolerance is far below 0.000004: the split lies on the mast's own boundary, not on the end
  // of the stay that misses it slightly.
  EXPECT_NEAR(static_cast<double>(layout.Parts[0].End.Z), 6, 1e-12);
  EXPECT_NEAR(static_cast<double>(layout.Parts[1].Start.Z), 6, 1e-12);
}

TEST(DeckLayout, MoreElementsThanAModelHoldsAreRefusedWithTheirCount) {
  // 100 radials end on boundaries of a wire of 101 segments, which becomes
  // 101 parts: 201 elements.
  std::string text = "GW 1 101 0 0 0 0 0 101 .01\n";
  for (int k = 1; k <= 100; ++k) text += "GW 2 1 0 0 " + std::to_string(k) + " 1 0 " + std::to_string(k) + " .001\n";
  text += "GE 0\n";
  ImportedDeck deck;
  DeckProblem problem;
  ASSERT_TRUE(ReadNecDeck(text, deck, problem)) << DeckProblemText(problem);
  DeckLayout layout;
  std::string reason;
  // The reason has to give the full 201, not the first count that passes the limit.
  EXPECT_FALSE(LayOutDeckWires(deck, layout, reason));
  EXPECT_EQ(reason, "the deck's wires make 201 wire elements (split at their junctions); a model holds 160");
}

TEST(DeckLayout, TheDecksSegmentsAreNamedAsTheModelsElementsAndSegments) {
  // Tag 5 has two wires; the first is split at its 12th boundary.
  const std::string text =
      "GW 5 20 0 0 0 0 0 10 .01\nGW 7 9 0 0 6 4 0 0 .002\nGW 5 4 1 1 0 1 1 4 .002\nGE 0\n";
  ImportedDeck deck;
  DeckProblem problem;
  ASSERT_TRUE(ReadNecDeck(text, deck, problem));
  DeckLayout layout;
  std::string reason;
  ASSERT_TRUE(LayOutDeckWires(deck, layout, reason));
  ASSERT_EQ(layout.PartCount, 4);
  // Elements 0 and 1 are the split wire (12 and 8 segments), 2 the wire of tag 7 and 3 the second
  // wire of tag 5. Segment 21 of tag 5 comes after the 20 of its first wire, so it is segment 1 of
  // element 3. Tag 0 counts through the whole deck: 20 + 9 = 29 ends element 2, and 33 is the
  // last.
  const struct {
    long Tag, Segment;
    bool Found;
    int Element, ElementSegment;
  } cases[] = {
      {5, 1, true, 0, 1},   {5, 12, true, 0, 12}, {5, 13, true, 1, 1},  {5, 20, true, 1, 8},
      {5, 21, true, 3, 1},  {5, 24, true, 3, 4},  {5, 25, false, 0, 0}, {7, 9, true, 2, 9},
      {0, 29, true, 2, 9},  {0, 30, true, 3, 1},  {0, 33, true, 3, 4},  {0, 34, false, 0, 0},
      {8, 1, false, 0, 0},  {5, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    // No row expects -1, so a segment reported as found but left unset fails below.
    int element = -1, segment = -1;
    EXPECT_EQ(ModelSegmentOf(deck, layout, c.Tag, c.Segment, element, segment), c.Found)
        << c.Tag << "/" << c.Segment;
    if (!c.Found) continue;
    EXPECT_EQ(element, c.Element) << c.Tag << "/" << c.Segment;
    EXPECT_EQ(segment, c.ElementSegment) << c.Tag << "/" << c.Segment;
  }
}

}  // namespace
