/*
 * Checks prepared answers, builds the text of a deck for one radiation pattern from them and
 * gathers its rule findings, all without a dialog. PatternDeckProblem has to return an empty
 * string before the text is asked for. Each function plans the geometry afresh from the global
 * model, so the model must not change between the calls.
 */
#include "nec/pattern_deck.h"

#include "model/store.h"
#include "nec/card_layout.h"
#include "nec/control_statements.h"
#include "nec/create_nec_file.h"
#include "nec/geometry_cards.h"
#include "segmentation/geometry_plan.h"

std::string PatternDeckProblem(const PatternDeckAnswers& answers) {
  if (Model.ElementCount == 0) return "the model has no elements";
  if (!ModelHasSelectableWire()) return "the model has no wire element to feed";
  // Put as a negated range so that a frequency that is not a number is refused too.
  if (!(answers.Frequency >= LowestFrequency && answers.Frequency <= HighestFrequency)) {
    return "the frequency must lie between 0.000001 and 1000000 MHz";
  }
  const ExcitationList& list = answers.Sources;
  if (list.Count == 0) return "a radiation pattern needs at least one source";
  const GeometryPlan plan = PlanGeometry(Model);
  // Holds the sources accepted so far, so each one is compared with those before it; an exact
  // repeat is refused as well.
  ExcitationList taken;
  for (int k = 0; k < list.Count; ++k) {
    const Excitation& source = list.Entries[k];
    const std::string name =
        "source " + std::to_string(source.Element) + ":" + std::to_string(source.Segment);
    // The bound is tested first, since the element number is then used as an index.
    if (source.Element >= Model.ElementCount || !IsSelectableWire(Model.Elements[source.Element])) {
      return name + ": element " + std::to_string(source.Element) + " is no wire element of the model";
    }
    const int segments = Model.Elements[source.Element].Subdivisions[0];
    if (source.Segment < 1 || source.Segment > segments) {
      return name + ": wire element " + std::to_string(source.Element) + " has segments 1 to " +
             std::to_string(segments);
    }
    if (FindSameNecSegment(plan, taken, source.Element, source.Segment) >= 0) {
      return name + ": NEC already has this segment as a source";
    }
    taken.Entries[taken.Count++] = source;
  }
  return "";
}

std::string PatternDeckText(const PatternDeckAnswers& answers) {
  Deck deck;
  deck.Layout = answers.Commas ? CommaLayout() : ColumnLayout();
  // One plan serves all the cards, so that sources name the segments the geometry section wrote.
  const GeometryPlan plan = PlanGeometry(Model);
  WriteCommentCards(deck, answers.Comment);
  WriteGeometryCards(deck, plan);
  WriteGroundCards(deck, plan, answers.Ground, answers.RealGround);
  // The first computation always changes the frequency, and so the sources.
  WriteFrequencyCard(deck, answers.Frequency);
  bool changed = true;
  WritePatternCards(deck, plan, answers.Sources, changed, false, answers.Ground, PatternCuts{});
  WriteEndCard(deck);
  return deck.Text;
}

Findings PatternDeckFindings(const PatternDeckAnswers& answers) {
  CheckRequest choices;
  choices.Ground = answers.Ground;
  choices.RealGround = answers.RealGround;
  const GeometryPlan plan = PlanGeometry(Model);
  // Gives the checks the same ground, frequency and sources that the deck is written with.
  RecordComputation(choices, plan, answers.Frequency, false, answers.Sources);
  return CheckModel(plan, choices);
}
