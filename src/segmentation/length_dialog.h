// The nominal segment length dialog; allFit false opens its lengthen form.
#pragma once

// The longest nominal segment length the dialog takes, in metres.
constexpr float LongestSegmentLength = 90;

void SetNominalSegmentLength(bool allFit);
// False when element i does not fit the segmentation limits even at the
// longest nominal segment length the dialog takes.
bool FitsAtLongestLength(int i);
