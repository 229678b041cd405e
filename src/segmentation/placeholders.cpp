/*
 * Both functions have empty bodies, so calling either one changes nothing.
 */
#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "segmentation/length_dialog.h"
#include "segmentation/segment.h"
// placeholders until segmentation lands
void SetNominalSegmentLength(bool) {}
void CountSegments(int) {}
