/*
 * Takes a deck from its file to the results screen: the text is read, prepared, run behind the
 * progress screen, and then either shown or explained by ReportComputeFault. A run that stopped
 * with some results still reaches the results screen, with the error as a note, but counts as
 * Failed unless the optimiser changed the model. The prepared text, not the file's own, is
 * computed and passed on.
 */
#include <string>

#include "compute/deck_card_order.h"
#include "console/file_chooser.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "terminal/console.h"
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

// A deck's ZO is the reference of its results while they are shown; a
// reference the user sets there with R stays afterwards.
class DeckReference {
 public:
  explicit DeckReference(const DeckForNec& deck)
      : given_(deck.ReferenceGiven),
        configured_(Shell.ReferenceOhms),
        ofDeck_(static_cast<float>(deck.ReferenceOhms)) {
    // configured_ has already saved the old reference, as the initialisers run before this line.
    if (given_) Shell.ReferenceOhms = ofDeck_;
  }
  ~DeckReference() {
    // An unchanged value means that R was not used: with 50 configured and a deck of 75, 75 goes
    // back to 50, but a 300 set by the user stays.
    if (given_ && Shell.ReferenceOhms == ofDeck_) Shell.ReferenceOhms = configured_;
  }
  // A copy would restore the reference a second time when it ended.
  DeckReference(const DeckReference&) = delete;
  DeckReference& operator=(const DeckReference&) = delete;

 private:
  bool given_;
  float configured_;
  float ofDeck_;
};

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
    case RunFault::Refused: summary = "The deck was not given to NEC."; break;
    default: summary = "NEC could not compute " + deckName + "."; break;
  }
  // For a missing engine the message is already the summary, so the body stays empty.
  if (done.Fault != RunFault::EngineMissing) {
    const bool necsWords = done.Fault == RunFault::NecError && done.Results.ErrorFromNec;
    TextRow(3, Yellow, necsWords ? "NEC reported:" : "The reason:");
    int row = 4;
    for (const std::string& line : WrappedRows(done.Message, 78)) {
      // Text ends at row 21, so the closing line below it comes no lower than row 23, clear of the
      // summary.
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
  std::string text;
  if (!ReadWholeFile(deckPath, text)) {
    DeckComputation unread;
    // An unread file borrows this fault to use the same screen; the message in the body names the
    // path.
    unread.Fault = RunFault::CannotStart;
    unread.Message = "Cannot read " + deckPath + ".";
    ReportComputeFault(name, unread);
    return ComputeOutcome::Failed;
  }
  const DeckForNec deck = PrepareDeckForNec(text);
  DeckComputation done;
  if (!RunWithProgress(deck.Text, name, done)) return ComputeOutcome::Cancelled;
  const bool partial = done.Fault == RunFault::NecError && done.Results.Partial;
  if (done.Fault != RunFault::None && !partial) {
    ReportComputeFault(name, done);
    return ComputeOutcome::Failed;
  }
  ResultsNotes notes;
  notes.Warnings = deck.Warnings;
  if (partial) notes.Stopped = done.Message;
  bool optimised = false;
  {
    // The block ends the deck's reference as soon as the results screen closes.
    DeckReference reference(deck);
    optimised = ShowResultsScreen(done.Results, name, pictures, deck.Text, notes, deckPath);
  }
  // A changed model is told first, even when the run was partial.
  if (optimised) return ComputeOutcome::Optimised;
  return partial ? ComputeOutcome::Failed : ComputeOutcome::Shown;
}

ComputeOutcome ComputeChosenDeck(const ResultsPictures& pictures) {
  std::string fileName;
  if (!ChooseFile(Shell.NecDirectory, "nec", fileName)) return ComputeOutcome::Cancelled;
  return ComputeDeckFile(Shell.NecDirectory + "/" + fileName, pictures);
}
