/*
 * Runs the menu's commands, each returning the item to propose next, or NoSuggestion. The outcome
 * of a dialog picks that item, which leads the user on from loading to viewing, from writing a
 * deck to saving, or back to the segment length when the segmentation has to change. The commands
 * share the global Model, and both ways of computing a deck hand the same ResultsKeys to the
 * results screen.
 */
#include "commands/menu_commands.h"

#include <memory>

#include "checks/checks.h"
#include "commands/element_editor.h"
#include "commands/length_dialog.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "modelfiles/deck_import.h"
#include "modelfiles/model_files.h"
#include "nec/create_nec_file.h"
#include "nec/findings_report.h"
#include "nec/segment_total_report.h"
#include "optimiser/optimiser_screens.h"
#include "terminal/console.h"
#include "plots/results_pictures.h"
#include "results/compute_screens.h"
#include "segmentation/geometry_plan.h"
#include "viewer/view_state.h"
#include "viewer/views.h"

namespace {

// After an import the length dialog proposes the deck's median segment
// length; then the deck's NEC segments are set against the model's.
void SettleImportedLength(bool allFit, const DeckImportSummary& summary) {
  // Must come before the totals are shown, since the dialog can segment the model again and delete
  // elements that cannot fit.
  SetNominalSegmentLength(allFit);
  ConTextColour(LightGreen);
  ConWrite("The deck has " + std::to_string(summary.DeckSegments) +
           " segments; the model now has " + std::to_string(SegmentTotal(Model)) + ".");
  ConNewLine();
  ConWrite(GroundText(summary.Ground) + ".");
  ConNewLine();
  ConWrite("Press any key to proceed...");
  WaitForKey();
}

}  // namespace

MenuItem LoadModelCommand() {
  DeckImportSummary summary;
  switch (const LoadOutcome outcome = LoadModel(&summary)) {
    case LoadOutcome::NotLoaded: return MenuItem::NoSuggestion;
    case LoadOutcome::SavedButNotLoaded: return MenuItem::ViewElement;
    case LoadOutcome::LoadedNeedsLonger: SetNominalSegmentLength(false); break;
    case LoadOutcome::Loaded: break;
    case LoadOutcome::Imported:
    case LoadOutcome::ImportedNeedsLonger:
      SettleImportedLength(outcome == LoadOutcome::Imported, summary);
      break;
  }
  return MenuItem::ViewModel;
}

MenuItem SegmentLengthCommand() { return SetNominalSegmentLength(true); }

MenuItem AddElementCommand() {
  MenuItem next = MenuItem::NoSuggestion;
  // A new element is segmented by the nominal length, so the length is settled first; the dialog
  // sets SegmentLengthGiven, and later additions skip it.
  if (!Model.SegmentLengthGiven) next = SetNominalSegmentLength(true);
  ConClearScreen();
  // ElementCount is the number that makes EditElement add, and it is read after the dialog, which
  // may have deleted elements.
  return Then(next, EditElement(Model.ElementCount));
}

MenuItem EditElementCommand() { return EditElement(Model.CurrentElement); }

MenuItem CheckSegmentsCommand() {
  CountSegments(White);
  ShowFindings(CheckModel(PlanGeometry(Model), {}));
  ConWrite("Press any key...");
  ConNewLine();
  WaitForKey();
  return MenuItem::NoSuggestion;
}

MenuItem ViewElementCommand() {
  ViewElement(*std::make_unique<ViewerState>());  // the state of this one view
  return MenuItem::EditElement;
}

MenuItem ViewModelCommand() {
  ViewModel(*std::make_unique<ViewerState>());  // the state of this one view
  return MenuItem::AddElement;
}

namespace {

// True only when the optimiser's result was kept; message is filled in only when the deck is not
// of this model and is otherwise left as it came.
bool OptimiseModel(const std::string& deckText, const std::string& deckName, double mhz, std::string& message) {
  const OptimiserOutcome outcome = OptimiseFromResults(deckText, deckName, mhz);
  if (outcome == OptimiserOutcome::NotOfModel) message = NotOfModelMessage;
  return outcome == OptimiserOutcome::Kept;
}

// The results screen's pictures and its optimiser.
ResultsPictures ResultsKeys() {
  ResultsPictures keys = PicturesOfResults();
  keys.Optimise = OptimiseModel;
  return keys;
}

}  // namespace

MenuItem SaveModelCommand() {
  SaveModel();
  return MenuItem::NoSuggestion;
}

MenuItem CreateNecFileCommand() {
  WrittenDeck written;
  switch (CreateNecFile(written)) {
    case DeckOutcome::ChangeSegmentation: return MenuItem::SegmentLength;
    case DeckOutcome::Written:
      // A deck without control statements is not offered for computing. Saving is proposed either
      // way, whatever the answer or the computation gave.
      if (written.HasControlStatements) {
        // Starts the question on a line of its own without adding a blank one when the cursor is
        // already in column 1.
        if (ConWhereX() != 1) ConNewLine();
        ConWrite("Compute it with NEC now");
        if (AskKey("YN") == 'Y') ComputeDeckFile(written.Path, ResultsKeys());
      }
      return MenuItem::SaveModel;
    case DeckOutcome::NotWritten: break;
  }
  return MenuItem::NoSuggestion;
}

MenuItem ComputeWithNecCommand() {
  if (ComputeChosenDeck(ResultsKeys()) == ComputeOutcome::Optimised) return MenuItem::SaveModel;
  return MenuItem::NoSuggestion;
}

MenuItem QuitCommand() {
  // A saved or empty model ends the program without a question.
  if (Model.ModelSaved || Model.ElementCount <= 0) return MenuItem::EndProgram;
  const SaveOutcome outcome = AskSaveModel();
  // When saving was abandoned or failed, the program does not end and Quit is proposed again, so
  // the unsaved model is still there. Any other outcome ends it.
  const bool lost = outcome == SaveOutcome::Abandoned || outcome == SaveOutcome::Failed;
  return lost ? MenuItem::Quit : MenuItem::EndProgram;
}
