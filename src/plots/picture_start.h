// Opening the graphics screen for a picture of results, and the outcome
// when it cannot open.
#pragma once

#include "results/compute_screens.h"

// Opens graphics with square pixels (circles stay round); false with
// `failed` telling why when nothing can show graphics.
bool OpenPicture(PictureOutcome& failed);
