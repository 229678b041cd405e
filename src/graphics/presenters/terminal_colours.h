// How many colours the terminal shows, and the codes that select one of the
// graphics palette's 16 colours for the text written there.
#pragma once

#include <string>

enum class ColourDepth { None, Eight, Sixteen, Indexed256, Direct };

// From the terminal description's colour count and COLORTERM ("truecolor"
// or "24bit" announce 24-bit colour whatever the description says).
ColourDepth DepthForTerminal(int describedColours, const char* colourTerm);
// Switches the foreground to palette colour `colour` on a black background.
std::string ColourCode(int colour, ColourDepth depth);
// The attributes at the start of a picture's bytes: plain, black background.
std::string PlainCode(ColourDepth depth);
