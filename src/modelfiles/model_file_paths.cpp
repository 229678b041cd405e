/*
 * Carries a whole model between its files and the global store. Reading gathers elements, chords
 * and electrical items in a private ReadModel, and Model and Shell change only after the last step
 * that can fail. Each stage needs the one before: own segment counts, then segmentation, then the
 * electrical items that refer to segments. Writing encodes straight from Model and hands the files
 * over as one set.
 */
#include "modelfiles/model_file_paths.h"

#include <algorithm>
#include <memory>

#include "console/file_chooser.h"
#include "model/store.h"
#include "modelfiles/electrical_file.h"
#include "modelfiles/element_record.h"
#include "modelfiles/loaded_segmentation.h"
#include "modelfiles/model_file_format.h"
#include "platform/files.h"

namespace {

// The records of one read, about 100 KB: the store takes them only when
// every file has been read and the whole model segmented.
struct ReadModel {
  int Count = 0;
  MajorElement Records[MaxElements];
  ChordTable ChordsA[MaxElements];
  ChordTable ChordsB[MaxElements];
  ElectricalModel Electrical;
};

std::string InDirectory(const ModelPath& path, const std::string& name) {
  return path.Directory + "/" + name;
}

}  // namespace

ModelPath SplitModelPath(const std::string& text) {
  std::string name = text;
  // The three characters cut are the dot and "he": "models/ANT.he" becomes directory "models" and
  // base "ANT".
  if (HasExtension(name, "he")) name.resize(name.size() - 3);
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return {".", name};
  // A slash at position 0 is the root itself, so "/ANT" gives "/" rather than an empty directory.
  return {slash == 0 ? "/" : name.substr(0, slash), name.substr(slash + 1)};
}

std::string ModelPathText(const ModelPath& path) {
  // Leaving out "." gives a bare name back as it was typed.
  return path.Directory == "." ? path.Base : InDirectory(path, path.Base);
}

bool ReadModelFiles(const ModelPath& path, std::string& problem) {
  // A save that was ended half-way is completed or undone first, and no
  // other program's save of the model runs while it is read.
  FinishInterruptedWrites(path.Directory);
  const std::string elementName = FindCompanionFile(path.Directory, path.Base, "he");
  // A path ending in a slash, such as "models/", has an empty base and is refused here.
  if (path.Base.empty() || elementName.empty()) {
    problem = "there is no model file " + ModelPathText(path) + ".he";
    return false;
  }
  // Declared at function level so that it spans the reading of all the model's files, not just the
  // first.
  FileSetLock lock;
  std::string busy;
  if (!lock.Acquire(InDirectory(path, elementName), SetLockWaitMilliseconds, busy)) {
    problem = ModelPathText(path) + " cannot be read: " + busy;
    return false;
  }
  const std::string segmentName = FindCompanionFile(path.Directory, path.Base, "seg");
  if (segmentName.empty()) {
    problem = ModelPathText(path) + " has no .seg file: load it once in the program to bring it to the current form";
    return false;
  }
  const auto allocated = std::make_unique<ReadModel>();
  ReadModel& read = *allocated;
  std::string bytes;
  const std::string elementPath = InDirectory(path, elementName);
  const std::string segmentPath = InDirectory(path, segmentName);
  ModelFileProblem fault;
  if (!ReadWholeFile(elementPath, bytes)) {
    problem = elementPath + " cannot be read";
    return false;
  }
  // Radii are checked because a model with a .seg file keeps the radii it has stored.
  if (!ParseElementFile(bytes, true, read.Records, read.Count, fault)) {
    problem = ProblemText(fault, elementPath);
    return false;
  }
  float length = 0;
  if (!ReadWholeFile(segmentPath, bytes)) {
    problem = segmentPath + " cannot be read";
    return false;
  }
  if (!ParseSegmentLengthFile(bytes, length, fault)) {
    problem = ProblemText(fault, segmentPath);
    return false;
  }
  const std::string electricalName = FindCompanionFile(path.Directory, path.Base, "elec");
  std::string electricalText;
  // A failed read is only noted here and reported after segmentation, where the file is parsed in
  // full.
  const bool electricalRead =
      !electricalName.empty() && ReadWholeFile(InDirectory(path, electricalName), electricalText);
  // Must come before segmentation, which cuts the wires by these counts.
  if (electricalRead) TakeFixedSegmentCounts(electricalText, read.Records, read.Count);
  const LoadedSegmentation segmentation =
      SegmentLoadedElements(read.Records, read.ChordsA, read.ChordsB, read.Count, length);
  // An element that needs a longer length also stops the read, whereas LoadModel carries on and
  // reports it in its outcome. A refusal without a reason shares the second message.
  if (segmentation.Refused || segmentation.NeedsLonger) {
    problem = segmentation.Refused && !segmentation.Reason.empty()
                  ? "major element " + std::to_string(segmentation.Element) + " in " + elementPath +
                        " cannot be segmented: " + segmentation.Reason
                  : "an element of " + elementPath + " does not fit the segmentation limits at its nominal segment length";
    return false;
  }
  if (!electricalName.empty()) {
    const std::string electricalPath = InDirectory(path, electricalName);
    ElectricalFileProblem electricalFault;
    if (!electricalRead) {
      problem = electricalPath + " cannot be read";
      return false;
    }
    if (!ParseElectricalFile(electricalText, read.Records, read.Count, read.Electrical, electricalFault)) {
      problem = ElectricalProblemText(electricalFault, electricalPath);
      problem.pop_back();  // the caller ends the sentence
      return false;
    }
  } else {
    read.Electrical = ElectricalModel{};
  }
  // Nothing from here on returns false. The electrical items go in after the elements they refer
  // to, and FollowSegmentation then runs on the complete model.
  ReplaceModelElements(read.Records, read.ChordsA, read.ChordsB, read.Count, length);
  Model.Electrical = read.Electrical;
  FollowSegmentation();
  Model.ModelSaved = true;
  Shell.ModelDirectory = path.Directory;
  Shell.ModelName = path.Base;
  return true;
}

bool WriteModelFiles(const ModelPath& path, std::string& problem) {
  std::string error;
  if (path.Base.empty()) {
    problem = "the model needs a name";
    return false;
  }
  FinishInterruptedWrites(path.Directory);
  std::vector<FileToWrite> files = {
      {InDirectory(path, path.Base + ".he"), EncodeElementFile(Model.Elements, Model.ElementCount)},
      {InDirectory(path, path.Base + ".seg"), EncodeSegmentLength(Model.NominalSegmentLength)}};
  const std::string electrical = InDirectory(path, path.Base + ".elec");
  // An .elec file already there is rewritten even when the model needs none; otherwise its old
  // loads and lines would be read back with the new elements.
  if (NeedsElectricalFile(Model) || PathExists(electrical)) {
    files.push_back({electrical, EncodeElectricalFile(Model.Electrical, Model.Elements, Model.ElementCount)});
  }
  if (!WriteFilesReplacing(files, error)) {
    problem = "the model could not be written as " + ModelPathText(path) + ": " + error;
    return false;
  }
  return true;
}
