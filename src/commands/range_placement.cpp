/*
 * Holds the dialog steps and record copying that the transforms share. A transform first asks for
 * its range, then for its own figures, and then calls PlaceTransformed, which settles the target
 * numbers, runs the callback and brings loads, segmentation notices and the saved flag into line.
 * The callback stores the nodes and uses CarrySegmentation or ReorientAfterMotion to complete each
 * record.
 */
#include "commands/range_placement.h"

#include <cstring>

#include "commands/too_many.h"
#include "commands/electrical_notices.h"
#include "console/entry.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "terminal/console.h"
#include "segmentation/geometry.h"

namespace {
constexpr int MessageRow = 24;
constexpr int FieldWidth = 3;
}  // namespace

// The second field takes `first` as its lower limit, so an accepted range has first <= last. After
// Esc the two outputs may already have changed and are not to be used.
bool AskElementRange(const std::string& title, int& first, int& last) {
  ConTextColour(LightGreen);
  first = 0;
  last = Model.ElementCount - 1;
  ConWrite(title + " elements starting at no. ");
  const int firstFieldX = ConWhereX();
  const int row = ConWhereY();
  int32_t value = first;
  TerminatingKey key =
      ReadIntegerInRange(value, FieldWidth, firstFieldX, row, MessageRow, 0, Model.ElementCount - 1);
  first = value;
  if (key.IsEsc()) return false;
  PlaceCursor(firstFieldX + 10, row, LightGreen, Black);
  ConWrite("and ending at no. ");
  value = last;
  key = ReadIntegerInRange(value, FieldWidth, ConWhereX(), row, MessageRow, first,
                           Model.ElementCount - 1);
  last = value;
  ConNewLine();
  return !key.IsEsc();
}

bool AskPlacement(int first, int last, int& placementOffset) {
  ConNewLine();
  ConWrite("Create (N)ew elements or (W)rite over old or (C)ancel");
  const char answer = AskKey("NWC");
  if (answer == 'C') return false;
  placementOffset = 0;
  if (answer == 'W') return true;

  const int added = last - first + 1;
  // The limit is checked before the count is raised; when the store is too full, writing over with
  // offset 0 is the remaining choice besides cancelling.
  if (Model.ElementCount + added > MaxElements) {
    ConNewLine();
    ReportTooMany("elements");
    ConWrite("There is space left for only " + IntToText(MaxElements - Model.ElementCount) + ".");
    ConNewLine();
    ConWrite("(W)rite over old or (C)ancel");
    return AskKey("WC") == 'W';
  }
  // New elements go behind the existing ones. With 10 elements and range 2..4 the offset is 8: the
  // images become 10..12 and the count 13, so no image overlaps a source.
  placementOffset = Model.ElementCount - first;
  Model.ElementCount = static_cast<int16_t>(Model.ElementCount + added);
  return true;
}

void CarrySegmentation(int source, int target, CarriedFields fields) {
  const MajorElement& from = Model.Elements[source];
  MajorElement& to = Model.Elements[target];
  to.NodeCount = from.NodeCount;
  to.StartCorner = from.StartCorner;
  std::memcpy(&to.Plate, &from.Plate, sizeof to.Plate);  // whichever variant is valid
  std::memcpy(to.Subdivisions, from.Subdivisions, sizeof to.Subdivisions);
  to.FixedSegments = from.FixedSegments;
  // Spans are copied just for a motion that leaves them unchanged; otherwise the caller has to
  // compute them from the moved nodes.
  if (fields == CarriedFields::ThroughSpans) std::memcpy(to.Spans, from.Spans, sizeof to.Spans);
  Model.ChordsA[target] = Model.ChordsA[source];
  Model.ChordsB[target] = Model.ChordsB[source];
}

void ReorientAfterMotion(int source, int target) {
  // Writing over needs no carry, as the record already holds its own segmentation. For a new
  // element it comes first, because IsWire and the computations below work on the target record.
  if (target != source) CarrySegmentation(source, target, CarriedFields::ThroughSubdivisions);
  MajorElement& result = Model.Elements[target];
  if (!result.IsWire()) ComputePlateAxes(result);
  ComputeSpans(result);
}

bool AskTransformRange(const std::string& title, int& first, int& last) {
  return AskElementRange(title, first, last);
}

MenuItem PlaceTransformed(int first, int last, const std::function<void(int placementOffset)>& transform) {
  int placementOffset = 0;
  if (!AskPlacement(first, last, placementOffset)) return TransformNotPlaced;
  // AskPlacement has already raised the count for new elements, so the callback must fill all of
  // them.
  transform(placementOffset);
  // New elements take the loads of their sources; elements written over
  // keep theirs, at their points.
  if (placementOffset != 0 && !CopyElectricalItems(first, last, placementOffset)) {
    // The new elements stay even when their loads do not fit; the user is told and the command
    // completes.
    ReportTooMany("loads and lines");
  }
  FollowSegmentationAndTell();
  Model.ModelSaved = false;
  return MenuItem::ViewModel;
}

// A number too wide for the fixed form is shown in the exponent form, as the
// cell shows it once edited, so that the cells stay over their numbers.
std::string TransformNumber(float value) { return FormatShortest(value, 10, 10, 4); }

// Numbers of width 10 with one comma between them match the step of 11 that the edit rows use.
void WriteVectorRow(const Vector3& v) {
  ConTextColour(LightCyan);
  ConWrite("(" + TransformNumber(v.x) + "," + TransformNumber(v.y) + "," + TransformNumber(v.z) +
           ")");
}
