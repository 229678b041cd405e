/*
 * Wraps two model edits so that the user hears what they did to loads and lines: a deletion is
 * reported by comparing their counts before and after it, a re-segmentation by the changes
 * FollowSegmentation returns.
 */
#include "commands/electrical_notices.h"

#include <string>

#include "console/file_prompts.h"
#include "model/store.h"
#include "modelfiles/model_files.h"

void DeleteElementAndTell(int n) {
  const int before = Model.Electrical.LoadCount + Model.Electrical.LineCount;
  DeleteElement(n);
  const int removed = before - Model.Electrical.LoadCount - Model.Electrical.LineCount;
  if (removed == 0) return;
  ReportFileFault((removed == 1 ? std::string("1 load or line") : std::to_string(removed) + " loads and lines") +
                  " of element " + std::to_string(n) + (removed == 1 ? " was" : " were") +
                  " deleted with it.");
}

void FollowSegmentationAndTell() { ReportElectricalChanges(FollowSegmentation()); }
