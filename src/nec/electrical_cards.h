// The electrical cards of a deck from the model's electrical half: LD 5 for
// the wire material, LD 0/1/4 for loads on a segment, LD 2/3 for loads per
// metre over a wire element, TL for the transmission lines, and the GN card
// of a real ground.
#pragma once

#include "model/store.h"
#include "nec/card_layout.h"

struct GeometryPlan;

// The LD and TL cards, after GE and GN and before the first FR, naming
// segments as the plan the geometry cards were written from names them.
void WriteElectricalCards(Deck& deck, const GeometryPlan& plan);
// GN 2 (Sommerfeld-Norton) or GN 0 (reflection coefficients, with its
// radial screen) for a real ground.
void WriteRealGroundCard(Deck& deck, const GroundRecord& ground);
