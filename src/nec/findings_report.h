// The findings of the modelling-rule checks on the text screen: the list
// under "Check number of segments." and the question before a deck with
// errors or warnings is written.
#pragma once

#include "checks/findings.h"

// Writes every finding from the cursor down, one line each (two for a long
// one) in the colour of its severity, or the line that the model passed
// every check; then the plate grid remark. When the screen is full it asks
// for a key and goes on at the top of a cleared screen; Esc there stops
// the list. Leaves the cursor at the start of the row after the last line.
void ShowFindings(const Findings& findings);

// Nothing when no error or warning was found (true). Otherwise the findings
// on a cleared screen and "Write the NEC file anyway": N is the default
// when there is an error, Y when there are warnings only.
bool AgreeToWriteDeck(const Findings& findings);
