// The segment total as the deck dialog and "Check number of segments." show it.
#pragma once

// Writes "The total number of segments is " in `colour` and the total in
// light cyan, then a new line; the text colour is `colour` again after it.
void CountSegments(int colour);
