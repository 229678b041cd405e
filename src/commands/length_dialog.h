// The nominal segment length dialog; allFit false opens its lengthen form.
#pragma once

#include "commands/menu_item.h"
#include "segmentation/segment.h"  // LongestSegmentLength

// Suggests "View model." after the elements were segmented again, else
// "Add a major element.".
MenuItem SetNominalSegmentLength(bool allFit);
// False when element i does not fit the segmentation limits even at the
// longest nominal segment length the dialog takes.
bool FitsAtLongestLength(int i);
