// The main menu: its texts, the command of each item and the quit path.
#include "console/prompts.h"
#include "console/screen.h"
#include "model/commands.h"
#include "model/element_editor.h"
#include "model/store.h"
#include "modelfiles/model_files.h"
#include "nec/create_nec_file.h"
#include "platform/console.h"
#include "segmentation/count.h"
#include "segmentation/length_dialog.h"
#include "shell/program.h"
#include "viewer/views.h"

namespace {

constexpr int FullItemCount = 15;
constexpr int EmptyItemCount = 4;

void CheckNumberOfSegments() {
  CountSegments(White);
  ConWrite("Press any key...");
  ConNewLine();
  WaitForKey();
}

// Runs item `item` of the full menu; false when the program is to end.
bool RunItem(int item) {
  switch (item) {
    case 1: LoadModel(); break;
    case 2: SetNominalSegmentLength(true); break;
    case 3:
      if (!Model.SegmentLengthGiven) SetNominalSegmentLength(true);
      ConClearScreen();
      EditElement(Model.ElementCount);
      break;
    case 4: EditElement(Model.CurrentElement); break;
    case 5: DeleteCommand(); break;
    case 6: EditMajorNode(); break;
    case 7: TranslateElements(); break;
    case 8: RotateElements(); break;
    case 9: MirrorElements(); break;
    case 10: CheckNumberOfSegments(); break;
    case 11: ViewElement(); break;
    case 12: ViewModel(); break;
    case 13: SaveModel(13); break;
    case 14: CreateNecFile(); break;
    case 15: {
      bool keepRunning = false;
      if (!Model.ModelSaved && Model.ElementCount > 0) {
        // A save the user asked for that did not happen keeps the program
        // running, the bar on Quit: the model would be lost otherwise.
        SaveOutcome outcome = AskSaveModel(14);
        keepRunning = outcome == SaveOutcome::Abandoned || outcome == SaveOutcome::Failed;
      }
      Shell.MenuChoice = FullItemCount;
      return keepRunning;
    }
  }
  return true;
}

}  // namespace

void RunMenuLoop() {
  std::string texts[FullItemCount] = {
      "Load a model.",
      "Specify nominal segment length.",
      "Add a major element.",
      "",
      "Delete a major element.",
      "Edit a major node.",
      "Translate major elements.",
      "Rotate major elements.",
      "Mirror major elements.",
      "Check number of segments.",
      "View a major element.",
      "View model.",
      "Save model.",
      "Create input file for NEC.",
      "Quit.",
  };
  for (;;) {
    bool empty = Model.ElementCount <= 0;
    int count = empty ? EmptyItemCount : FullItemCount;
    // The chooser pads the texts; only item 4 changes between passes.
    texts[3] = empty ? "Quit." : "Edit a major element.";
    ChooseOption(count, texts, Shell.MenuChoice, "KORVANEX MODELLING FOR NEC");
    // Item 4 of the empty menu is Quit: it ends the loop without a question.
    if (empty && Shell.MenuChoice == EmptyItemCount) return;
    if (!RunItem(Shell.MenuChoice)) return;
  }
}
