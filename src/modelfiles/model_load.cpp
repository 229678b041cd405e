#include <algorithm>
#include <numbers>

#include "console/file_chooser.h"
#include "console/file_prompts.h"
#include "console/prompts.h"
#include "model/store.h"
#include "modelfiles/deck_import.h"
#include "modelfiles/element_record.h"
#include "modelfiles/loaded_segmentation.h"
#include "modelfiles/model_file_format.h"
#include "modelfiles/model_files.h"
#include "necimport/deck_model.h"
#include "segmentation/segment.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

// Everything a load reads, gathered and checked before the model changes.
struct LoadPlan {
  std::string Directory;
  std::string FileName;  // as listed, for example ANT.HE
  std::string Base;      // the file name without its extension
  int Count = 0;
  MajorElement Records[MaxElements];
  ChordTable ChordsA[MaxElements];
  ChordTable ChordsB[MaxElements];
  bool Older = false;          // no segment-length file: the older form
  std::string OlderFile;       // its ".sl" file
  std::string OlderPlateFile;  // its ".pl" file, "" when missing
  float FileLength = 0;        // the length a replacing load takes
  bool Merging = false;
  bool SavedFirst = false;  // the model in memory was saved before the load went on
  bool Deck = false;        // a NEC deck is imported
  ImportedDeck Imported;
  // The records as read, with an older model's new radii: what goes back
  // to disc. Records itself is segmented.
  MajorElement AsRead[MaxElements];
};

LoadPlan Plan;

std::string PathOf(const std::string& name) { return Plan.Directory + "/" + name; }

bool ReadFile(const std::string& path, std::string& bytes) {
  if (ReadWholeFile(path, bytes)) return true;
  ReportFileFault(path + " cannot be read.");
  return false;
}

bool Refuse(const ModelFileProblem& problem, const std::string& path) {
  ReportFileFault(ProblemText(problem, path));
  return false;
}

bool ReadElementFile() {
  std::string bytes;
  if (!ReadFile(PathOf(Plan.FileName), bytes)) return false;
  std::string segment = FindCompanionFile(Plan.Directory, Plan.Base, "seg");
  Plan.Older = segment.empty();
  ModelFileProblem problem;
  if (!ParseElementFile(bytes, !Plan.Older, Plan.Records, Plan.Count, problem)) {
    return Refuse(problem, PathOf(Plan.FileName));
  }
  return true;
}

// The nominal segment length a replacing load takes: from the ".seg" file,
// or from the ".sl" file of an older model.
bool ReadFileLength() {
  ModelFileProblem problem;
  std::string bytes;
  if (!Plan.Older) {
    const std::string path = PathOf(FindCompanionFile(Plan.Directory, Plan.Base, "seg"));
    if (!ReadFile(path, bytes)) return false;
    return ParseSegmentLengthFile(bytes, Plan.FileLength, problem) || Refuse(problem, path);
  }
  Plan.OlderFile = FindCompanionFile(Plan.Directory, Plan.Base, "sl");
  Plan.OlderPlateFile = FindCompanionFile(Plan.Directory, Plan.Base, "pl");
  if (Plan.OlderFile.empty()) {
    ReportFileFault("There is neither " + Plan.Base + ".seg nor " + Plan.Base + ".sl in " +
                    (Plan.Directory.empty() ? "/" : Plan.Directory) + ".");
    return false;
  }
  const std::string path = PathOf(Plan.OlderFile);
  if (!ReadFile(path, bytes)) return false;
  return ParseOlderSegmentLength(bytes, Plan.FileLength, problem) || Refuse(problem, path);
}

// Replace or merge, and the save question before a replacement. False when
// the load should not go on.
bool DecideReplaceOrMerge() {
  Plan.Merging = false;
  if (Model.ElementCount > 0) {
    if (Model.ElementCount + Plan.Count <= MaxElements) {
      ConWrite("Merge with current model");
      Plan.Merging = AskKey("YN") == 'Y';
      ConNewLine();
    } else {
      ConWrite("Merge with current model not possible: too many major elements.");
      ConNewLine();
      ConWrite("Press any key to proceed...");
      WaitForKey();
    }
  }
  if (Plan.Merging) return true;
  if (!Plan.Deck && !ReadFileLength()) return false;
  if (Model.ModelSaved || Model.ElementCount == 0) return true;
  // A save the user asked for that did not happen keeps the model. One that
  // did may have written over the chosen files, so they are read again: the
  // model loaded is the one on disc.
  SaveOutcome outcome = AskSaveModel();
  Plan.SavedFirst = outcome == SaveOutcome::Saved;
  if (outcome == SaveOutcome::Declined) return true;
  // A deck is not touched by the save.
  return outcome == SaveOutcome::Saved && (Plan.Deck || (ReadElementFile() && ReadFileLength()));
}

bool SegmentPlan(float length, bool& needsLonger) {
  LoadedSegmentation segmentation =
      SegmentLoadedElements(Plan.Records, Plan.ChordsA, Plan.ChordsB, Plan.Count, length);
  if (segmentation.Refused) {
    const std::string element =
        "Major element " + std::to_string(segmentation.Element) + " in " + PathOf(Plan.FileName);
    ReportFileFault(segmentation.Reason.empty()
                        ? element + " does not fit even at a nominal segment length of 90 m."
                        : element + " cannot be segmented: " + segmentation.Reason + ".");
    return false;
  }
  needsLonger = segmentation.NeedsLonger;
  return true;
}

// Brings an older model to the current form on disc: its wires carry the
// new radii, the ".seg" file holds the length (replacing only) and the
// ".sl" and ".pl" files are gone. False, with the message shown, when the
// disc refused.
bool ConvertOlderModel(const MajorElement* loaded, float length) {
  const std::string elementPath = PathOf(Plan.FileName);
  std::vector<FileToWrite> files = {{elementPath, EncodeElementFile(loaded, Plan.Count)}};
  if (!Plan.Merging) files.push_back({PathOf(Plan.Base + ".seg"), EncodeSegmentLength(length)});
  std::string error;
  if (!WriteFilesReplacing(files, error)) {
    ReportFileFault("The older model " + elementPath + " could not be brought to the current form: " +
                    error + ".");
    return false;
  }
  if (!Plan.Merging) {
    RemoveFile(PathOf(Plan.OlderFile));
    if (!Plan.OlderPlateFile.empty()) RemoveFile(PathOf(Plan.OlderPlateFile));
  }
  return true;
}

// How a load that stopped before the model changed ended.
LoadOutcome Stopped() { return Plan.SavedFirst ? LoadOutcome::SavedButNotLoaded : LoadOutcome::NotLoaded; }

// The deck's wires join the model (or replace it) cut at the median
// segment length of the deck; on a merge the model's elements are cut at
// it again, so that the whole model has one length. The length dialog that
// follows lets the user change it.
LoadOutcome ImportDeck(DeckImportSummary* summary) {
  std::string problem;
  if (!ReadDeckFile(PathOf(Plan.FileName), Plan.Imported, problem)) {
    ReportFileFault(problem + ".");
    return LoadOutcome::NotLoaded;
  }
  Plan.Count = Plan.Imported.WireCount;
  if (!DecideReplaceOrMerge()) return Stopped();
  const float length = ProposedSegmentLength(Plan.Imported);
  bool needsLonger = false;
  if (!SegmentDeckWires(Plan.Imported, length, Plan.Records, Plan.ChordsA, Plan.ChordsB,
                        needsLonger, problem)) {
    ReportFileFault(PathOf(Plan.FileName) + ", " + problem + ".");
    return Stopped();
  }
  const int first = Plan.Merging ? Model.ElementCount : 0;
  Model.NominalSegmentLength = length;
  for (int i = 0; i < first; ++i) {
    if (!SegmentElement(Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i], false)) needsLonger = true;
  }
  std::copy(Plan.Records, Plan.Records + Plan.Count, Model.Elements + first);
  std::copy(Plan.ChordsA, Plan.ChordsA + Plan.Count, Model.ChordsA + first);
  std::copy(Plan.ChordsB, Plan.ChordsB + Plan.Count, Model.ChordsB + first);
  Model.ElementCount = static_cast<int16_t>(first + Plan.Count);
  Shell.ModelName = Plan.Base;
  Model.ModelSaved = false;
  Model.SegmentLengthGiven = true;
  Model.CurrentElement = static_cast<int16_t>(Model.ElementCount - 1);
  if (summary) *summary = {Plan.Imported.WireCount, Plan.Imported.SegmentTotal, Plan.Imported.Ground};
  ConWrite(Plan.FileName + ": " + std::to_string(Plan.Count) +
           " wires; proposed: the median length of its segments.");
  ConNewLine();
  return needsLonger ? LoadOutcome::ImportedNeedsLonger : LoadOutcome::Imported;
}

}  // namespace

LoadOutcome LoadModel(DeckImportSummary* summary) {
  std::string fileName;
  if (!ChooseFile(Shell.ModelDirectory, "he", fileName, "nec")) return LoadOutcome::NotLoaded;
  Plan.Directory = Shell.ModelDirectory;
  Plan.FileName = fileName;
  Plan.SavedFirst = false;
  Plan.Deck = HasExtension(fileName, "nec");
  Plan.Base = fileName.substr(0, fileName.size() - (Plan.Deck ? 4 : 3));
  if (Plan.Deck) return ImportDeck(summary);
  if (!ReadElementFile() || !DecideReplaceOrMerge()) return Stopped();

  const float length = Plan.Merging ? Model.NominalSegmentLength : Plan.FileLength;
  if (Plan.Older) {
    const float radius = static_cast<float>(length / (2 * std::numbers::pi_v<long double>));
    for (int i = 0; i < Plan.Count; ++i) {
      if (Plan.Records[i].IsWire()) Plan.Records[i].Wire.RadiusStart = Plan.Records[i].Wire.RadiusEnd = radius;
    }
  }
  std::copy(Plan.Records, Plan.Records + Plan.Count, Plan.AsRead);
  bool needsLonger = false;
  if (!SegmentPlan(length, needsLonger)) return Stopped();
  const bool onDisc = !Plan.Older || ConvertOlderModel(Plan.AsRead, length);

  const int first = Plan.Merging ? Model.ElementCount : 0;
  std::copy(Plan.Records, Plan.Records + Plan.Count, Model.Elements + first);
  std::copy(Plan.ChordsA, Plan.ChordsA + Plan.Count, Model.ChordsA + first);
  std::copy(Plan.ChordsB, Plan.ChordsB + Plan.Count, Model.ChordsB + first);
  Model.ElementCount = static_cast<int16_t>(first + Plan.Count);
  Shell.ModelName = Plan.Base;
  Model.NominalSegmentLength = length;
  Model.ModelSaved = !Plan.Merging && onDisc;
  Model.SegmentLengthGiven = true;
  Model.CurrentElement = static_cast<int16_t>(Model.ElementCount - 1);
  return needsLonger ? LoadOutcome::LoadedNeedsLonger : LoadOutcome::Loaded;
}
