#include "commands/length_dialog.h"

#include <cmath>

#include "commands/too_many.h"
#include "console/entry.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "commands/electrical_notices.h"
#include "terminal/console.h"
#include "segmentation/segment.h"

namespace {

constexpr float ProposedLength = 0.3f;
constexpr int MessageRow = 24;

SegmentFailure TrySegment(int i) {
  MajorElement probe = Model.Elements[i];
  ChordTable a, b;
  SegmentFailure failure = SegmentFailure::None;
  SegmentElement(probe, a, b, false, &failure);
  return failure;
}

}  // namespace

bool FitsAtLongestLength(int i) {
  const float nominal = Model.NominalSegmentLength;
  Model.NominalSegmentLength = LongestSegmentLength;
  const SegmentFailure failure = TrySegment(i);
  Model.NominalSegmentLength = nominal;
  return failure != SegmentFailure::TooManySubdivisions;
}

namespace {

void RemoveElement(int i, const std::string& message) {
  ConTextColour(LightRed);
  ConWriteWrapped("# Element " + std::to_string(i) + " " + message + ".");
  ConNewLine();
  Beep();
  ConTextColour(LightGreen);
  ConWrite("It is deleted from the model.  Press any key...");
  WaitForKey();
  ConNewLine();
  DeleteElement(i);
}

// Elements that failed and that no length in the field's range can mend
// are explained and deleted, so that the lengthen form always has a way
// out. True when every element left fits at the present length.
bool SettleFailures(const SegmentFailure failures[]) {
  bool allFit = true;
  for (int i = Model.ElementCount - 1; i >= 0; --i) {
    if (failures[i] == SegmentFailure::Degenerate) {
      RemoveElement(i, "cannot be segmented: " + DegenerateReason(Model.Elements[i]));
    } else if (failures[i] == SegmentFailure::TooManySubdivisions) {
      if (FitsAtLongestLength(i)) {
        allFit = false;
      } else {
        RemoveElement(i, "does not fit the limits at any nominal segment length");
      }
    }
  }
  return allFit;
}

bool ResegmentAll() {
  SegmentFailure failures[MaxElements];
  for (int i = 0; i < Model.ElementCount; ++i) {
    SegmentElement(Model.Elements[i], Model.ChordsA[i], Model.ChordsB[i], false, &failures[i]);
  }
  return SettleFailures(failures);
}

// The caller has just seen a segmentation fail: find out which elements
// fail, and why, without touching those that fit.
bool CheckFailures() {
  SegmentFailure failures[MaxElements];
  for (int i = 0; i < Model.ElementCount; ++i) failures[i] = TrySegment(i);
  return SettleFailures(failures);
}

// Wires that keep their own segment counts stay as they were.
void TellOwnSegmentCounts() {
  const int fixed = FixedSegmentElements(Model);
  if (fixed == 0) return;
  const TextColours saved = ConColours();
  ConTextColour(LightCyan);
  ConWrite(fixed == 1 ? "1 wire element keeps its own segment count."
                      : std::to_string(fixed) + " wire elements keep their own segment counts.");
  ConNewLine();
  ConSetColours(saved);
}

// A length of 0 would leave every span without an end to its
// subdivisions; the field keeps asking until the length is positive.
long double ReadLength(long double value) {
  const int x = ConWhereX() - 10;
  const int y = ConWhereY();
  for (;;) {
    ReadRealInRange(value, 7, 4, x, y, MessageRow, 0, LongestSegmentLength);
    if (value > 0) return value;
    const TextColours saved = ConColours();
    PlaceCursor(1, MessageRow, LightMagenta, Black);
    Beep();
    ConWrite("# It should be more than 0 and at most 90.0000 .  Try again.");
    ConSetColours(saved);
  }
}

}  // namespace

MenuItem SetNominalSegmentLength(bool allFit) {
  if (Model.ElementCount == 0) Model.NominalSegmentLength = ProposedLength;
  if (!allFit) allFit = CheckFailures();
  MenuItem next = MenuItem::AddElement;
  do {
    if (!allFit) {
      ReportTooMany("subdivisions");
      ConTextColour(LightGreen);
      ConWrite("Lengthen the nominal segment length:");
      ConNewLine();
    }
    ConTextColour(LightGreen);
    ConWrite("New nominal segment length:          m");
    const float old = Model.NominalSegmentLength;
    Model.NominalSegmentLength = static_cast<float>(ReadLength(Model.NominalSegmentLength));
    ConNewLine();
    const long double change = std::fabs(static_cast<long double>(old) - Model.NominalSegmentLength);
    if (Model.ElementCount > 0 && change > 0.001L * old) {
      allFit = ResegmentAll();
      next = MenuItem::ViewModel;
      Model.ModelSaved = false;
      TellOwnSegmentCounts();
    } else {
      next = MenuItem::AddElement;
    }
  } while (!allFit);
  FollowSegmentationAndTell();
  Model.SegmentLengthGiven = true;
  return next;
}
