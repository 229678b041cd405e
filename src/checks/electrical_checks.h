// The rules of the model's electrical half: loads and lines on segments
// that exist, lines between two segments, conductivities and permittivities
// above zero, the reflection approximation only for wires well above it,
// and radials only with it.
#pragma once

#include <vector>

#include "checks/checks.h"
#include "checks/nec_segments.h"

void CheckElectrical(const NecSegments& segments, const CheckRequest& request,
                     Findings& findings);
