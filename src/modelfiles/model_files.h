// Save, load and merge of models.
#pragma once

#include <string>
#include <vector>

// How a save question ended.
enum class SaveOutcome {
  Saved,      // both files are written
  Declined,   // N to "Model not saved. Save"
  Abandoned,  // Esc in the directory or the name field
  Failed,     // the system refused; the "# ..." message was shown
};

// Writes the model in memory as NAME.he and NAME.seg in `directory` (the
// files of that name whatever their case), both or neither; `error` says
// why not.
// `written` (if given) receives the paths of the files written, the .he first.
bool WriteModelFiles(const std::string& directory, const std::string& name, std::string& error,
                     std::vector<std::string>* written = nullptr);
// The Save command.
SaveOutcome SaveModel();
// "Model not saved. Save" and a save on Y.
SaveOutcome AskSaveModel();

// How a load ended.
enum class LoadOutcome {
  NotLoaded,           // cancelled or refused; the model is as it was
  SavedButNotLoaded,   // the model was saved on the way, then the load stopped
  Loaded,              // the model store holds the loaded (or merged) model
  LoadedNeedsLonger,   // loaded, but some element needs a longer segment length
  Imported,            // a deck's wires are in the model, cut at the proposed length
  ImportedNeedsLonger, // imported, but some wire needs a longer segment length
};
struct DeckImportSummary;
// The Load command: choose, read, check, replace or merge, segment. A NEC
// deck chosen in the browser is imported; `summary` then tells about it.
LoadOutcome LoadModel(DeckImportSummary* summary = nullptr);

struct ElectricalChanges;
// Tells the user about loads and lines that a re-segmentation moved to
// another segment number or removed ("# ..." and a key); nothing when none.
void ReportElectricalChanges(const ElectricalChanges& changes);
// The words of that message ("" when nothing changed).
std::string ElectricalChangesText(const ElectricalChanges& changes);
