/*
 * Takes one major element from its number and node count through the node table and radii to its
 * segmentation. Values go straight into the element's slot in Model; a new element starts in the
 * slot just past the last one and joins the model only when ElementCount is raised. Each round of
 * the loop edits the nodes, checks their geometry, asks a wire for its radii and segments. A
 * failure starts another round, removes the element or opens the nominal length dialog. Every path
 * that breaks out of the loop marks the model unsaved and calls FollowSegmentationAndTell.
 */
#include "commands/element_editor.h"
#include "commands/electrical_notices.h"

#include <cctype>
#include <string>

#include "commands/length_dialog.h"
#include "commands/too_many.h"
#include "console/key_help.h"
#include "console/entry.h"
#include "console/number_format.h"
#include "console/prompts.h"
#include "terminal/codepage.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"
#include "segmentation/segment.h"

namespace {

constexpr int MessageRow = 24;
// Tied to the layout on a cleared screen: the number and node count take rows 1 and 2, then
// DrawNodeTable leaves row 3 blank and puts the title on 4 and the heads on 6, so node 0 falls on
// row 8. Another heading line must move this too.
constexpr int FirstNodeRow = 8;
constexpr long double SmallestRadius = 0.000001L;

void WriteIn(int colour, const std::string& text) {
  ConTextColour(colour);
  ConWrite(text);
}

// Rows 3 onwards: the title, the column heads, one row per node and the
// key help.
void DrawNodeTable(const MajorElement& e) {
  ConNewLine();
  ConTextBackground(Red);
  WriteIn(Yellow, "            Major element node coordinates in metre               ");
  ConTextBackground(Black);
  ConNewLine();
  ConNewLine();
  WriteIn(White, " Node no.          X                Y                Z");
  ConNewLine();
  ConNewLine();
  for (int i = 0; i < e.NodeCount; ++i) {
    WriteIn(White, PadLeft(std::to_string(i), 5));
    ConTextColour(LightCyan);
    for (float value : {e.Nodes[i].x, e.Nodes[i].y, e.Nodes[i].z}) ConWrite(PadLeft(FormatFixed(value, 4), 17));
    ConNewLine();
  }
  ConNewLine();
  ConTextBackground(Green);
  WriteIn(Yellow, "Use <" + CP(24) + CP(25) + "> and <TAB> to move around in table. Press <ESC> to finish.");
  ConTextBackground(Black);
  ConNewLine();
}

// The same screen again from a cleared screen, after the user chose to
// edit the nodes once more.
void RedrawScreen(int n, bool adding, const MajorElement& e) {
  ConClearScreen();
  WriteIn(LightGreen, "Element number: ");
  WriteIn(LightCyan, adding ? std::to_string(n) : PadLeft(std::to_string(n), 3));
  ConNewLine();
  WriteIn(LightGreen, "Number of nodes: ");
  WriteIn(LightCyan, PadLeft(std::to_string(e.NodeCount), 2));
  ConNewLine();
  DrawNodeTable(e);
}

constexpr KeyHelpLine NodeTableKeys[] = {
    {"Tab, Shift+Tab", "the next or the previous coordinate (x, y, z) of the node"},
    {"Up, Down", "the node above or below (round from the last to the first)"},
    {"Esc", "ends the table: the nodes as they stand are the element's"},
};

void EditNodeTable(MajorElement& e) {
  KeyHelpScope help("The node table", NodeTableKeys);
  int row = 0;
  int column = 0;
  for (;;) {
    TerminatingKey key;
    // The fields lie exactly over the printed numbers: DrawNodeTable ends its columns at 5 + 17 =
    // 22, 39 and 56, and fields 8 wide starting at 15, 32 and 49 end there as well.
    EditVectorRow(e.Nodes[row], 8, 4, 15, 17, FirstNodeRow + row, column, key);
    if (key.IsExtended(ExtUp)) {
      row = (row + e.NodeCount - 1) % e.NodeCount;
    } else if (key.IsExtended(ExtDown)) {
      row = (row + 1) % e.NodeCount;
    } else if (key.IsEsc()) {
      return;
    }
  }
}

// Orders a plate's corners, or sets a wire's vector; false with the reason
// when no segmentation and no wire radius can be had from these nodes.
bool PrepareGeometry(MajorElement& e, std::string& reason) {
  if (FindDegenerate(e, reason)) return false;
  if (!e.IsWire()) {
    if (OrderPlateNodes(e)) return true;
    reason = DegenerateReason(e);
    return false;
  }
  Subtract(e.Nodes[0], e.Nodes[1], e.Wire.WireVector);
  // ReadRadii accepts radii from SmallestRadius up to half the wire's length, so a shorter wire
  // would leave that range empty. A wire of 0.000001 m has a half of 0.0000005 m and is refused
  // here, before any radius is asked.
  if (Length(e.Wire.WireVector) / 2 >= SmallestRadius) return true;
  reason = "nodes 0 and 1 are closer than 0.000002 m, so no wire radius fits";
  return false;
}

// True when the user cancels the element; false to edit its nodes again.
bool CancelUnusableElement(const std::string& reason) {
  PlaceCursor(1, MessageRow, LightRed, Black);
  Beep();
  std::string sentence = reason;
  sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
  ConWriteWrapped("# " + sentence + ".");
  ConNewLine();
  WriteIn(LightGreen, "Cancel this element (N edits its nodes again)");
  const bool cancel = AskKey("YN") == 'Y';
  ConNewLine();
  return cancel;
}

// The prompt must leave columns 27 to 36 blank, since the field is written into that gap, in front
// of the unit.
long double ReadRadius(const std::string& prompt, float radius, long double largest) {
  ConWrite(prompt);
  long double value = radius;
  ReadRealInRange(value, 10, 6, 27, ConWhereY(), MessageRow, SmallestRadius, largest);
  ConNewLine();
  return value;
}

void ReadRadii(MajorElement& e, bool adding) {
  // A new wire starts with the radius of the wires of a plate.
  if (adding) e.Wire.RadiusStart = e.Wire.RadiusEnd = PlateRadius(Model);
  // Needs the WireVector that PrepareGeometry has just set; a wire 1 m long takes at most 0.5 m at
  // either end.
  const long double largest = Length(e.Wire.WireVector) / 2;
  PlaceCursor(1, 13, LightGreen, Black);
  e.Wire.RadiusStart = static_cast<float>(ReadRadius("Radius of wire at node 0:            m", e.Wire.RadiusStart, largest));
  e.Wire.RadiusEnd = static_cast<float>(ReadRadius("Radius of wire tapered to            m at node 1", e.Wire.RadiusEnd, largest));
}

// A wire's own segment count, kept whatever the nominal length; 0 lets the
// nominal length give it. Asked when a wire is edited: a new element takes
// its count from the nominal length.
void ReadOwnSegments(MajorElement& e) {
  ConWrite("Segments of its own (0: by the nominal length): ");
  int32_t segments = e.FixedSegments;
  ReadIntegerInRange(segments, 3, ConWhereX(), ConWhereY(), MessageRow, 0, MaxSubdivisions);
  e.FixedSegments = static_cast<uint8_t>(segments);
  ConNewLine();
}

// Element n must already be counted. Declining the cancel opens the lengthen form, which tries
// every counted element, deletes those that no length can mend and asks again until the rest fit,
// so the caller need not segment again.
void OfferCancelOrLengthen(int n) {
  PlaceCursor(1, MessageRow, LightRed, Black);
  ReportTooMany("subdivisions");
  WriteIn(LightGreen, "Cancel this element");
  const bool cancel = AskKey("YN") == 'Y';
  ConNewLine();
  if (cancel) {
    DeleteElement(n);
  } else {
    SetNominalSegmentLength(false);
  }
}

// Takes up element n (a copy of the last element when adding) and returns
// the node count it had, 0 for the first element of a model.
int TakeUp(int n) {
  if (Model.ElementCount == 0) {
    Model.Elements[0] = MajorElement{};
    Model.ChordsA[0] = ChordTable{};
    Model.ChordsB[0] = ChordTable{};
    return 0;
  }
  Model.Elements[n] = Model.Elements[n - 1];
  Model.ChordsA[n] = Model.ChordsA[n - 1];
  Model.ChordsB[n] = Model.ChordsB[n - 1];
  return Model.Elements[n].NodeCount;
}

}  // namespace

MenuItem EditElement(int n) {
  // Settled before the number field can change n. Editing element 0 of an empty model also counts
  // as adding.
  const bool adding = n == Model.ElementCount;
  WriteIn(LightGreen, "Element number: ");
  int takenUp = 0;
  if (adding) {
    WriteIn(LightCyan, std::to_string(n));
    ConNewLine();
    if (Model.ElementCount >= MaxElements) {
      ReportTooMany("major elements");
      return MenuItem::NoSuggestion;
    }
    takenUp = TakeUp(n);
  } else {
    int32_t number = n;
    const TerminatingKey key =
        ReadIntegerInRange(number, 3, ConWhereX(), ConWhereY(), MessageRow, 0, Model.ElementCount - 1);
    ConNewLine();
    if (key.IsEsc()) return MenuItem::NoSuggestion;
    n = number;
    takenUp = Model.Elements[n].NodeCount;
  }
  MajorElement& e = Model.Elements[n];
  if (takenUp == 0) e.NodeCount = 2;

  WriteIn(LightGreen, "Number of nodes: ");
  int32_t count = e.NodeCount;
  const TerminatingKey countKey = ReadIntegerInRange(count, 2, ConWhereX(), ConWhereY(), MessageRow, 2, MaxNodes);
  ConNewLine();
  // Leaving here changes nothing in the model: an edited element still has its old node count, and
  // a new one lies beyond ElementCount.
  if (countKey.IsEsc()) return MenuItem::NoSuggestion;
  e.NodeCount = static_cast<int16_t>(count);

  const int16_t previousCurrent = Model.CurrentElement;
  Model.CurrentElement = static_cast<int16_t>(n);
  // Nodes the element did not have before start at the origin instead of with leftovers in the
  // slot. Going from 4 nodes to 6 clears nodes 4 and 5; going from 4 to 3 clears none.
  for (int i = takenUp; i < e.NodeCount; ++i) e.Nodes[i] = Vector3{};

  bool counted = !adding;
  DrawNodeTable(e);
  for (;;) {
    EditNodeTable(e);
    std::string reason;
    if (!PrepareGeometry(e, reason)) {
      if (!CancelUnusableElement(reason)) {
        RedrawScreen(n, adding, e);
        continue;
      }
      // A new element that was never counted needs no deletion: putting CurrentElement back is
      // enough, and ModelSaved keeps its value.
      if (!counted) {
        Model.CurrentElement = previousCurrent;
        return MenuItem::NoSuggestion;
      }
      DeleteElementAndTell(n);
      break;
    }
    if (e.IsWire()) {
      ReadRadii(e, adding);
      if (!adding) ReadOwnSegments(e);
    } else {
      e.FixedSegments = 0;
    }
    // TakeUp copied the last element, perhaps with a segment count of its own, which must not pass
    // to the new one.
    if (adding) e.FixedSegments = 0;
    if (!counted) {
      // Counted before segmenting, because the lengthen form looks only at elements below
      // ElementCount. The flag keeps a second round from counting the element twice.
      ++Model.ElementCount;
      counted = true;
    }
    SegmentFailure failure = SegmentFailure::None;
    if (SegmentElement(e, Model.ChordsA[n], Model.ChordsB[n], true, &failure)) break;
    if (failure == SegmentFailure::TooManySubdivisions) {
      OfferCancelOrLengthen(n);
      break;
    }
    if (CancelUnusableElement(DegenerateReason(e))) {
      DeleteElementAndTell(n);
      break;
    }
    RedrawScreen(n, adding, e);
  }
  Model.ModelSaved = false;
  FollowSegmentationAndTell();
  return MenuItem::ViewElement;
}
