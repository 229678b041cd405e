/*
 * Counts the model's segments and shows the total in a sentence, with the number in its own
 * colour.
 */
#include "nec/segment_total_report.h"

#include "console/prompts.h"
#include "console/screen.h"
#include "segmentation/count.h"

void CountSegments(int colour) {
  ConTextColour(colour);
  const int32_t total = SegmentTotal(Model);
  ConWrite("The total number of segments is ");
  ConTextColour(LightCyan);
  ConWrite(IntToText(total));
  ConNewLine();
  ConTextColour(colour);
}
