// The model files named on the command line: read into the model store and
// written from it without any screen.
#pragma once

#include <string>

// A model given as its element file ("ANT.he", any case) or as the path
// without extension ("models/ANT").
struct ModelPath {
  std::string Directory;  // "." for a bare name
  std::string Base;
};
ModelPath SplitModelPath(const std::string& text);
std::string ModelPathText(const ModelPath& path);  // directory/base

// Replaces the model store's contents with the model's files, segmented at
// their nominal segment length. False, with the reason, when the files are
// missing, unreadable or hold what a model cannot; the store is then as it
// was.
bool ReadModelFiles(const ModelPath& path, std::string& problem);
// Writes the model store as path.he and path.seg, both or neither.
bool WriteModelFiles(const ModelPath& path, std::string& problem);
