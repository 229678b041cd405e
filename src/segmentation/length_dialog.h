// The nominal segment length dialog; allFit false opens its lengthen form.
#pragma once

void SetNominalSegmentLength(bool allFit);
