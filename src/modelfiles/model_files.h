// Save, load and merge of models.
#pragma once

// The Save command; `nextChoice` becomes MenuChoice after a save.
void SaveModel(int nextChoice);
// "Model not saved. Save" and a save on Y.
void AskSaveModel(int nextChoice);
void LoadModel();
