// The deck of the NEC file dialog for one radiation pattern computation with
// the dialog's two default cuts, written from answers given beforehand (the
// command line's --deck) through the dialog's own card steps.
#pragma once

#include <string>

#include "checks/checks.h"
#include "nec/excitation_selection.h"

struct PatternDeckAnswers {
  std::string Comment;         // the CM card's text
  bool Commas = false;         // the comma layout; else NEC's columns
  int Ground = 0;              // 0 none, 1 connected, -1 isolated
  bool RealGround = false;     // the model's real ground (Ground then 1 or -1)
  long double Frequency = 0;   // MHz
  ExcitationList Sources;      // in the order given
};

// Why the model or the answers make no deck, as the dialog would refuse
// them ("" when they do): no wire to feed, a source on an element that is
// not a wire, a segment beyond the wire's, more than 10 sources, one NEC
// segment fed twice, a frequency out of range.
std::string PatternDeckProblem(const PatternDeckAnswers& answers);
// The deck's text. Precondition: PatternDeckProblem is "".
std::string PatternDeckText(const PatternDeckAnswers& answers);
// The findings of the modelling rules that the dialog shows before it
// writes the same deck.
Findings PatternDeckFindings(const PatternDeckAnswers& answers);
