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
SaveOutcome SaveModel(int nextChoice);
// "Model not saved. Save" and a save on Y.
SaveOutcome AskSaveModel(int nextChoice);
void LoadModel();
