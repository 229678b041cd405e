/*
 * Takes the user's deck apart into comments, geometry and controls, and builds from these parts
 * the decks that one evaluation needs. SplitDeck comes first, and DeckIsOfModel then confirms that
 * the geometry matches the global Model. For each candidate, WriteEvaluationDecks calls PointDeck
 * once per distinct frequency and once per band, whose deck PlanSweep cuts into pieces. Goals find
 * their results again only through the indices in FirstDeck and DeckCount, so the order of Decks
 * must be kept.
 */
#include "optimiser/evaluation_decks.h"

#include <algorithm>
#include <cmath>

#include "compute/sweep.h"
#include "model/store.h"
#include "nec/card_layout.h"
#include "nec/control_statements.h"
#include "nec/geometry_cards.h"
#include "necimport/card_fields.h"

namespace {

// A final newline yields no extra empty line, while blank lines in between are kept. Either line
// ending is accepted: "a\r\nb" gives "a" and "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

std::string WithoutCarriageReturns(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

bool IsComment(const std::string& card) { return card == "CM" || card == "CE"; }

// The cards the deck writer writes from the model after GE.
bool WrittenFromModel(const std::string& card) {
  return card == "GE" || card == "GN" || card == "LD" || card == "TL" || card == "PT";
}

bool EndsComputation(const std::string& card) {
  return card == "XQ" || card == "RP" || card == "NE" || card == "NH" || card == "EN" || card == "CP";
}

Deck LaidOutDeck(bool commas) {
  Deck deck;
  deck.Layout = commas ? CommaLayout() : ColumnLayout();
  return deck;
}

// The tolerance is relative: at 14.2 MHz it is 1.42e-8 MHz, so only rounding differences are
// bridged.
bool SameFrequency(long double a, long double b) { return std::fabs(a - b) <= 1e-9L * std::fabs(a); }

// A VSWR goal of several points is a band, swept in pieces.
bool IsBand(const Goal& g) { return g.Kind == GoalKind::Vswr && g.Points > 1; }

// A VSWR goal is not among these, so a frequency with nothing else to read gets a deck ending in
// XQ, without patterns.
bool NeedsPattern(const Goal& g) {
  return g.Kind == GoalKind::Gain || g.Kind == GoalKind::FrontToBack || g.Kind == GoalKind::Efficiency;
}

}  // namespace

bool SplitDeck(const std::string& deckText, DeckParts& parts, std::string& problem) {
  parts = {};
  int stage = 0;  // 0 comments, 1 geometry, 2 controls
  for (const std::string& line : Lines(deckText)) {
    const std::string card = CardMnemonic(line);
    if (stage == 0 && !IsComment(card)) stage = 1;
    CardFields fields;
    std::string reason;
    // The stage changes before the part is chosen below, so GE itself opens Controls. A deck with
    // GE directly after its comments leaves Geometry empty and is refused.
    if (stage == 1 && card == "GE") {
      stage = 2;
      if (ReadCardFields(line, fields, reason)) parts.Ground = static_cast<int>(fields.Integers[0]);
    }
    if (stage == 2 && card == "GN" && ReadCardFields(line, fields, reason)) {
      parts.RealGround = fields.Integers[0] != 1;
    }
    std::string& part = stage == 0 ? parts.Head : stage == 1 ? parts.Geometry : parts.Controls;
    part += line + "\r\n";
    // Commas in comment or control cards say nothing here: DeckIsOfModel compares geometry text,
    // so the geometry's layout is what must be reproduced.
    if (stage == 1 && line.find(',') != std::string::npos) parts.Commas = true;
  }
  if (stage < 2 || parts.Geometry.empty()) {
    problem = "the deck has no geometry ended by GE";
    return false;
  }
  // RP cards are counted without ending the scan, but any other card that computes or ends the
  // deck stops it. An XQ ahead of the first RP thus leaves HasCuts false.
  bool first = true;
  for (const std::string& line : Lines(parts.Controls)) {
    const std::string card = CardMnemonic(line);
    if (!first) break;
    if (card == "RP") {
      parts.HasCuts = true;
      ++parts.CutCount;
    }
    if (EndsComputation(card)) first = card == "RP";
  }
  return true;
}

std::string ModelGeometryCards(bool commas, const GeometryPlan& plan) {
  Deck deck = LaidOutDeck(commas);
  WriteGeometryCards(deck, plan);
  return deck.Text;
}

// The comparison is of text, card by card as the writer lays them out, so even a differently
// formatted number makes the deck foreign. Only carriage returns are ignored.
bool DeckIsOfModel(const DeckParts& parts) {
  if (Model.ElementCount == 0) return false;
  return WithoutCarriageReturns(ModelGeometryCards(parts.Commas, PlanGeometry(Model))) ==
         WithoutCarriageReturns(parts.Geometry);
}

std::string PointDeck(const DeckParts& parts, const GeometryPlan& plan, long double mhz, bool patterns,
                      const std::vector<Goal>& gains) {
  Deck deck = LaidOutDeck(parts.Commas);
  deck.Text = parts.Head + ModelGeometryCards(parts.Commas, plan);
  WriteGroundCards(deck, plan, parts.Ground, parts.RealGround);
  bool frequencyWritten = false;
  bool inCuts = false;
  for (const std::string& line : Lines(parts.Controls)) {
    const std::string card = CardMnemonic(line);
    if (inCuts && card != "RP") break;
    if (!frequencyWritten && WrittenFromModel(card)) continue;
    // The first FR becomes a single frequency at `mhz` and later ones are dropped, because the
    // scoring reads only the first computation of a point deck.
    if (card == "FR") {
      if (!frequencyWritten) WriteFrequencyCard(deck, mhz);
      frequencyWritten = true;
      continue;
    }
    if (card == "PL") continue;
    if (EndsComputation(card)) {
      if (card != "RP" || !patterns) break;
      inCuts = true;
    }
    deck.Text += line + "\r\n";
  }
  if (!frequencyWritten) WriteFrequencyCard(deck, mhz);
  if (!patterns) {
    WriteFlagCard(deck, "XQ", 0);
  } else if (!inCuts && gains.empty()) {
    // Some pattern is needed for nec2c to print the power budget.
    WriteDirectionCard(deck, 90, 0);
  }
  // These follow the deck's own cuts, in the order of `gains`. A goal over anything else adds no
  // card and has just those cuts to read.
  if (patterns) {
    for (const Goal& gain : gains) {
      if (gain.Over == GainOver::Direction) WriteDirectionCard(deck, gain.Theta, gain.Phi);
      if (gain.Over == GainOver::ThetaCut) WriteThetaCutCard(deck, gain.Theta);
      if (gain.Over == GainOver::PhiCut) WritePhiCutCard(deck, ThetaSteps(parts.Ground), gain.Phi);
    }
  }
  WriteEndCard(deck);
  return deck.Text;
}

// Point decks come first, then the bands' pieces. Take a gain goal at 14.1 MHz, a band, a
// one-point VSWR goal at 14.1 and a front-to-back goal at 14.2: deck 0 serves the first and third,
// deck 1 the fourth, and a band cut into 3 pieces takes decks 2 to 4. FirstDeck is then 0, 2, 0, 1
// and DeckCount 1, 3, 1, 1.
EvaluationDecks WriteEvaluationDecks(const DeckParts& parts, const GeometryPlan& plan, const std::vector<Goal>& goals,
                                     int workers) {
  EvaluationDecks out;
  out.FirstDeck.assign(goals.size(), -1);
  out.DeckCount.assign(goals.size(), 0);
  // One deck per distinct frequency of the goals at one frequency.
  std::vector<bool> placed(goals.size(), false);
  for (size_t g = 0; g < goals.size(); ++g) {
    if (IsBand(goals[g]) || placed[g]) continue;
    bool patterns = false;
    std::vector<Goal> gains;
    for (size_t h = g; h < goals.size(); ++h) {
      if (IsBand(goals[h]) || !SameFrequency(goals[h].F1, goals[g].F1)) continue;
      patterns = patterns || NeedsPattern(goals[h]);
      if (goals[h].Kind == GoalKind::Gain) gains.push_back(goals[h]);
      placed[h] = true;
      out.FirstDeck[h] = static_cast<int>(out.Decks.size());
      out.DeckCount[h] = 1;
    }
    out.Decks.push_back(PointDeck(parts, plan, goals[g].F1, patterns, gains));
  }
  for (size_t g = 0; g < goals.size(); ++g) {
    if (!IsBand(goals[g])) continue;
    const SweepRequest band{goals[g].F1, goals[g].F2, goals[g].Points};
    // A band reads no patterns, so its base deck ends in XQ; its frequency F1 is just the starting
    // point from which PlanSweep makes the pieces.
    const std::string base = PointDeck(parts, plan, goals[g].F1, false, {});
    std::vector<SweepPiece> pieces = PlanSweep(base, band, std::max(1, workers));
    out.FirstDeck[g] = static_cast<int>(out.Decks.size());
    out.DeckCount[g] = static_cast<int>(pieces.size());
    for (SweepPiece& piece : pieces) out.Decks.push_back(std::move(piece.Deck));
  }
  return out;
}
