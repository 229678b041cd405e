/*
 * Runs a text screen on which the user walks through the wires' segments and adds or removes
 * voltage sources in a list the caller owns. The fixed frame is drawn once; each pass of the main
 * loop then settles on a valid wire and segment, looks it up in the list, refreshes the fields and
 * handles one key. Fields are written at fixed offsets from the top row, so the frame's texts and
 * the columns used by the field writers must change together. The lookups work without the screen
 * and also serve to check sources given beforehand.
 */
#include "nec/excitation_selection.h"

#include <string>

#include "console/key_help.h"
#include "console/entry.h"
#include "console/number_format.h"
#include "console/screen.h"
#include "model/store.h"
#include "terminal/codepage.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"

namespace {

constexpr int MessageRow = 24;
// Eight cells of four columns from column 38 end at column 69, the right edge of the frame.
constexpr int ConnectedCells = 8;

void WriteAt(int x, int y, const std::string& text) {
  ConGotoXY(x, y);
  ConWrite(text);
}

void WriteLine(int textColour, int background, const std::string& text) {
  ConTextColour(textColour);
  ConTextBackground(background);
  ConWrite(text);
  ConNewLine();
}

// The fixed width lets a short number wipe the digits of a longer one shown before it.
std::string Number(long value, int width) { return PadLeft(std::to_string(value), width); }

// Width 10 with 6 decimals matches the input fields that later open at the same place.
std::string Volts(double value) { return PadLeft(FormatFixed(value, 6), 10); }

void DrawLayout(const ExcitationList& list, int limit) {
  const std::string bar = CP(179);
  WriteLine(White, Red,
            "               Select " + Number(limit, 2) +
                " segments to be excited:                     ");
  std::string header;
  // Each cell takes 7 columns with its bar, so cell i starts at column 7 * i + 1; the last has no
  // bar.
  for (int i = 0; i < MaxExcitations - 1; ++i) header += " " + CP(238) + "  sg" + bar;
  header += " " + CP(238) + "  sg";
  WriteLine(Yellow, Red, header);
  ConTextBackground(Black);
  for (int i = 0; i < MaxExcitations; ++i) {
    ConTextColour(LightCyan);
    if (i < list.Count) {
      ConWrite(Number(list.Entries[i].Element, 3) + " " + Number(list.Entries[i].Segment, 2));
    } else {
      ConWrite("      ");
    }
    if (i < MaxExcitations - 1) {
      ConTextColour(Yellow);
      ConWrite(bar);
    }
  }
  ConNewLine();
  ConNewLine();
  WriteLine(White, Red,
            "                      Segment Information                            ");
  WriteLine(Yellow, Black,
            "   Segment no.    (out of   ) of Major Element no.     not selected");
  WriteLine(Yellow, Black, "   Segment excitation:          +j(          )Volt");
  WriteLine(Yellow, Black,
            "   Centre (x,y,z): (         ,         ,         ) m   Length:           m");
  WriteLine(White, Red,
            "                      Major Element Information:                     ");
  WriteLine(Yellow, Red,
            "Node" + bar + "       Coordinate (x,y,z)      " + bar +
                "  Connected to Major elements:  ");
  for (int node = 0; node < 2; ++node) {
    std::string line = "  " + std::to_string(node) + " " + bar + "(         ,         ,         )" +
                       bar;
    for (int m = 0; m < ConnectedCells - 1; ++m) line += "   " + bar;
    line += "    ";
    WriteLine(Yellow, Black, line);
  }
  // Black on green: the key rows read at 6.7 to 1.
  WriteLine(Black, Green,
            "KEYS: <" + CP(26) + "/" + CP(27) + "> next/previous element; <" + CP(24) + "/" +
                CP(25) + "> next/previous segment;      ");
  WriteLine(Black, Green,
            "      <Ins/Del> select/unselect;   <F1> help;  <Esc> Quit            ");
}

std::string Metres(Real value) { return PadLeft(FormatFixed(value, 5), 9); }

// Where NEC places the segment: on the card that stands for the wire, with
// that card's grading.
void FillSegmentPlace(const GeometryPlan& plan, int top, int element, int segment) {
  const PlannedSegment place = PlaceWireSegment(plan, element, segment);
  WriteAt(21, top + 7, Metres(place.Centre.x));
  WriteAt(31, top + 7, Metres(place.Centre.y));
  WriteAt(41, top + 7, Metres(place.Centre.z));
  WriteAt(64, top + 7, Metres(place.Length));
}

// `found` is the list index of the segment shown, or -1 when it is not selected; the voltages then
// read as zero.
void FillFields(const GeometryPlan& plan, const SelectionScreen& screen, int element, int segment,
                int found) {
  const int top = screen.TopRow;
  const MajorElement& wire = Model.Elements[element];
  WriteAt(16, top + 5, Number(segment, 2));
  WriteAt(27, top + 5, Number(wire.Subdivisions[0], 2));
  WriteAt(52, top + 5, Number(element, 3));
  // The frame already holds "not selected" here; blanking its first word leaves "selected".
  WriteAt(56, top + 5, found < 0 ? "Not" : "   ");
  const Excitation* entry = found < 0 ? nullptr : &screen.List->Entries[found];
  WriteAt(23, top + 6, Volts(entry ? entry->Real : 0.0));
  WriteAt(36, top + 6, Volts(entry ? entry->Imaginary : 0.0));
  FillSegmentPlace(plan, top, element, segment);
  for (int k = 0; k < 2; ++k) {
    const Vector3& node = wire.Nodes[k];
    const float coordinates[3] = {node.x, node.y, node.z};
    for (int c = 0; c < 3; ++c) {
      WriteAt(10 * c + 7, top + 10 + k, PadLeft(FormatFixed(coordinates[c], 5), 9));
    }
    int filled = 0;
    // Lists the other elements that have a node at this end of the wire. Once the eight cells are
    // full, further connections are not shown.
    for (int other = 0; other < Model.ElementCount; ++other) {
      if (other == element) continue;
      const MajorElement& e = Model.Elements[other];
      for (int n = 0; n < e.NodeCount && filled < ConnectedCells; ++n) {
        if (SamePoint(e.Nodes[n], node)) {
          WriteAt(4 * filled + 38, top + 10 + k, Number(other, 3));
          ++filled;
        }
      }
    }
    // The element shown before may have had more connections, so the unused cells are blanked.
    for (; filled < ConnectedCells; ++filled) WriteAt(4 * filled + 38, top + 10 + k, "   ");
  }
}

// Esc, or an extended key; other keys are passed over without a sound.
TerminatingKey ReadCommandKey() {
  for (;;) {
    int key = ConReadKey();
    if (key == KeyEsc) return {KeyEsc, 0};
    // An extended key arrives as 0 followed by its code; both must be read, or the code would be
    // taken for the next key.
    if (key == 0) return {0, ConReadKey()};
  }
}

// The key that dismisses a message, kept to be handled as the next command.
TerminatingKey ReadDismissingKey() {
  int key = ConReadKey();
  if (key == 0) return {0, ConReadKey()};
  return {key, 0};
}

// A message on row 24 with a beep, gone at the next key, which is returned
// to be handled as the next command.
TerminatingKey ShowRefusal(const std::string& message, int colour) {
  PlaceCursor(1, MessageRow, colour, Black);
  ConWrite(message);
  Beep();
  const TerminatingKey key = ReadDismissingKey();
  ConGotoXY(1, MessageRow);
  ConDeleteRow();
  ConTextColour(LightCyan);
  return key;
}

}  // namespace

// Compares tag and segment after mapping both sides through the plan, so it finds matches that
// FindSelected misses. If element 4 is element 2 reversed, with 5 segments each, segment 1 of
// element 4 matches an entry for segment 5 of element 2.
int FindSameNecSegment(const GeometryPlan& plan, const ExcitationList& list, int element,
                       int segment) {
  const NecSegment wanted = LocateWireSegment(plan, element, segment);
  for (int i = 0; i < list.Count; ++i) {
    const NecSegment at = LocateWireSegment(plan, list.Entries[i].Element, list.Entries[i].Segment);
    if (at.Tag == wanted.Tag && at.Segment == wanted.Segment) return i;
  }
  return -1;
}

// The segment count must be above 0 because the selection loop divides by it when it wraps around.
bool IsSelectableWire(const MajorElement& element) {
  return element.IsWire() && element.Subdivisions[0] > 0;
}

bool ModelHasSelectableWire() {
  for (int i = 0; i < Model.ElementCount; ++i) {
    if (IsSelectableWire(Model.Elements[i])) return true;
  }
  return false;
}

// Matches the model's own numbering only; an entry made through another wire on the same span is
// not found here.
int FindSelected(const ExcitationList& list, int element, int segment) {
  for (int i = list.Count - 1; i >= 0; --i) {
    if (list.Entries[i].Element == element && list.Entries[i].Segment == segment) return i;
  }
  return -1;
}

// An index outside the list is ignored, so callers may pass -1 for "no cell". Drawing any cell as
// normal also clears the record of the highlighted one, so the old cell has to be drawn before the
// new. Index 2 puts the element at column 15 and the segment at column 19.
void DrawSelectionCell(SelectionScreen& screen, bool highlighted, int index) {
  if (index < 0 || index >= screen.List->Count) return;
  const Excitation& entry = screen.List->Entries[index];
  PlaceCursor(7 * index + 1, screen.TopRow + 2, highlighted ? White : LightCyan,
              highlighted ? Blue : Black);
  ConWrite(Number(entry.Element, 3));
  ConGotoXY(7 * index + 5, screen.TopRow + 2);
  ConWrite(Number(entry.Segment, 2));
  screen.Highlighted = highlighted ? index : -1;
  NormalColours();
}

constexpr KeyHelpLine SelectionKeys[] = {
    {"Right, Left", "the next or the previous element (wires only)"},
    {"Up, Down", "the next or the previous segment of the element"},
    {"Ins", "selects the segment as a source and asks its voltage (real, then imaginary)"},
    {"Del", "unselects the segment"},
    {"Esc", "ends the selection with the sources chosen"},
};

void SelectExcitations(const GeometryPlan& plan, ExcitationList& list, int limit, int topRow,
                       bool& changed) {
  KeyHelpScope help("Choosing the source segments", SelectionKeys);
  SelectionScreen screen{&list, topRow, -1};
  ConGotoXY(1, topRow);
  DrawLayout(list, limit);
  const int elementCount = Model.ElementCount;
  int element = 0;
  int segment = 1;
  // Remembers the direction of the last element move, so that elements that are not selectable are
  // skipped the same way.
  int step = 1;
  bool pending = false;
  TerminatingKey key;
  for (;;) {
    NormalColours();
    // Ends only because the model holds a selectable wire. Adding the count keeps the remainder
    // from going negative: of 5 elements, stepping back from 0 gives 4.
    while (!IsSelectableWire(Model.Elements[element])) {
      element = (element + step + elementCount) % elementCount;
    }
    const int segments = Model.Elements[element].Subdivisions[0];
    // The new wire may have fewer segments than the one just left.
    if (segment > segments) segment = segments;
    int found = FindSelected(list, element, segment);
    DrawSelectionCell(screen, false, screen.Highlighted);
    DrawSelectionCell(screen, true, found);
    FillFields(plan, screen, element, segment, found);
    ConGotoXY(1, topRow + 12);
    // A key that dismissed a message is used as the next command if it is Esc or an extended key;
    // an ordinary character is dropped and a new key read.
    if (!pending || !(key.IsEsc() || key.Char == 0)) key = ReadCommandKey();
    pending = false;
    if (key.IsExtended(ExtUp)) {
      // Wraps at the end: of 5 segments, 3 goes to 4 and 5 goes to 1.
      segment = segment % segments + 1;
    } else if (key.IsExtended(ExtDown)) {
      // Steps back in the range 1 to `segments`: of 5, 3 goes to 2 and 1 goes to 5.
      segment = (segments + segment - 2) % segments + 1;
    } else if (key.IsExtended(ExtRight)) {
      step = 1;
      element = (element + 1) % elementCount;
    } else if (key.IsExtended(ExtLeft)) {
      step = -1;
      element = (element + elementCount - 1) % elementCount;
    } else if (key.IsExtended(ExtIns)) {
      changed = true;
      // The limit applies to new entries only; on a selected segment Ins goes on to edit its
      // voltage. The limit must not exceed MaxExcitations, since it alone bounds the append below.
      if (found < 0 && list.Count >= limit) {
        key = ShowRefusal("Only " + std::to_string(limit) + " segments may be selected.", LightRed);
        pending = true;
        continue;
      }
      const int same = found < 0 ? FindSameNecSegment(plan, list, element, segment) : -1;
      if (same >= 0) {
        const Excitation& other = list.Entries[same];
        key = ShowRefusal("# NEC has one segment here: already selected as segment " +
                              std::to_string(other.Segment) + " of element " +
                              std::to_string(other.Element) + ".",
                          LightMagenta);
        pending = true;
        continue;
      }
      if (found < 0) {
        // A new source starts at 1 + j0 volts, which the two input fields then offer for change.
        found = list.Count++;
        list.Entries[found] = {static_cast<uint8_t>(element), static_cast<int16_t>(segment), 1.0,
                               0.0};
        DrawSelectionCell(screen, true, found);
      }
      WriteAt(56, topRow + 5, "   ");
      long double real = list.Entries[found].Real;
      ReadReal(real, 10, 6, 23, topRow + 6);
      list.Entries[found].Real = static_cast<double>(real);
      long double imaginary = list.Entries[found].Imaginary;
      // The key that ends the imaginary field is kept for the test at the bottom of the loop, so
      // Esc here also ends the selection.
      key = ReadReal(imaginary, 10, 6, 36, topRow + 6);
      list.Entries[found].Imaginary = static_cast<double>(imaginary);
    } else if (key.IsExtended(ExtDel)) {
      changed = true;
      if (found >= 0) {
        WriteAt(56, topRow + 5, "Not");
        WriteAt(23, topRow + 6, Volts(0.0));
        WriteAt(36, topRow + 6, Volts(0.0));
        // Closes the gap and keeps the order of the rest, redrawing each cell that received a new
        // entry.
        for (int i = found; i + 1 < list.Count; ++i) {
          list.Entries[i] = list.Entries[i + 1];
          DrawSelectionCell(screen, false, i);
        }
        --list.Count;
        // The count is already lowered, so it is now the index of the cell left over. With 3
        // entries before, columns 15 and 19 are blanked.
        WriteAt(7 * list.Count + 1, topRow + 2, "   ");
        WriteAt(7 * list.Count + 5, topRow + 2, "  ");
        // Removing the last entry moves nothing, so no redraw in the loop has cleared the
        // highlight.
        screen.Highlighted = -1;
      }
    }
    if (key.IsEsc()) break;
  }
  PlaceCursor(1, topRow + 14, LightGreen, Black);
}
