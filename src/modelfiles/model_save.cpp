#include "console/file_prompts.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "modelfiles/electrical_file.h"
#include "modelfiles/element_record.h"
#include "modelfiles/model_files.h"
#include "terminal/console.h"
#include "platform/files.h"

namespace {

// The path of a model file: the file of that name on disc, spelled as it is
// there (a load pairs the files regardless of case), or a new one.
std::string ModelFilePath(const std::string& directory, const std::string& name,
                          const std::string& extension) {
  std::string found = FindCompanionFile(directory, name, extension, "he");
  return directory + "/" + (found.empty() ? name + "." + extension : found);
}

}  // namespace

// Both files are written completely beside their targets before either
// replaces its target, so a failure or a crash leaves the old model whole
// or the new one.
bool WriteModelFiles(const std::string& directory, const std::string& name, std::string& error,
                     std::vector<std::string>* written) {
  FinishInterruptedWrites(directory);
  std::vector<FileToWrite> files = {
      {ModelFilePath(directory, name, "he"), EncodeElementFile(Model.Elements, Model.ElementCount)},
      {ModelFilePath(directory, name, "seg"), EncodeSegmentLength(Model.NominalSegmentLength)}};
  // A model of perfect wires in free space needs no .elec; one left from
  // an earlier save is written too, so that it cannot bring back old loads.
  if (NeedsElectricalFile(Model) || !FindCompanionFile(directory, name, "elec", "he").empty()) {
    files.push_back({ModelFilePath(directory, name, "elec"),
                     EncodeElectricalFile(Model.Electrical, Model.Elements, Model.ElementCount)});
  }
  if (!WriteFilesReplacing(files, error)) return false;
  if (written)
    for (const FileToWrite& file : files) written->push_back(file.Path);
  return true;
}

// "Saved as DIR/NAME.he and .seg", with every companion actually written.
std::string SavedMessage(const std::vector<std::string>& paths) {
  std::string message = "Saved as " + paths.front();
  for (size_t i = 1; i < paths.size(); ++i) {
    const std::string& path = paths[i];
    message += (i + 1 == paths.size() ? " and " : ", ") + path.substr(path.rfind('.'));
  }
  return message;
}

SaveOutcome SaveModel() {
  ConNewLine();
  ConTextColour(LightGreen);
  ConWrite("Directory for model files: ");
  TerminatingKey key = AskDirectory(Shell.ModelDirectory);
  ConNewLine();
  if (key.IsEsc()) return SaveOutcome::Abandoned;
  ConWrite("Save model under (filename without extension): ");
  if (AskFileName(Shell.ModelDirectory, Shell.ModelName, ".he", NameCase::Any).IsEsc()) {
    return SaveOutcome::Abandoned;
  }
  std::string error;
  std::vector<std::string> written;
  if (!WriteModelFiles(Shell.ModelDirectory, Shell.ModelName, error, &written)) {
    ReportFileFault("The model could not be saved as " + Shell.ModelDirectory + "/" +
                    Shell.ModelName + ": " + error + ".");
    return SaveOutcome::Failed;
  }
  Model.ModelSaved = true;
  NoteForNextMenu(SavedMessage(written));
  return SaveOutcome::Saved;
}

SaveOutcome AskSaveModel() {
  ConWrite("Model not saved. Save");
  if (AskKey("YN") != 'Y') return SaveOutcome::Declined;
  return SaveModel();
}
