// The deck as nec2c computes it for the results screen: a PT card that
// leaves the currents out of the output (I1 = -1, as in the decks the
// writer makes) asks for them instead, so the currents can be shown. Only
// what NEC prints changes, never what it computes.
#pragma once

#include <string>

std::string WithCurrentsPrinted(const std::string& deckText);
