/*
 * Words the counts of moved and removed loads and lines as up to two sentences and passes them to
 * ReportFileFault, which is not called when the text stays empty.
 */
#include "console/file_prompts.h"
#include "model/store.h"
#include "modelfiles/model_files.h"

namespace {

std::string Items(int count) {
  return count == 1 ? "1 load or line" : std::to_string(count) + " loads and lines";
}

}  // namespace

std::string ElectricalChangesText(const ElectricalChanges& changes) {
  std::string text;
  if (changes.Moved > 0) {
    text = Items(changes.Moved) + (changes.Moved == 1 ? " moved to the segment that now holds its point."
                                                      : " moved to the segments that now hold their points.");
  }
  if (changes.Removed > 0) {
    // The space is added only after a first sentence, so Removed 1 alone starts directly with "1
    // load or line was".
    if (!text.empty()) text += " ";
    text += Items(changes.Removed) + (changes.Removed == 1 ? " was" : " were") +
            " removed: the element is gone or no longer a wire.";
  }
  return text;
}

void ReportElectricalChanges(const ElectricalChanges& changes) {
  const std::string text = ElectricalChangesText(changes);
  if (!text.empty()) ReportFileFault(text);
}
