// Save, load and merge of models.
#pragma once

// How a save question ended.
enum class SaveOutcome {
  Saved,      // both files are written
  Declined,   // N to "Model not saved. Save"
  Abandoned,  // Esc in the directory or the name field
  Failed,     // the system refused; the "# ..." message was shown
};

// The Save command; `nextChoice` becomes MenuChoice after a save.
void SaveModel(int nextChoice);
SaveOutcome SaveModelOutcome(int nextChoice);
// "Model not saved. Save" and a save on Y.
SaveOutcome AskSaveModelOutcome(int nextChoice);
void LoadModel();
