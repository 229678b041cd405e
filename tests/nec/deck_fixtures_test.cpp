// The decks the program writes for a table of models are, byte for byte,
// the decks kept in tests/nec/fixtures/decks. With KORVANEX_CAPTURE_DECKS
// set the test writes the fixtures instead (after a deliberate change of a
// card).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "nec/card_layout.h"
#include "nec/control_statements.h"
#include "nec/create_nec_file.h"
#include "nec/excitation_selection.h"
#include "nec/geometry_cards.h"
#include "nec/pattern_deck.h"
#include "platform/files.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"
#include "tests/support/check_models.h"
#include "tests/support/test_models.h"
#include "tests/support/star_model.h"

namespace {

// Builds each model of a table in the global store and has its decks checked against kept files.
// PatternDeck writes a pattern deck, or a plain geometry deck where there is nothing to feed;
// CouplingDeck writes a coupling computation followed by a pattern. Both return the deck as text,
// in either layout, and ExpectFixture compares that text with the file of the same name or
// replaces the file with it.
struct DeckModel {
  const char* Name;
  std::function<void()> Build;
  ExcitationList Sources;  // empty: the model has no wire to feed
  int Ground = 0;
};

// The list must have room for all the entries. Their order is kept, and CouplingDeck takes the
// first one as the lone source of its pattern.
ExcitationList Sources(std::initializer_list<Excitation> entries) {
  ExcitationList list;
  for (const Excitation& e : entries) list.Entries[list.Count++] = e;
  return list;
}

const float Thin = 0.001f, Thick = 0.004f;

// Sources number the elements in the order Build adds them, plates included: in reversed-copies
// the first three wires are 0 to 2, the plate is 3 and the last wire is 4, which the third source
// feeds. The name goes into the fixture's file name and into the comment of the pattern deck, so a
// renamed model needs its fixtures captured again.
const DeckModel Models[] = {
    {"dipole", [] { AddDipole(10); }, Sources({{0, 9, 1, 0}}), 0},
    {"gc-tapered-wire",
     [] {
       StartModel(0.3f);
       AddWire({0, 0, 1}, {0, 0, 4.1f}, Thin, Thick);
     },
     Sources({{0, 5, 1, 0}}), 1},
    {"stepped-wire-under-plate-side",
     [] {
       StartModel(0.3f);
       AddWire({0, 0, 1}, {1.2f, 0, 1}, Thin, Thick);
       AddPlate({{0, 0, 1}, {1.2f, 0, 1}, {1.2f, 1.2f, 1}, {0, 1.2f, 1}});
     },
     Sources({{0, 2, 1, 0}}), 0},
    {"square-plate",
     [] {
       StartModel(0.25f);
       AddPlate({{0, 0, 0.5f}, {1, 0, 0.5f}, {1, 1, 0.5f}, {0, 1, 0.5f}});
     },
     {}, 1},
    {"pentagon-with-wire",
     [] {
       StartModel(0.2f);
       AddPlate({{0, 0, 0}, {1, 0, 0.2f}, {1.4f, 1, 0.4f}, {0.5f, 1.6f, 0.3f}, {-0.4f, 1, 0.1f}});
       AddWire({0, 0, 0}, {0, 0, -1.5f}, 0.002f, 0.002f);
     },
     Sources({{1, 1, 1, 0}}), 0},
    {"star-plates", [] { BuildStarPlateModel(1); }, {}, 0},
    {"plate-with-wires",
     [] {
       StartModel(0.25f);
       AddPlate({{0, 0, 0}, {2, 0, 0}, {2, 1.5f, 0}, {0, 1.5f, 0}});
       AddWire({1, 0.75f, 0}, {1, 0.75f, -3.3f}, 0.004f, 0.001f);
       AddWire({-5, -5, 0.5f}, {-9.87654f, 5.4321f, 0.5f}, 0.0015f, 0.0015f);
       AddWire({1e-6f, 0, 0}, {0, 0, -7e-7f + 2}, 0.3f, 0.000009f);
     },
     Sources({{1, 3, 1, 0.5}, {2, 1, 0.25, 0}, {3, 4, 2, -1}}), -1},
    {"reversed-copies",
     [] {
       StartModel(0.3f);
       AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, Thin, Thick);
       AddWire({0, 0, 2.5f}, {0, 0, -2.5f}, Thin, Thick);
       AddWire({3, 0, 0}, {3, 0, 1}, Thin, Thin);
       AddPlate({{0, 0, 1}, {1.2f, 0, 1}, {1.2f, 1.2f, 1}, {0, 1.2f, 1}});
       AddWire({1.2f, 1.2f, 1}, {1.2f, 0, 1}, Thin, Thick);
     },
     Sources({{1, 2, 1, 0}, {0, 3, 1, 0}, {4, 1, 1, 0}}), 0},
    {"short-segments-far-out",
     [] {
       StartModel(0.01f);
       AddWire({-123.45678f, 0.0000049f, 99.99999f}, {-123.45678f, 0.0000049f, 100.2f}, 0.0004f,
               0.0002f);
     },
     Sources({{0, 2, 1, 0}}), 0},
};

// The dialog's pattern deck, or the geometry with ground, frequency and end
// cards for a model without a wire to feed.
std::string PatternDeck(const DeckModel& model, bool commas) {
  // Without a source there are no answers to give, so the cards are written one group at a time.
  // The order matters to NEC: comments, geometry, ground, frequency, end.
  if (model.Sources.Count == 0) {
    Deck deck;
    deck.Layout = commas ? CommaLayout() : ColumnLayout();
    WriteCommentCards(deck, "plates only");
    const GeometryPlan plan = PlanGeometry(Model);
    WriteGeometryCards(deck, plan);
    WriteGroundCards(deck, plan, model.Ground, false);
    WriteFrequencyCard(deck, 146.0L);
    WriteEndCard(deck);
    return deck.Text;
  }
  PatternDeckAnswers answers;
  answers.Comment = model.Name;
  answers.Commas = commas;
  answers.Ground = model.Ground;
  answers.Frequency = 29.0L;
  answers.Sources = model.Sources;
  // An empty string means the answers are accepted. The check is not fatal, so the deck is still
  // written and compared.
  EXPECT_EQ(PatternDeckProblem(answers), "") << model.Name;
  return PatternDeckText(answers);
}

// A coupling computation of the sources, then a pattern of the first alone:
// the coupling reset cards name segments through the span list.
std::string CouplingDeck(const DeckModel& model, bool commas) {
  Deck deck;
  deck.Layout = commas ? CommaLayout() : ColumnLayout();
  // One plan serves all the cards, so the segments that the source and coupling cards name are
  // those the geometry cards describe.
  const GeometryPlan plan = PlanGeometry(Model);
  WriteCommentCards(deck, "coupling");
  WriteGeometryCards(deck, plan);
  WriteGroundCards(deck, plan, model.Ground, false);
  WriteFrequencyCard(deck, 14.2L);
  for (int k = 0; k < model.Sources.Count; ++k) WriteExcitationCard(deck, plan, model.Sources, k);
  WriteCouplingCards(deck, plan, model.Sources);
  ExcitationList lone;
  // Needs at least one source; the test calls this function only for models that have one.
  lone.Entries[lone.Count++] = model.Sources.Entries[0];
  // The pattern has other sources than the coupling before it, so they count as changed although
  // the frequency stays the same.
  bool changed = true;
  WritePatternCards(deck, plan, lone, changed, true, model.Ground, PatternCuts{});
  WriteEndCard(deck);
  return deck.Text;
}

void ExpectFixture(const std::string& name, const std::string& text) {
  const std::string path = std::string(DECK_FIXTURES) + "/" + name + ".nec";
  std::string error;
  // A capturing run compares nothing and passes whatever the decks contain, provided the files can
  // be written. Only a run without the variable tests them.
  if (std::getenv("KORVANEX_CAPTURE_DECKS") != nullptr) {
    ASSERT_TRUE(WriteFileReplacing(path, text, error)) << path << ": " << error;
    return;
  }
  std::string kept;
  // Fatal to this call only: the test goes on with the next fixture.
  ASSERT_TRUE(ReadWholeFile(path, kept)) << path;
  EXPECT_EQ(text, kept) << name;
}

TEST(DeckFixturesTest, DecksAreTheKeptBytes) {
  for (const DeckModel& model : Models) {
    ResetModelStore();
    // One build serves up to four decks, so the deck writers must leave the model as they find it.
    model.Build();
    for (bool commas : {false, true}) {
      const std::string layout = commas ? "-commas" : "-columns";
      // Nine models in two layouts give 18 decks here; the seven with sources add 14 coupling
      // decks, such as dipole-commas-coupling.nec.
      ExpectFixture(model.Name + layout, PatternDeck(model, commas));
      if (model.Sources.Count > 0) ExpectFixture(model.Name + layout + "-coupling", CouplingDeck(model, commas));
    }
  }
}

}  // namespace
