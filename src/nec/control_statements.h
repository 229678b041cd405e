// The control statements of a NEC deck: ground, frequency, coupling and
// radiation pattern computations, and the closing EN card.
#pragma once

#include "nec/card_layout.h"
#include "nec/excitation_selection.h"

struct GeometryPlan;

// Runs the whole dialog and writes its cards, EN last; segments are named
// as the plan the geometry section was written from names them.
// Precondition: ModelHasSelectableWire().
void WriteControlStatements(Deck& deck, const GeometryPlan& plan);

// The EX card of entry k of the list.
void WriteExcitationCard(Deck& deck, const GeometryPlan& plan, const ExcitationList& list, int k);

// Decimals of the frequency on the FR card: 6 below about 1000 MHz, one
// fewer for every further power of ten.
int FrequencyDecimals(long double megahertz);
// The frequency card; the integer fields NEC does not use are written as 0.
void WriteFrequencyCard(Deck& deck, long double megahertz);
// CP cards for the selected segments, two to a card.
void WriteCouplingCards(Deck& deck, const GeometryPlan& plan, const ExcitationList& list);
// Radiation pattern cuts at constant phi (theta swept from 0 over
// thetaSteps + 1 directions) and at constant theta (phi from -180 over 360).
void WritePhiCutCard(Deck& deck, int thetaSteps, long double phi);
void WriteThetaCutCard(Deck& deck, long double theta);
// A pattern of the one direction theta, phi.
void WriteDirectionCard(Deck& deck, long double theta, long double phi);
// The lowest and highest frequency the dialog takes, in MHz.
constexpr long double LowestFrequency = 0.000001L;
constexpr long double HighestFrequency = 1000000.0L;

// The steps of the dialog's cards that the command line shares with it.
// The cards after the geometry: GE with the ground flag (0 none, 1
// connected, -1 isolated), GN with a ground plane (the model's real ground
// when `realGround`, else a perfect one), the model's LD and TL cards, PT.
void WriteGroundCards(Deck& deck, const GeometryPlan& plan, int ground, bool realGround);
// The ground question; with a real ground in the model it is proposed.
// Sets `ground` (0, 1, -1) and `realGround`.
void AskGround(int& ground, bool& realGround);
// 180 theta steps without a ground plane, 90 with one.
int ThetaSteps(int ground);
// The cuts of one radiation pattern computation, as the dialog's two
// questions answer them (the defaults are the dialog's first proposals).
struct PatternCuts {
  bool Phi = true;
  long double PhiAngle = 0;
  bool Theta = true;
  long double ThetaAngle = 90;
};
// The sources when `changed` (then cleared), before the first cut, and the
// RP card of each cut.
void WritePatternCards(Deck& deck, const GeometryPlan& plan, const ExcitationList& list,
                       bool& changed, bool afterCoupling, int ground, const PatternCuts& cuts);
void WriteEndCard(Deck& deck);
// Adds one computation and its sources to the choices the modelling-rule
// checks look at.
void RecordComputation(CheckRequest& choices, const GeometryPlan& plan, long double frequency,
                       bool coupling, const ExcitationList& list);
// A card of a mnemonic and one integer, ended by the separator (GE, GN, PT, XQ).
void WriteFlagCard(Deck& deck, const char* mnemonic, int value);
