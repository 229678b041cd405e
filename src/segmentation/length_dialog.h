// The nominal segment length dialog; allFit false opens its lengthen form.
#pragma once

void SetNominalSegmentLength(bool allFit);
// False when element i does not fit the segmentation limits even at the
// longest nominal segment length the dialog takes.
bool FitsAtLongestLength(int i);
