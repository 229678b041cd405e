#include <algorithm>
#include <memory>
#include <numbers>

#include "console/file_chooser.h"
#include "console/file_prompts.h"
#include "console/prompts.h"
#include "model/store.h"
#include "modelfiles/deck_import.h"
#include "modelfiles/electrical_file.h"
#include "modelfiles/element_record.h"
#include "modelfiles/loaded_segmentation.h"
#include "modelfiles/model_file_format.h"
#include "modelfiles/model_files.h"
#include "necimport/deck_model.h"
#include "necimport/deck_program.h"
#include "segmentation/segment.h"
#include "terminal/console.h"
#include "platform/control_characters.h"
#include "platform/files.h"

namespace {

// Everything a load reads, gathered and checked before the model changes:
// a few hundred KB, allocated once per load.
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
  DeckLayout Layout;  // the deck's wires as the model's elements
  // The records as read, with an older model's new radii: what goes back
  // to disc. Records itself is segmented.
  MajorElement AsRead[MaxElements];
  ElectricalModel Electrical;  // the model's .elec, read against Records
};

std::string PathOf(const LoadPlan& plan, const std::string& name) { return plan.Directory + "/" + name; }

// A file that is there but cannot be read is reported as such, never taken
// for a missing one.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::string error;
  if (ReadWholeFile(path, bytes, error)) return true;
  ReportFileFault(path + " cannot be read: " + error + ".");
  return false;
}

// The model's own companion of that extension, as spelled on disc.
std::string Companion(const LoadPlan& plan, const std::string& extension) {
  return FindCompanionFile(plan.Directory, plan.Base, extension, "he");
}

bool Refuse(const ModelFileProblem& problem, const std::string& path) {
  ReportFileFault(ProblemText(problem, path));
  return false;
}

bool ReadElementFile(LoadPlan& plan) {
  std::string bytes;
  if (!ReadFile(PathOf(plan, plan.FileName), bytes)) return false;
  std::string segment = Companion(plan, "seg");
  plan.Older = segment.empty();
  ModelFileProblem problem;
  if (!ParseElementFile(bytes, !plan.Older, plan.Records, plan.Count, problem)) {
    return Refuse(problem, PathOf(plan, plan.FileName));
  }
  return true;
}

// The nominal segment length a replacing load takes: from the ".seg" file,
// or from the ".sl" file of an older model.
bool ReadFileLength(LoadPlan& plan) {
  ModelFileProblem problem;
  std::string bytes;
  if (!plan.Older) {
    const std::string path = PathOf(plan, Companion(plan, "seg"));
    if (!ReadFile(path, bytes)) return false;
    return ParseSegmentLengthFile(bytes, plan.FileLength, problem) || Refuse(problem, path);
  }
  plan.OlderFile = Companion(plan, "sl");
  plan.OlderPlateFile = Companion(plan, "pl");
  if (plan.OlderFile.empty()) {
    ReportFileFault("There is neither " + plan.Base + ".seg nor " + plan.Base + ".sl in " +
                    (plan.Directory.empty() ? "/" : plan.Directory) + ".");
    return false;
  }
  const std::string path = PathOf(plan, plan.OlderFile);
  if (!ReadFile(path, bytes)) return false;
  return ParseOlderSegmentLength(bytes, plan.FileLength, problem) || Refuse(problem, path);
}

// Replace or merge, and the save question before a replacement. False when
// the load should not go on.
bool DecideReplaceOrMerge(LoadPlan& plan) {
  plan.Merging = false;
  if (Model.ElementCount > 0) {
    if (Model.ElementCount + plan.Count <= MaxElements) {
      ConWrite("Merge with current model");
      plan.Merging = AskKey("YN") == 'Y';
      ConNewLine();
    } else {
      ConWrite("Merge with current model not possible: too many major elements.");
      ConNewLine();
      ConWrite("Press any key to proceed...");
      WaitForKey();
    }
  }
  if (plan.Merging) return true;
  if (!plan.Deck && !ReadFileLength(plan)) return false;
  if (Model.ModelSaved || Model.ElementCount == 0) return true;
  // A save the user asked for that did not happen keeps the model. One that
  // did may have written over the chosen files, so they are read again: the
  // model loaded is the one on disc.
  SaveOutcome outcome = AskSaveModel();
  plan.SavedFirst = outcome == SaveOutcome::Saved;
  if (outcome == SaveOutcome::Declined) return true;
  // A deck is not touched by the save.
  return outcome == SaveOutcome::Saved && (plan.Deck || (ReadElementFile(plan) && ReadFileLength(plan)));
}

// The wires that keep their own segment counts, from NAME.elec, before the
// records are segmented; a file that cannot be read is reported when the
// whole of it is read.
void TakeOwnSegmentCounts(LoadPlan& plan) {
  const std::string name = Companion(plan, "elec");
  std::string text;
  if (name.empty() || !ReadWholeFile(PathOf(plan, name), text)) return;
  TakeFixedSegmentCounts(text, plan.Records, plan.Count);
}

bool SegmentPlan(LoadPlan& plan, float length, bool& needsLonger) {
  LoadedSegmentation segmentation =
      SegmentLoadedElements(plan.Records, plan.ChordsA, plan.ChordsB, plan.Count, length);
  if (segmentation.Refused) {
    const std::string element =
        "Major element " + std::to_string(segmentation.Element) + " in " + PathOf(plan, plan.FileName);
    ReportFileFault(segmentation.Reason.empty()
                        ? element + " does not fit even at a nominal segment length of 90 m."
                        : element + " cannot be segmented: " + segmentation.Reason + ".");
    return false;
  }
  needsLonger = segmentation.NeedsLonger;
  return true;
}

// The loads, lines, material and ground of NAME.elec, read against the
// segmented records; a model without one has none. False, with the line
// that cannot be read reported, when the model should not be loaded.
bool ReadElectricalFile(LoadPlan& plan) {
  plan.Electrical = ElectricalModel{};
  const std::string name = Companion(plan, "elec");
  if (name.empty()) return true;
  std::string text;
  if (!ReadFile(PathOf(plan, name), text)) return false;
  ElectricalFileProblem problem;
  if (ParseElectricalFile(text, plan.Records, plan.Count, plan.Electrical, problem)) return true;
  ReportFileFault(ElectricalProblemText(problem, PathOf(plan, name)) + " The model is not loaded.");
  return false;
}

// The electrical items join the model: the whole of them on a replacing
// load, the loads and lines renumbered on a merge (the model keeps its own
// material and ground). False, reported, when they do not fit.
bool TakeElectricalItems(const LoadPlan& plan, int first) {
  if (!plan.Merging) {
    Model.Electrical = plan.Electrical;
    return true;
  }
  if (MergeElectricalItems(plan.Electrical, first)) return true;
  ReportFileFault("The loads and lines of " + PathOf(plan, plan.FileName) +
                  " do not fit beside the model's: the merged elements have none.");
  return false;
}

// Brings an older model to the current form on disc: its wires carry the
// new radii, the ".seg" file holds the length (replacing only) and the
// ".sl" and ".pl" files are gone. False, with the message shown, when the
// disc refused.
bool ConvertOlderModel(const LoadPlan& plan, const MajorElement* loaded, float length) {
  const std::string elementPath = PathOf(plan, plan.FileName);
  std::vector<FileToWrite> files = {{elementPath, EncodeElementFile(loaded, plan.Count)}};
  if (!plan.Merging) files.push_back({PathOf(plan, plan.Base + ".seg"), EncodeSegmentLength(length)});
  std::string error;
  if (!WriteFilesReplacing(files, error)) {
    ReportFileFault("The older model " + elementPath + " could not be brought to the current form: " +
                    error + ".");
    return false;
  }
  if (!plan.Merging) {
    RemoveFile(PathOf(plan, plan.OlderFile));
    if (!plan.OlderPlateFile.empty()) RemoveFile(PathOf(plan, plan.OlderPlateFile));
  }
  return true;
}

// How a load that stopped before the model changed ended.
LoadOutcome Stopped(const LoadPlan& plan) {
  return plan.SavedFirst ? LoadOutcome::SavedButNotLoaded : LoadOutcome::NotLoaded;
}

// A page naming each card of the deck the model does not hold.
void ShowDeckWarnings(const LoadPlan& plan, const std::vector<std::string>& warnings) {
  if (warnings.empty()) return;
  ConClearScreen();
  ConTextColour(Yellow);
  ConWrite(plan.FileName + ": cards the model does not hold");
  ConNewLine();
  ConNewLine();
  ConTextColour(LightCyan);
  const size_t room = 19;
  for (size_t k = 0; k < warnings.size() && k < room; ++k) {
    const bool last = k + 1 == room && warnings.size() > room;
    ConWriteWrapped(last ? "... and " + std::to_string(warnings.size() - k) + " more." : warnings[k] + ".");
    ConNewLine();
  }
  ConTextColour(LightGreen);
  ConNewLine();
  ConWrite("Press any key to proceed...");
  WaitForKey();
  ConClearScreen();
}

// The deck's wires join the model (or replace it) cut at the median
// segment length of the deck; on a merge the model's elements are cut at
// it again, so that the whole model has one length. The length dialog that
// follows lets the user change it.
LoadOutcome ImportDeck(LoadPlan& plan, DeckImportSummary* summary) {
  std::string problem;
  std::string text;
  if (!ReadDeckFile(PathOf(plan, plan.FileName), plan.Imported, text, problem)) {
    ReportFileFault(problem + ".");
    return LoadOutcome::NotLoaded;
  }
  if (!LayOutDeckWires(plan.Imported, plan.Layout, problem)) {
    ReportFileFault(PathOf(plan, plan.FileName) + ", " + problem + ".");
    return LoadOutcome::NotLoaded;
  }
  plan.Count = plan.Layout.PartCount;
  if (!DecideReplaceOrMerge(plan)) return Stopped(plan);
  const float length = ProposedSegmentLength(plan.Imported);
  bool needsLonger = false;
  if (!SegmentDeckWires(plan.Imported, length, false, plan.Layout, plan.Records, plan.ChordsA,
                        plan.ChordsB, needsLonger, problem)) {
    ReportFileFault(PathOf(plan, plan.FileName) + ", " + problem + ".");
    return Stopped(plan);
  }
  const int first = plan.Merging ? Model.ElementCount : 0;
  Model.NominalSegmentLength = length;
  for (int i = 0; i < first; ++i) {
    if (!SegmentElement(Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i], false)) needsLonger = true;
  }
  std::copy(plan.Records, plan.Records + plan.Count, Model.Elements + first);
  std::copy(plan.ChordsA, plan.ChordsA + plan.Count, Model.ChordsA + first);
  std::copy(plan.ChordsB, plan.ChordsB + plan.Count, Model.ChordsB + first);
  Model.ElementCount = static_cast<int16_t>(first + plan.Count);
  // The deck's electrical cards: the whole of them replacing the model,
  // the loads and lines (renumbered) joining a merged one.
  std::vector<std::string> warnings;
  ReadDeckProgram(text, plan.Imported, plan.Layout, plan.Electrical, warnings);
  if (!plan.Merging) Model.Electrical = ElectricalModel{};
  TakeElectricalItems(plan, first);
  ReportElectricalChanges(FollowSegmentation());
  ShowDeckWarnings(plan, warnings);
  Shell.ModelName = plan.Base;
  Model.ModelSaved = false;
  Model.SegmentLengthGiven = true;
  Model.CurrentElement = static_cast<int16_t>(Model.ElementCount - 1);
  if (summary) {
    *summary = {plan.Imported.WireCount, plan.Count, plan.Imported.SegmentTotal, plan.Imported.Ground, warnings};
  }
  ConWrite(plan.FileName + ": " + WiresText(plan.Imported.WireCount) +
           (plan.Count == plan.Imported.WireCount ? "" : " as " + std::to_string(plan.Count) + " elements") +
           (plan.Imported.WireCount == 1 ? ", keeping its segments." : ", each keeping its segments."));
  ConNewLine();
  ConWrite("Proposed: the median length of its segments, for new elements.");
  ConNewLine();
  const std::string kept = KeptItemsText(plan.Electrical);
  if (!kept.empty()) {
    ConWriteWrapped("Kept from its cards after GE: " + kept + ".");
    ConNewLine();
  }
  return needsLonger ? LoadOutcome::ImportedNeedsLonger : LoadOutcome::Imported;
}

}  // namespace

LoadOutcome LoadModel(DeckImportSummary* summary) {
  const auto allocated = std::make_unique<LoadPlan>();
  LoadPlan& plan = *allocated;
  std::string fileName;
  if (!ChooseFile(Shell.ModelDirectory, "he", fileName, "nec")) return LoadOutcome::NotLoaded;
  // The model's name goes into the decks written from it.
  if (HoldsControlCharacters(fileName)) {
    ReportFileFault(VisibleControlCharacters(fileName) + " cannot be loaded: " +
                    ControlCharactersInNameText("a model's name"));
    return LoadOutcome::NotLoaded;
  }
  plan.Directory = Shell.ModelDirectory;
  plan.FileName = fileName;
  plan.Deck = HasExtension(fileName, "nec");
  plan.Base = fileName.substr(0, fileName.size() - (plan.Deck ? 4 : 3));
  if (plan.Deck) return ImportDeck(plan, summary);
  if (!ReadElementFile(plan) || !DecideReplaceOrMerge(plan)) return Stopped(plan);

  const float length = plan.Merging ? Model.NominalSegmentLength : plan.FileLength;
  if (plan.Older) {
    const float radius = static_cast<float>(length / (2 * std::numbers::pi_v<long double>));
    for (int i = 0; i < plan.Count; ++i) {
      if (plan.Records[i].IsWire()) plan.Records[i].Wire.RadiusStart = plan.Records[i].Wire.RadiusEnd = radius;
    }
  }
  std::copy(plan.Records, plan.Records + plan.Count, plan.AsRead);
  bool needsLonger = false;
  TakeOwnSegmentCounts(plan);
  if (!SegmentPlan(plan, length, needsLonger) || !ReadElectricalFile(plan)) return Stopped(plan);
  const bool onDisc = !plan.Older || ConvertOlderModel(plan, plan.AsRead, length);

  const int first = plan.Merging ? Model.ElementCount : 0;
  std::copy(plan.Records, plan.Records + plan.Count, Model.Elements + first);
  std::copy(plan.ChordsA, plan.ChordsA + plan.Count, Model.ChordsA + first);
  std::copy(plan.ChordsB, plan.ChordsB + plan.Count, Model.ChordsB + first);
  Model.ElementCount = static_cast<int16_t>(first + plan.Count);
  if (!plan.Merging) Model.Electrical = ElectricalModel{};
  const bool electricalTaken = TakeElectricalItems(plan, first);
  ReportElectricalChanges(FollowSegmentation());
  Shell.ModelName = plan.Base;
  Model.NominalSegmentLength = length;
  Model.ModelSaved = !plan.Merging && onDisc && electricalTaken;
  Model.SegmentLengthGiven = true;
  Model.CurrentElement = static_cast<int16_t>(Model.ElementCount - 1);
  return needsLonger ? LoadOutcome::LoadedNeedsLonger : LoadOutcome::Loaded;
}
