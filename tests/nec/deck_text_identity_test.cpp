// The deck written with the integer number formatter is, byte for byte, the
// deck the 18-digit expansion formatter writes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "nec/card_layout.h"
#include "nec/control_statements.h"
#include "nec/geometry_cards.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"
#include "tests/support/test_models.h"
#include "tests/support/star_model.h"

namespace {

// Writes one deck twice, each time with a different number formatter, and requires the same text.
// DeckText plans the model in the global store and sends geometry, frequency, sources and a phi
// cut through the formatter it is given. ExpectSameDecks calls it with both formatters in both
// layouts; the tests only fill the store, first with chosen models, then with random ones.
std::string DeckText(const CardLayout& layout, std::string (*format)(long double, int)) {
  Deck deck;
  deck.Layout = layout;
  deck.FormatReal = format;
  const GeometryPlan plan = PlanGeometry(Model);
  WriteGeometryCards(deck, plan);
  WriteFlagCard(deck, "GE", 0);
  // Makes the nominal segment a tenth of a wavelength: 0.25 m gives about 119.917 MHz, a
  // wavelength of 2.5 m.
  WriteFrequencyCard(deck, 299.792458L / Model.NominalSegmentLength / 10);
  ExcitationList sources;
  // The real parts are 1/3, 1/4 and 1/5; the first has no finite decimal form, so it has to be
  // rounded.
  for (int k = 0; k < 3; ++k) sources.Entries[sources.Count++] = {static_cast<uint8_t>(k + 1), 1, 1.0 / (k + 3), -0.25 * k};
  for (int k = 0; k < sources.Count; ++k) WriteExcitationCard(deck, plan, sources, k);
  WritePhiCutCard(deck, 180, 12.5L);
  WriteEndCard(deck);
  return deck.Text;
}

void ExpectSameDecks(const char* model) {
  for (const CardLayout& layout : {ColumnLayout(), CommaLayout()}) {
    const std::string expansion = DeckText(layout, FormatFixedByExpansion);
    ASSERT_EQ(DeckText(layout, FormatFixed), expansion) << model << " separator '" << layout.Separator << "'";
    // Two empty decks would be equal too; the length shows that there was something to compare.
    ASSERT_GT(expansion.size(), 100u) << model;
  }
}

TEST(DeckTextIdentityTest, SameBytesOnATableOfModels) {
  ResetModelStore();
  BuildStarPlateModel(12);
  ExpectSameDecks("star plates");

  ResetModelStore();
  Model.NominalSegmentLength = 0.25f;
  AddPlate({{0, 0, 0}, {2, 0, 0}, {2, 1.5f, 0}, {0, 1.5f, 0}});
  AddWire({1, 0.75f, 0}, {1, 0.75f, -3.3f}, 0.004f, 0.001f);  // tapered, on the plate
  AddWire({-5, -5, 0.5f}, {-9.87654f, 5.4321f, 0.5f}, 0.0015f, 0.0015f);
  AddWire({1e-6f, 0, 0}, {0, 0, -7e-7f + 2}, 0.3f, 0.000009f);
  ExpectSameDecks("plate with wires");

  ResetModelStore();
  Model.NominalSegmentLength = 0.01f;
  // 99.99999 carries over to 100 when four decimals or fewer are kept.
  AddWire({-123.45678f, 0.0000049f, 99.99999f}, {-123.45678f, 0.0000049f, 100.2f}, 0.0004f, 0.0002f);
  ExpectSameDecks("short segments far out");
}

TEST(DeckTextIdentityTest, SameBytesOnRandomModels) {
  // The fixed seed repeats the same models, so a failing round comes up again.
  std::mt19937 random(17);
  std::uniform_real_distribution<float> coordinate(-60, 60), size(0.5f, 6), radius(0.0001f, 0.02f),
      nominal(0.05f, 0.5f);
  for (int round = 0; round < 30; ++round) {
    ResetModelStore();
    Model.NominalSegmentLength = nominal(random);
    const int elements = std::uniform_int_distribution<int>(1, 12)(random);
    for (int i = 0; i < elements; ++i) {
      const Vector3 at{coordinate(random), coordinate(random), coordinate(random)};
      const float w = size(random), h = size(random);
      if (i % 3 == 2) {
        // Only the third corner is raised, by 0.3 of the width, so the plate is not flat.
        AddPlate({at, {at.x + w, at.y, at.z}, {at.x + w, at.y + h, at.z + 0.3f * w}, {at.x, at.y + h, at.z}});
      } else {
        AddWire(at, {at.x + w, at.y - h, at.z + w * h}, radius(random), i % 2 ? radius(random) : 0.001f);
      }
    }
    ExpectSameDecks("random");
  }
}

}  // namespace
