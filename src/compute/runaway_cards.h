// Cards on which nec2c computes for ever instead of failing: a wire of zero
// length, a scale (GS) or a taper ratio (GC) that puts the geometry past
// what its arithmetic holds, a negative frequency. Such a deck is refused
// before it starts.
#pragma once

#include <string>

// Why the deck is refused, naming the card and its line; "" when no card is
// of that kind.
std::string RunawayCardProblem(const std::string& deckText);
