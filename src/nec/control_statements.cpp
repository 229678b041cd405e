/*
 * Runs the question-and-answer dialog that follows the geometry and turns the answers into cards
 * appended to the deck. The ground comes first, then one round per computation: a frequency, the
 * choice of coupling or pattern, the driven segments, and the cards for them. A `changed` flag
 * travels through the rounds and says whether the sources must be written again before the next
 * pattern cut. Each round is also recorded in the deck's choices for the later model checks, and
 * the last one becomes the proposal stored in the model. Card writers append to the deck text at
 * once, so the order of calls is the order of cards.
 */
#include "nec/control_statements.h"

#include <cmath>

#include "console/entry.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "nec/electrical_cards.h"
#include "nec/excitation_selection.h"
#include "terminal/codepage.h"
#include "segmentation/geometry_plan.h"

namespace {

constexpr int MessageRow = 24;

// Writes a source's tag and segment number as two integer fields. `first` says whether the tag
// directly follows the mnemonic, where the column layout has 3 columns instead of 5. No separator
// follows the second number, so the caller must add it.
void WriteSegment(Deck& deck, const GeometryPlan& plan, const Excitation& entry, bool first) {
  NecSegment at = LocateWireSegment(plan, entry.Element, entry.Segment);
  if (first) {
    WriteFirstInteger(deck, at.Tag);
  } else {
    WriteInteger(deck, at.Tag);
  }
  WriteSeparator(deck);
  WriteInteger(deck, at.Segment);
}

// Finishes the card WritePatternHead began, with the start angles theta and phi and then a step of
// one degree for each. With the fixed steps, the direction counts in the head alone decide how far
// a cut reaches.
void WritePatternTail(Deck& deck, long double firstAngle, long double secondAngle) {
  WriteReal(deck, firstAngle, 4);
  WriteSeparator(deck);
  WriteReal(deck, secondAngle, 4);
  WriteSeparator(deck);
  WriteReal(deck, 1.0L, 5);
  WriteSeparator(deck);
  WriteReal(deck, 1.0L, 5);
  WriteSeparator(deck);
  EndCard(deck);
}

// Leaves the card open after its four integers; WritePatternTail must follow before any other card
// is started.
void WritePatternHead(Deck& deck, int directionsTheta, int directionsPhi) {
  WriteMnemonic(deck, "RP");
  WriteFirstInteger(deck, 0);
  WriteSeparator(deck);
  WriteInteger(deck, directionsTheta);
  WriteSeparator(deck);
  WriteInteger(deck, directionsPhi);
  WriteSeparator(deck);
  WriteInteger(deck, 0);
  WriteSeparator(deck);
}

// After a coupling computation NEC goes on matching every lone source against
// its finished coupling list and stops the run. A new CP card, naming a
// segment other than the lone source, starts a list that never completes:
// the first segments of a wire, else of any tag (plate sides and chords).
void WriteCouplingReset(Deck& deck, const GeometryPlan& plan, const Excitation& source) {
  const NecSegment fed = LocateWireSegment(plan, source.Element, source.Segment);
  auto written = [&](const NecSegment& other) {
    // A refusal writes nothing, so the loops below can simply offer the next candidate.
    if (other.Tag == fed.Tag && other.Segment == fed.Segment) return false;
    WriteMnemonic(deck, "CP");
    WriteFirstInteger(deck, other.Tag);
    WriteSeparator(deck);
    WriteInteger(deck, other.Segment);
    WriteSeparator(deck);
    EndCard(deck);
    return true;
  };
  // Two candidates per wire are enough, because at most one of them can be the fed segment. With
  // the source on segment 1 of the first wire, s = 1 is refused and s = 2 is written; if that wire
  // has a single segment, the search moves to the next wire.
  for (int e = 0; e < Model.ElementCount; ++e) {
    if (!IsSelectableWire(Model.Elements[e])) continue;
    for (int s = 1; s <= Model.Elements[e].Subdivisions[0] && s <= 2; ++s) {
      if (written(LocateWireSegment(plan, e, s))) return;
    }
  }
  for (int tag = 0; tag < Model.ElementCount; ++tag) {
    for (int s = 1; s <= TagSegmentCount(plan, tag) && s <= 2; ++s) {
      if (written({tag, s})) return;
    }
  }
}

// The sources of a pattern go in just before its first cut, once after each
// change: EX cards that no RP card follows would be added by NEC to those
// the next computation writes.
void WriteChangedSources(Deck& deck, const GeometryPlan& plan, const ExcitationList& list,
                         bool& changed, bool afterCoupling) {
  if (!changed) return;
  if (afterCoupling && list.Count == 1) WriteCouplingReset(deck, plan, list.Entries[0]);
  for (int k = 0; k < list.Count; ++k) WriteExcitationCard(deck, plan, list, k);
  // Cleared so that a second cut of the same computation reuses the sources already in the deck.
  changed = false;
}

// "Radiation pattern cut in the plane " + angle symbol + "=   const" + degree.
bool AskCut(int symbol) {
  ConWrite("Radiation pattern cut in the plane " + CP(symbol) + "=   const" + CP(248));
  return AskKey("YN") == 'Y';
}

// The last computation's frequency and sources are what the next deck of
// the model (and --deck without them) is proposed; they are saved with the
// model's next save, and change nothing else.
void ProposeForNextDeck(long double frequency, const ExcitationList& list) {
  ElectricalModel& e = Model.Electrical;
  e.ProposedMHz = static_cast<float>(frequency);
  // Without sources only the frequency is replaced; the sources proposed earlier stay.
  if (list.Count == 0) return;
  e.SourceCount = 0;
  for (int k = 0; k < list.Count && k < MaxProposedSources; ++k) {
    const Excitation& x = list.Entries[k];
    ProposedSource& s = e.Sources[e.SourceCount++];
    // The wire's present subdivision count is kept with the segment number, which has meaning only
    // relative to it.
    s.At = {static_cast<int16_t>(x.Element), x.Segment, Model.Elements[x.Element].Subdivisions[0]};
    s.Real = static_cast<float>(x.Real);
    s.Imaginary = static_cast<float>(x.Imaginary);
  }
}

}  // namespace

// The computation as the checks see it: its frequency and the NEC segment
// each selected source drives.
void RecordComputation(CheckRequest& choices, const GeometryPlan& plan, long double frequency,
                       bool coupling, const ExcitationList& list) {
  // Recorded even when the list is empty, so the frequency still reaches the checks, with no
  // sources attached.
  ComputationChoice run{frequency, coupling, {}};
  for (int k = 0; k < list.Count; ++k) {
    const Excitation& entry = list.Entries[k];
    const NecSegment at = LocateWireSegment(plan, entry.Element, entry.Segment);
    run.Sources.push_back({entry.Element, entry.Segment, at.Tag, at.Segment});
  }
  choices.Frequencies.push_back(frequency);
  choices.Computations.push_back(std::move(run));
}

// Takes away a decimal for each digit the whole part gains, so the number keeps to a ten-column
// field: 299.792458 gives 9 - 3 = 6 decimals, 1500 gives 9 - 4 = 5 and is written 1500.00000.
// Small values would give more than 6 and are capped. The argument must be above zero for the
// logarithm.
int FrequencyDecimals(long double megahertz) {
  int decimals = 9 - static_cast<int>(std::trunc(std::log10(megahertz) + 0.99999L));
  return decimals > 6 ? 6 : decimals;
}

// With value 1, GE becomes "GE1," in the comma layout and "GE  1" in the column layout.
void WriteFlagCard(Deck& deck, const char* mnemonic, int value) {
  WriteMnemonic(deck, mnemonic);
  WriteFirstInteger(deck, value);
  WriteSeparator(deck);
  EndCard(deck);
}

void WriteFrequencyCard(Deck& deck, long double megahertz) {
  WriteMnemonic(deck, "FR");
  WriteFirstInteger(deck, 0);
  WriteSeparator(deck);
  WriteInteger(deck, 1);
  WriteSeparator(deck);
  WriteInteger(deck, 0);
  WriteSeparator(deck);
  WriteInteger(deck, 0);
  WriteSeparator(deck);
  WriteReal(deck, megahertz, FrequencyDecimals(megahertz));
  WriteSeparator(deck);
  EndCard(deck);
}

void WriteCouplingCards(Deck& deck, const GeometryPlan& plan, const ExcitationList& list) {
  // An odd count leaves the last card with one segment: five sources make cards of two, two and
  // one.
  for (int k = 0; k < list.Count; k += 2) {
    WriteMnemonic(deck, "CP");
    WriteSegment(deck, plan, list.Entries[k], true);
    WriteSeparator(deck);
    if (k + 1 < list.Count) {
      WriteSegment(deck, plan, list.Entries[k + 1], false);
      WriteSeparator(deck);
    }
    EndCard(deck);
  }
}

// In the column layout the mnemonic takes 2 columns, the first integer 3 and the next three
// integers 5 each, which ends the digits "01" on column 20. They are passed as text because an
// integer field would lose the leading zero.
void WriteExcitationCard(Deck& deck, const GeometryPlan& plan, const ExcitationList& list, int k) {
  const Excitation& entry = list.Entries[k];
  WriteMnemonic(deck, "EX");
  WriteFirstInteger(deck, 0);
  WriteSeparator(deck);
  WriteSegment(deck, plan, entry, false);
  WriteSeparator(deck);
  // Columns 19 and 20: no asymmetry print, impedance print on.
  WriteIntegerDigits(deck, "01");
  WriteSeparator(deck);
  WriteReal(deck, entry.Real, 5);
  WriteSeparator(deck);
  WriteReal(deck, entry.Imaginary, 5);
  WriteSeparator(deck);
  EndCard(deck);
}

// One direction more than steps, so both ends are included: 180 steps give 181 directions, 0 to
// 180 degrees.
void WritePhiCutCard(Deck& deck, int thetaSteps, long double phi) {
  WritePatternHead(deck, thetaSteps + 1, 1);
  WritePatternTail(deck, 0.0L, phi);
}

// 360 directions from -180 end at 179; one more would repeat the first.
void WriteThetaCutCard(Deck& deck, long double theta) {
  WritePatternHead(deck, 1, 360);
  WritePatternTail(deck, theta, -180.0L);
}

void WriteDirectionCard(Deck& deck, long double theta, long double phi) {
  WritePatternHead(deck, 1, 1);
  WritePatternTail(deck, theta, phi);
}

void WriteControlStatements(Deck& deck, const GeometryPlan& plan) {
  ConClearScreen();
  ConTextColour(White);
  ConWrite("                   NEC INPUT FILE CONTROL STATEMENTS");
  ConNewLine();
  ConTextColour(LightGreen);
  int ground = 0;
  bool realGround = false;
  AskGround(ground, realGround);
  deck.Choices.Ground = ground;
  deck.Choices.RealGround = realGround;
  WriteGroundCards(deck, plan, ground, realGround);

  // The fallback, used when the model proposes no frequency, has a wavelength of one metre in free
  // space.
  long double frequency = Model.Electrical.ProposedMHz > 0 ? Model.Electrical.ProposedMHz : 299.792458L;
  long double previousFrequency = 0.0L;
  // Fixed before the loop, so that each round returns to the same rows and draws over the previous
  // one; top - 2 is the frequency row.
  const int top = ConWhereY() + 2;
  ExcitationList list;
  long double phi = 0.0L;
  long double theta = 90.0L;
  bool changed = false;
  // Stays set once a coupling computation is written, since a lone source in any later pattern
  // needs the reset card.
  bool couplingWritten = false;
  for (;;) {
    ConGotoXY(1, top + 14);
    for (int i = 0; i < 3; ++i) ConDeleteRow();
    ConGotoXY(1, top - 2);
    ConWrite("Frequency:              MHz");
    ReadRealInRange(frequency, 13, 6, ConWhereX() - 17, ConWhereY(), MessageRow, LowestFrequency,
                    HighestFrequency);
    ConNewLine();
    // The previous frequency starts at 0, below the lowest the dialog takes, so the first round
    // always writes an FR card. Repeating a frequency writes none.
    if (frequency != previousFrequency) {
      WriteFrequencyCard(deck, frequency);
      changed = true;
    }
    previousFrequency = frequency;
    ConWrite("Maximum (C)oupling or (R)adiation pattern computation");
    const bool coupling = AskKey("CR") == 'C';
    ConNewLine();
    SelectExcitations(plan, list, coupling ? 5 : 10, top, changed);
    RecordComputation(deck.Choices, plan, frequency, coupling, list);
    if (list.Count > 0 && coupling) {
      // The coupling run below leaves only its last source in force, so a following pattern must
      // write its whole list anew.
      changed = true;
      couplingWritten = true;
      WriteCouplingCards(deck, plan, list);
      // Each source gets its own EX and XQ, which makes NEC run once per segment with that segment
      // driven alone, as the coupling calculation requires.
      for (int k = 0; k < list.Count; ++k) {
        WriteExcitationCard(deck, plan, list, k);
        WriteFlagCard(deck, "XQ", 0);
      }
    } else if (list.Count > 0) {
      PatternCuts cuts;
      if ((cuts.Phi = AskCut(237))) {
        // The angle lives outside the loop, so the last answer is the next round's proposal.
        // Column 38 is the first blank after the "=" of the question.
        ReadRealInRange(phi, 8, 3, 38, ConWhereY(), MessageRow, -180.0L, 180.0L);
        cuts.PhiAngle = phi;
      }
      ConNewLine();
      if ((cuts.Theta = AskCut(233))) {
        // The step count doubles as the upper limit in degrees: 180 without a ground plane, 90
        // above one.
        ReadRealInRange(theta, 8, 3, 38, ConWhereY(), MessageRow, 0.0L, ThetaSteps(ground));
        cuts.ThetaAngle = theta;
      }
      ConNewLine();
      WritePatternCards(deck, plan, list, changed, couplingWritten, ground, cuts);
    }
    ConWrite("Another computation at perhaps another frequency");
    if (AskKey("YN") == 'N') break;
  }
  WriteEndCard(deck);
  // Uses the frequency and list of the final round only; earlier rounds leave no trace in the
  // model.
  ProposeForNextDeck(frequency, list);
}

int ThetaSteps(int ground) { return ground == 0 ? 180 : 90; }

void AskGround(int& ground, bool& realGround) {
  // Both results are set first, so the answer (A)bsent needs no branch of its own.
  ground = 0;
  realGround = false;
  const GroundRecord& model = Model.Electrical.Ground;
  char answer = 'A';
  if (model.Kind == GroundKind::RealGround) {
    ConWrite("Ground: (R)eal ground of the model, (P)erfect plane or (A)bsent");
    answer = AskKey("RPA");
  } else {
    ConWrite("Perfectly conducting ground plane: (A)bsent or (P)resent");
    answer = AskKey("AP");
  }
  ConNewLine();
  if (answer == 'R') {
    realGround = true;
    // For the model's real ground the connection comes from its record; only the perfect plane
    // needs the extra question.
    ground = model.Connected ? 1 : -1;
    ConWriteWrapped("  The " + RealGroundText(model) + ".");
    ConNewLine();
  } else if (answer == 'P') {
    ConWrite("Is the ground plane (C)onnected to or (I)solated from wire model");
    ground = AskKey("CI") == 'C' ? 1 : -1;
    ConNewLine();
  }
}

void WriteGroundCards(Deck& deck, const GeometryPlan& plan, int ground, bool realGround) {
  // GE closes the geometry section, so it must come before the ground and load cards.
  WriteFlagCard(deck, "GE", ground);
  if (ground != 0 && realGround) {
    WriteRealGroundCard(deck, Model.Electrical.Ground);
  } else if (ground != 0) {
    WriteFlagCard(deck, "GN", 1);
  }
  WriteElectricalCards(deck, plan);
  WriteFlagCard(deck, "PT", -1);
}

void WritePatternCards(Deck& deck, const GeometryPlan& plan, const ExcitationList& list,
                       bool& changed, bool afterCoupling, int ground, const PatternCuts& cuts) {
  // If neither cut is wanted, `changed` stays set and the sources wait for a later computation.
  if (cuts.Phi) {
    WriteChangedSources(deck, plan, list, changed, afterCoupling);
    WritePhiCutCard(deck, ThetaSteps(ground), cuts.PhiAngle);
  }
  if (cuts.Theta) {
    WriteChangedSources(deck, plan, list, changed, afterCoupling);
    WriteThetaCutCard(deck, cuts.ThetaAngle);
  }
}

// EN has no fields, so unlike the other cards it carries no separator.
void WriteEndCard(Deck& deck) {
  WriteMnemonic(deck, "EN");
  EndCard(deck);
}
