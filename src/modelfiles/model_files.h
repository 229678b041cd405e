// Save, load and merge of models.
#pragma once

#include <string>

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
bool WriteModelFiles(const std::string& directory, const std::string& name, std::string& error);
// The Save command; `nextChoice` becomes MenuChoice after a save.
SaveOutcome SaveModel(int nextChoice);
// "Model not saved. Save" and a save on Y.
SaveOutcome AskSaveModel(int nextChoice);
void LoadModel();
