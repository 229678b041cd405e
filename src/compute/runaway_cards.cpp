/*
 * Searches a deck for values that would keep nec2c computing without end and words the refusal of
 * the first such card. The cards are taken in deck order with one Extent carried along: a GW
 * widens it, a GS scales it, and a GC reads the segment count that the last GW left there. FR
 * cards are judged alone. An empty string means that nothing was found.
 */
#include "compute/runaway_cards.h"

#include <cmath>

#include "compute/deck_cards.h"

namespace {

// Beyond these nec2c's double arithmetic loses the geometry (measured:
// GS 1E100 finishes, 1E200 never does; 1E-20 fails, 1E-300 never ends).
constexpr long double LargestCoordinate = 1e100L;
constexpr long double ShortestWire = 1e-100L;
// A GC taper whose first and last segments differ by more than this
// (10 segments at a ratio of 100 still finish, 5 at 1E10 never do).
constexpr long double WidestTaperDecades = 15;

std::string Refusal(const DeckCard& card, const std::string& why) {
  return "the card " + card.Named() + " " + why + ": nec2c would compute without end, so the deck is not started";
}

// Both ends are included. It runs ahead of the limit tests because comparisons with NaN are false
// and would let it through.
bool Finite(const DeckCard& card, size_t first, size_t last) {
  for (size_t i = first; i <= last; ++i) {
    if (!std::isfinite(card.Number(i))) return false;
  }
  return true;
}

long double Length(const DeckCard& wire) {
  const long double dx = wire.Number(5) - wire.Number(2);
  const long double dy = wire.Number(6) - wire.Number(3);
  const long double dz = wire.Number(7) - wire.Number(4);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The straight wires so far: their farthest coordinate and shortest length.
struct Extent {
  long double Farthest = 0;
  // Infinite until a wire is read, so the first length replaces it.
  long double Shortest = INFINITY;
  long long LastSegments = 0;  // of the last GW, which a GC tapers
};

// The extent covers the wires so far, but a limit passed earlier has already ended the walk, so
// the card named is the one that passed it.
std::string WireProblem(const DeckCard& card, Extent& extent) {
  if (!Finite(card, 2, 7)) return Refusal(card, "holds a coordinate past any number");
  const long double length = Length(card);
  if (length == 0) return Refusal(card, "is a wire of zero length");
  for (size_t i = 2; i <= 7; ++i) extent.Farthest = std::max(extent.Farthest, std::fabs(card.Number(i)));
  extent.Shortest = std::min(extent.Shortest, length);
  extent.LastSegments = static_cast<long long>(card.Number(1));
  if (extent.Farthest > LargestCoordinate) return Refusal(card, "reaches beyond 1E100 m");
  if (length < ShortestWire) return Refusal(card, "is a wire shorter than 1E-100 m");
  return "";
}

// Scale cards accumulate: a 1 m coordinate scaled by 1E60 twice reaches 1E120 and is refused at
// the second GS. The sign of a scale does not change sizes, hence fabs.
std::string ScaleProblem(const DeckCard& card, Extent& extent) {
  const long double scale = card.Number(2);
  if (!std::isfinite(scale)) return Refusal(card, "scales by a number past any size");
  extent.Farthest *= std::fabs(scale);
  extent.Shortest *= std::fabs(scale);
  if (extent.Farthest > LargestCoordinate) return Refusal(card, "scales the wires beyond 1E100 m");
  if (extent.Shortest < ShortestWire) return Refusal(card, "scales a wire below 1E-100 m");
  return "";
}

std::string TaperProblem(const DeckCard& card, const Extent& extent) {
  const long double ratio = card.Number(2);
  if (!std::isfinite(ratio) || ratio == 0) return Refusal(card, "tapers its wire by a ratio of 0 or past any number");
  // n segments have n - 1 steps between them: 5 at a ratio of 1E10 spread over 10 * 4 = 40 powers
  // of ten and are refused. A ratio of 0.1 weighs as much as 10.
  const long double decades = std::fabs(std::log10(std::fabs(ratio))) *
                              static_cast<long double>(std::max(0LL, extent.LastSegments - 1));
  if (decades > WidestTaperDecades) {
    return Refusal(card, "tapers its wire's segments over more than 15 powers of ten");
  }
  return "";
}

// FR: IFRQ 0 steps by adding DELFRQ, 1 by multiplying.
std::string FrequencyProblem(const DeckCard& card) {
  if (!Finite(card, 4, 5)) return Refusal(card, "holds a frequency past any number");
  const long double first = card.Number(4);
  const long double step = card.Number(5);
  const long double count = std::max(1.0L, card.Number(1));
  const bool multiplied = card.Number(0) == 1;
  // Added steps follow a straight line, so its two ends suffice: 14 MHz and 20 values in steps of
  // -1 end at 14 - 19 = -5. Multiplied steps change sign through a negative factor, tested below.
  const long double last = multiplied ? first : first + (count - 1) * step;
  if (first < 0 || last < 0 || (multiplied && count > 1 && step < 0)) {
    return Refusal(card, "asks for a negative frequency");
  }
  return "";
}

}  // namespace

std::string RunawayCardProblem(const std::string& deckText) {
  Extent extent;
  for (const DeckCard& card : ReadDeckCards(deckText)) {
    std::string problem;
    if (card.Mnemonic == "GW") problem = WireProblem(card, extent);
    if (card.Mnemonic == "GS") problem = ScaleProblem(card, extent);
    if (card.Mnemonic == "GC") problem = TaperProblem(card, extent);
    if (card.Mnemonic == "FR") problem = FrequencyProblem(card);
    if (!problem.empty()) return problem;
  }
  return "";
}
