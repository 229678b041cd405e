// The decks of one evaluation, written through the deck writer from the
// model in the store and the control cards of the deck the user computed:
// a sweep in pieces for each band goal, one deck per other goal frequency.
#pragma once

#include <string>
#include <vector>

#include "optimiser/optimisation.h"
#include "segmentation/geometry_plan.h"

// The deck the optimisation started from, in three parts.
struct DeckParts {
  std::string Head;      // the comment cards
  std::string Geometry;  // the geometry cards as written
  std::string Controls;  // GE and every card after it
  bool Commas = false;   // the deck's layout
  int Ground = 0;        // GE's flag: 0 none, 1 connected, -1 isolated
  bool RealGround = false;  // its GN card is a real ground's
  bool HasCuts = false;  // its first computation has pattern cuts
  int CutCount = 0;      // how many (RP cards)
};

// False, with the reason, when the text is no deck with geometry and GE.
bool SplitDeck(const std::string& deckText, DeckParts& parts, std::string& problem);
// The geometry cards of the plan in the deck's layout, as the deck writer
// writes them.
std::string ModelGeometryCards(bool commas, const GeometryPlan& plan);
// Whether the deck's geometry is the model's.
bool DeckIsOfModel(const DeckParts& parts);

// The deck of the model in the store with the deck's comment and control
// cards, computing at `mhz`: the ground, load and line cards written anew
// from the model, then the cards of its first computation up to its
// first pattern, then its cuts and the patterns the gain goals of `gains`
// read (a direction, a named cut) when `patterns`, else XQ; EN.
std::string PointDeck(const DeckParts& parts, const GeometryPlan& plan, long double mhz, bool patterns,
                      const std::vector<Goal>& gains);

// One evaluation's decks and which goal reads which.
struct EvaluationDecks {
  std::vector<std::string> Decks;
  // Per goal: the first deck it reads and how many (a band's pieces).
  std::vector<int> FirstDeck;
  std::vector<int> DeckCount;
};
// The decks for `goals` from the model in the store and its plan, a band
// split into at most `workers` pieces.
EvaluationDecks WriteEvaluationDecks(const DeckParts& parts, const GeometryPlan& plan,
                                     const std::vector<Goal>& goals, int workers);
