// How much output a deck makes nec2c write, estimated from its cards
// before it starts: the structure once, then for each computation card at
// each frequency of the FR card before it, the currents of every segment and
// a line per pattern or near-field point. Generous per line, so that a run
// writing far more than this is a run gone wrong.
#pragma once

#include <string>

long long EstimateOutputBytes(const std::string& deckText, long long segments);
// A run whose output grows past this is stopped.
long long OutputLimitBytes(long long estimate);
// "1.2 GB", "35 MB" for a number of bytes.
std::string ByteSizeText(long long bytes);
