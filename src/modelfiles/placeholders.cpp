#include "modelfiles/model_files.h"
// placeholders until save and load land
void SaveModel(int) {}
void AskSaveModel(int) {}
void LoadModel() {}
