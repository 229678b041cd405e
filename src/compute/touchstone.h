// A sweep as a Touchstone one-port file (.s1p): the reflection coefficient
// S11 of its first source against the reference impedance at each step, in
// the text format RF tools and circuit simulators read.
#pragma once

#include <string>

#include "compute/nec_results.h"

// The file's text: comment lines naming the deck and the source, the
// option line "# MHZ S RI R 50", then one line per step of frequency and
// the real and imaginary parts of S11. A step without figures stays out,
// named in a comment.
std::string TouchstoneText(const NecResults& sweep, long double referenceOhms,
                           const std::string& deckName);
// The file beside a deck: "dipole.nec" -> "dipole.s1p" (any case of .nec).
std::string TouchstonePathFor(const std::string& deckPath);
