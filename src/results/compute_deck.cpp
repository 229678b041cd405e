#include <string>

#include "console/file_chooser.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "platform/console.h"
#include "platform/files.h"
#include "results/compute_screens.h"
#include "results/screen_rows.h"
#include "results/sweep_screens.h"

namespace {

// The file name without its directory.
std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Rows of up to 78 characters, broken at blanks.
std::vector<std::string> Wrapped(const std::string& text, size_t width) {
  std::vector<std::string> rows;
  std::string rest = text;
  while (rest.size() > width) {
    size_t cut = rest.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = width;
    rows.push_back(rest.substr(0, cut));
    rest = rest.substr(cut == width ? cut : cut + 1);
  }
  rows.push_back(rest);
  return rows;
}

}  // namespace

// A fault in plain words: nec2c's own error in the body, the summary on
// row 24, a key to go back.
void ReportComputeFault(const std::string& deckName, const DeckComputation& done) {
  ConClearScreen();
  HeadingRow(1, "Computing with NEC: " + deckName);
  std::string summary;
  switch (done.Fault) {
    case RunFault::EngineMissing: summary = done.Message; break;
    case RunFault::TooLarge: summary = "The deck is too large for this machine's memory."; break;
    case RunFault::CannotStart: summary = "NEC could not be started."; break;
    default: summary = "NEC could not compute " + deckName + "."; break;
  }
  if (done.Fault != RunFault::EngineMissing) {
    const bool necsWords = done.Fault == RunFault::NecError && done.Results.ErrorFromNec;
    TextRow(3, Yellow, necsWords ? "NEC reported:" : "The reason:");
    int row = 4;
    for (const std::string& line : Wrapped(done.Message, 78)) {
      if (row > 21) break;
      TextRow(row++, LightCyan, "  " + line);
    }
    if (done.Fault == RunFault::NecError) {
      TextRow(row + 1, LightCyan, "The deck and the model are as they were.");
    }
  }
  MessageRow(summary);
  KeyHelpRow("Press any key to proceed...");
  WaitForKey();
}

ComputeOutcome ComputeDeckFile(const std::string& deckPath, const ResultsPictures& pictures) {
  const std::string name = BaseName(deckPath);
  std::string deck;
  if (!ReadWholeFile(deckPath, deck)) {
    DeckComputation unread;
    unread.Fault = RunFault::CannotStart;
    unread.Message = "Cannot read " + deckPath + ".";
    ReportComputeFault(name, unread);
    return ComputeOutcome::Failed;
  }
  DeckComputation done;
  if (!RunWithProgress(deck, name, done)) return ComputeOutcome::Cancelled;
  if (done.Fault != RunFault::None) {
    ReportComputeFault(name, done);
    return ComputeOutcome::Failed;
  }
  ShowResultsScreen(done.Results, name, pictures, deck, deckPath);
  return ComputeOutcome::Shown;
}

ComputeOutcome ComputeChosenDeck(const ResultsPictures& pictures) {
  std::string fileName;
  if (!ChooseFile(Shell.NecDirectory, "nec", fileName)) return ComputeOutcome::Cancelled;
  return ComputeDeckFile(Shell.NecDirectory + "/" + fileName, pictures);
}
