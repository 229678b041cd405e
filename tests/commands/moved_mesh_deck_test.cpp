// A rotated or mirrored plate writes the same chord wires into the deck,
// moved with the plate.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/rigid_transforms.h"
#include "model/store.h"
#include "nec/card_layout.h"
#include "nec/geometry_cards.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"
#include "tests/support/model_builders.h"

namespace {

// What is compared of a GW card: its segment count and its two ends. The tag and the radius are
// left out.
struct ChordCard {
  int segments = 0;
  Vector3 start, end;
};

// The GW cards of a plate's chords, read back from the comma layout.
std::vector<ChordCard> ChordCards(int element) {
  GeometryPlan chords = PlanGeometry(Model);
  // The plan covers the whole model, so the cards of other elements are dropped, as are those with
  // an Entry of 0 or more, which are not chords.
  std::erase_if(chords.Cards, [&](const WireCard& card) { return card.Tag != element || card.Entry >= 0; });
  Deck deck;
  // The parser below splits at commas, so the deck must be written in this layout.
  deck.Layout = CommaLayout();
  WriteGeometryCards(deck, chords);
  std::vector<ChordCard> cards;
  std::istringstream lines(deck.Text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("GW", 0) != 0) continue;
    std::istringstream fields(line.substr(2));
    std::string field;
    std::vector<double> values;
    while (std::getline(fields, field, ',')) values.push_back(std::stod(field));
    // The nine values are tag, segment count, three coordinates for each end, and radius. EXPECT
    // does not stop the function, so the next line has to skip a malformed card before values[7]
    // is read.
    EXPECT_EQ(values.size(), 9u) << line;
    if (values.size() != 9) continue;
    cards.push_back({static_cast<int>(values[1]),
                     {float(values[2]), float(values[3]), float(values[4])},
                     {float(values[5]), float(values[6]), float(values[7])}});
  }
  return cards;
}

// Each motion is given twice: as the command that writes the moved element, and as a plain
// function of a point that predicts where the chord ends must go.
struct MovedMeshCase {
  const char* name;
  std::function<void(int offset)> transform;  // of element 0
  std::function<Vector3(const Vector3&)> image;
};

TEST(MovedMeshDeckTest, ChordCardsOfTheResultAreTheSourceCardsMoved) {
  const MovedMeshCase cases[] = {
      {"rotation about z by 90", [](int o) { RotateRange(0, 0, o, {0, 0, 0}, {0, 0, 1}, 90); },
       [](const Vector3& p) { return Vector3{-p.y, p.x, p.z}; }},
      {"mirror in y = 1", [](int o) { MirrorRange(0, 0, o, {90, 90, 1}); },
       [](const Vector3& p) { return Vector3{p.x, 2 - p.y, p.z}; }},
  };
  for (const MovedMeshCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetModelStore();
    Model.NominalSegmentLength = 0.3f;
    AddPlate({{0, 0, 0}, {1.5f, 0, 0}, {1.2f, 1.1f, 0.4f}, {0, 0.8f, 0.4f}});
    // The transform writes the copy of element 0 at offset 1, so the count is raised to make slot
    // 1 part of the model.
    Model.ElementCount = 2;
    c.transform(1);
    const std::vector<ChordCard> source = ChordCards(0), moved = ChordCards(1);
    // Without chords the loop below would compare nothing and pass.
    ASSERT_GT(source.size(), 4u);
    ASSERT_EQ(moved.size(), source.size());
    for (size_t k = 0; k < source.size(); ++k) {
      // Cards are compared index by index, so the moved plate must also keep the order of its
      // chords and the direction of each.
      EXPECT_EQ(moved[k].segments, source[k].segments) << "card " << k;
      // The cards carry 5 decimals.
      EXPECT_LT(Distance(moved[k].start, c.image(source[k].start)), 2e-5f) << "card " << k;
      // Rounding to 5 decimals shifts a coordinate by at most 0.000005. With both cards rounded
      // that is 0.00001 per axis, or about 0.000017 in space, just under the bound.
      EXPECT_LT(Distance(moved[k].end, c.image(source[k].end)), 2e-5f) << "card " << k;
    }
  }
}

}  // namespace
