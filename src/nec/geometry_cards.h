// The geometry section of a NEC deck: the cards of the geometry plan, a GW
// card each (and its GC card for a tapered wire).
#pragma once

#include "nec/card_layout.h"
#include "segmentation/geometry_plan.h"

void WriteGeometryCards(Deck& deck, const GeometryPlan& plan);
