/*
 * Adds up a deck's expected output card by card, in long double so that huge counts cannot
 * overflow an integer on the way, and caps the sum before it becomes a long long. The stop limit
 * and the size texts work on such byte counts.
 */
#include "compute/output_estimate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "compute/deck_cards.h"

namespace {

// Bytes per line, above what nec2c writes (measured: about 200 per segment
// of the structure, 100 per segment current, 80 to 120 per pattern point).
constexpr long double HeaderBytes = 16384;
constexpr long double StructureBytesPerSegment = 260;
constexpr long double FrequencyBytes = 4096;
constexpr long double CurrentBytesPerSegment = 140;
constexpr long double PointBytes = 140;
constexpr long double MostCounted = 1e18L;

long double Count(const DeckCard& card, size_t index) {
  // Zero, negative and non-finite fields count as 1, and 2.7 counts as 2.
  const long double n = card.Number(index);
  return std::isfinite(n) && n > 1 ? std::floor(n) : 1;
}

}  // namespace

long long EstimateOutputBytes(const std::string& deckText, long long segments) {
  const long double n = static_cast<long double>(std::max(0LL, segments));
  long double bytes = HeaderBytes + StructureBytesPerSegment * n;
  long double frequencies = 1;
  for (const DeckCard& card : ReadDeckCards(deckText)) {
    long double points = -1;
    if (card.Mnemonic == "FR") frequencies = Count(card, 1);
    if (card.Mnemonic == "XQ") points = 0;
    // RP: NTH, NPH; NE and NH: NRX, NRY, NRZ.
    if (card.Mnemonic == "RP") points = Count(card, 1) * Count(card, 2);
    if (card.Mnemonic == "NE" || card.Mnemonic == "NH") points = Count(card, 1) * Count(card, 2) * Count(card, 3);
    // Points stay at -1 for a card that starts no computation; the 0 of XQ still counts its
    // currents.
    if (points < 0) continue;
    // With 10 segments, 3 frequencies and 19 by 36 points this adds 3 * (4096 + 1400 + 95760) =
    // 303768 bytes.
    bytes += frequencies * (FrequencyBytes + CurrentBytesPerSegment * n + PointBytes * points);
    if (bytes > MostCounted) return static_cast<long long>(MostCounted);
  }
  return static_cast<long long>(bytes);
}

// Even a capped estimate gives about 2e18, within a long long; 10 MB allows 84 MB.
long long OutputLimitBytes(long long estimate) { return 2 * estimate + (64LL << 20); }

std::string ByteSizeText(long long bytes) {
  char text[32];
  const double megabytes = static_cast<double>(bytes) / (1 << 20);
  if (megabytes >= 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f TB", megabytes / (1024 * 1024));
  } else if (megabytes >= 1024) {
    std::snprintf(text, sizeof text, "%.1f GB", megabytes / 1024);
  } else {
    // Rounded up, so a single byte reads as 1 MB and not 0.
    std::snprintf(text, sizeof text, "%.0f MB", std::ceil(megabytes));
  }
  return text;
}
