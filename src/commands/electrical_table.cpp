// "Edit loads, lines and ground.": a full-screen table of the model's wire
// material, its ground, its loads and its transmission lines.
#include "commands/electrical_table.h"

#include <cstdio>

#include "console/entry.h"
#include "console/key_help.h"
#include "console/number_format.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "modelfiles/electrical_file.h"
#include "terminal/console.h"
#include "segmentation/geometry_plan.h"

namespace {

constexpr int MessageRow = 24;
constexpr int MaterialRow = 3;
constexpr int GroundRow = 5;
constexpr int FirstItemRow = 9;
constexpr int ItemRows = 12;  // rows 9..20
constexpr int RealWidth = 11;

// Ground kinds as the table numbers them.
enum GroundChoice { NoGround, PerfectConnected, PerfectIsolated, RealSommerfeld, RealReflection };

// Folds three fields into the one number the user types; SetGroundNumber is the reverse. Connected
// counts only for a perfect ground and Method only for a real one.
int GroundNumber(const GroundRecord& g) {
  if (g.Kind == GroundKind::None) return NoGround;
  if (g.Kind == GroundKind::Perfect) return g.Connected ? PerfectConnected : PerfectIsolated;
  return g.Method == GroundMethod::SommerfeldNorton ? RealSommerfeld : RealReflection;
}

// Changes only the kind, the connection and the method. Permittivity, conductivity and radials
// stay, so going from 3 to 0 and back to 3 brings the earlier figures back.
void SetGroundNumber(GroundRecord& g, int number) {
  g.Kind = number == NoGround ? GroundKind::None : number <= PerfectIsolated ? GroundKind::Perfect : GroundKind::RealGround;
  g.Connected = number != PerfectIsolated;
  g.Method = number == RealReflection ? GroundMethod::Reflection : GroundMethod::SommerfeldNorton;
}

void WriteAt(int x, int y, int colour, const std::string& text) {
  PlaceCursor(x, y, colour, Black);
  ConWrite(text);
}

// A value as the table shows it: fixed with four decimals where that keeps
// its figures, else the shortest exponent form ("4.7E-06").
std::string Cell(long double value, int width) {
  const long double size = value < 0 ? -value : value;
  if (value == 0 || (size >= 0.001L && size < 1e6L)) return PadLeft(FormatShortest(value, width, width, 4), width);
  char text[32];
  // Of the width, six characters are set aside for a sign, the point and an exponent such as
  // "E-05". A width of 11 thus leaves five figures, and "-1.2346E-05" just fits.
  std::snprintf(text, sizeof text, "%.*G", width - 6, static_cast<double>(value));
  std::string shown = text;
  // Trailing zeros of the mantissa say nothing.
  const size_t exponent = shown.find('E');
  if (exponent != std::string::npos) {
    size_t end = exponent;
    while (end > 0 && shown[end - 1] == '0') --end;
    if (end > 0 && shown[end - 1] == '.') --end;
    shown.erase(end, exponent - end);
  }
  return PadLeft(shown, width);
}

// The centre of the segment as NEC places it, "(x,y,z)".
std::string PlaceText(const GeometryPlan& plan, const WireSegmentRef& at) {
  // These tests must come before PlaceWireSegment is called, so that it is asked only for a
  // segment that the wire has. Segment 0 marks a load spread over its whole wire, which has no
  // single centre to show.
  if (at.Element >= Model.ElementCount || !Model.Elements[at.Element].IsWire() || at.Segment < 1 ||
      at.Segment > Model.Elements[at.Element].Subdivisions[0]) {
    return at.Segment == 0 ? "the whole wire" : "no such segment";
  }
  const PlannedSegment place = PlaceWireSegment(plan, at.Element, at.Segment);
  return "(" + FormatFixed(place.Centre.x, 3) + "," + FormatFixed(place.Centre.y, 3) + "," +
         FormatFixed(place.Centre.z, 3) + ")";
}

constexpr KeyHelpLine TableKeys[] = {
    {"Tab, Right", "the next field of the row"},
    {"Shift+Tab, Left", "the field before"},
    {"Up, Down", "the row above or below"},
    {"Enter", "edit the field; Enter or Tab ends it, Esc keeps it"},
    {"Ins", "add a load (L) or a transmission line (T)"},
    {"Del", "remove the load or line of the row"},
    {"Esc", "back to the menu"},
};

// The table's rows: 0 material, 1 ground, then the loads, then the lines.
struct TableState {
  const GeometryPlan* Plan = nullptr;  // where NEC places the segments
  int Row = 0;
  int Column = 0;
  int Top = 0;  // the first item shown
};

int ItemCount() { return Model.Electrical.LoadCount + Model.Electrical.LineCount; }
int RowCount() { return 2 + ItemCount(); }

// Material: its conductivity; ground: kind, eps, sigma and the radials;
// a load: kind, element, segment, three values; a line: two places, Z0
// and length.
int ColumnsOf(int row) { return row == 0 ? 1 : 6; }

// Item numbers run through the loads first and then the lines: with 2 loads, item 2 is the first
// line. The row is blanked before the test for a missing item, so rows beyond the last item come
// out empty.
void DrawItem(const TableState& s, int item, int y) {
  FillRow(1, 80, y, ' ');
  const ElectricalModel& e = Model.Electrical;
  if (item >= ItemCount()) return;
  if (item < e.LoadCount) {
    const LoadRecord& l = e.Loads[item];
    // The screen numbers load kinds from 1 while the enumeration starts at 0; EditLoad makes the
    // same shift in reverse.
    WriteAt(1, y, LightCyan, "L" + PadLeft(std::to_string(static_cast<int>(l.Kind) + 1), 2));
    WriteAt(5, y, LightCyan, PadLeft(std::to_string(l.At.Element), 3));
    WriteAt(9, y, LightCyan, l.At.Segment == 0 ? "all" : PadLeft(std::to_string(l.At.Segment), 3));
    WriteAt(13, y, LightCyan, Cell(l.Resistance, RealWidth));
    // This column serves two fields, the reactance of an impedance load and the inductance of the
    // RLC kinds. They are stored apart, so changing the kind overwrites neither.
    WriteAt(25, y, LightCyan, Cell(l.Kind == LoadKind::Impedance ? l.Reactance : l.Inductance, RealWidth));
    WriteAt(37, y, LightCyan, l.Kind == LoadKind::Impedance ? std::string(RealWidth, ' ') : Cell(l.Capacitance, RealWidth));
    WriteAt(49, y, Yellow, PlaceText(*s.Plan, l.At));
    return;
  }
  const LineRecord& t = e.Lines[item - e.LoadCount];
  WriteAt(1, y, LightCyan, "T");
  WriteAt(5, y, LightCyan, PadLeft(std::to_string(t.From.Element), 3));
  WriteAt(9, y, LightCyan, PadLeft(std::to_string(t.From.Segment), 3));
  WriteAt(13, y, LightCyan, PadLeft(std::to_string(t.To.Element), 3));
  WriteAt(17, y, LightCyan, PadLeft(std::to_string(t.To.Segment), 3));
  WriteAt(21, y, LightCyan, Cell(t.Impedance, RealWidth));
  WriteAt(33, y, LightCyan, Cell(t.Length, RealWidth));
  // Only the first end of a line has its position shown.
  WriteAt(49, y, Yellow, PlaceText(*s.Plan, t.From));
}

// Repaints the whole screen from the model, which also wipes any message. Values are written over
// the gaps left in the label texts, so each label has to be drawn before its value. The column
// positions are repeated in the Edit functions and in PlaceOfCell, and all three must change
// together.
void DrawTable(const TableState& s) {
  NormalColours();
  ConClearScreen();
  WriteAt(1, 1, White, "                         LOADS, LINES AND GROUND");
  const ElectricalModel& e = Model.Electrical;
  WriteAt(1, MaterialRow, LightGreen, "Wire conductivity:             S/m  (0 perfect; copper 5.8E7, aluminium 3.5E7,");
  WriteAt(1, MaterialRow + 1, LightGreen, "                                     brass 1.6E7, stainless steel 1.4E6)");
  WriteAt(20, MaterialRow, LightCyan, Cell(MaterialConductivity(e.Material), RealWidth));
  WriteAt(1, GroundRow, LightGreen, "Ground   eps      sigma S/m  radials  length m   radius m");
  const GroundRecord& g = e.Ground;
  // The pieces add up to the columns of GroundCells: 3 characters and 3 spaces put the
  // permittivity at column 7, its 6 characters and a space put the conductivity at 14, and so on
  // to the radius at 45.
  WriteAt(1, GroundRow + 1, LightCyan,
          PadLeft(std::to_string(GroundNumber(g)), 3) + "   " + Cell(g.Permittivity, 6) + " " +
              Cell(g.Conductivity, RealWidth) + "  " + PadLeft(std::to_string(g.Radials), 5) + "   " +
              Cell(g.RadialLength, 9) + " " + Cell(g.RadialRadius, 9));
  WriteAt(1, GroundRow + 2, LightGreen,
          "  0 none, 1/2 perfect connected/isolated, 3 real Sommerfeld-Norton, 4 real reflection");
  WriteAt(1, FirstItemRow - 1, LightGreen, "L/T  E   S  R ohm       L H / X ohm C F           place of the segment (m)");
  for (int k = 0; k < ItemRows; ++k) DrawItem(s, s.Top + k, FirstItemRow + k);
  WriteAt(1, 21, LightGreen, "Loads: 1 series RLC, 2 parallel RLC, 3 R+jX, 4/5 series/parallel RLC per metre;");
  WriteAt(1, 22, LightGreen, "lines T: E1 S1 E2 S2 Z0 (negative: crossed) length (0: the straight distance)");
  WriteAt(1, 25, Yellow, "KEYS: <Enter> edit; <Tab/arrows> move; <Ins> add; <Del> remove; <Esc> done");
}

// Shows the text with a beep and then restores the colours, so that the caller can go on drawing
// or editing. It stays on the screen until the row is written again, as by the next DrawTable.
void Message(const std::string& text) {
  const TextColours saved = ConColours();
  PlaceCursor(1, MessageRow, LightMagenta, Black);
  FillRow(1, 79, MessageRow, ' ');
  PlaceCursor(1, MessageRow, LightMagenta, Black);
  Beep();
  ConWrite("# " + text);
  ConSetColours(saved);
}

// The value is written back whichever key ended the field, so what Esc leaves behind depends on
// what ReadRealInRange leaves in typed.
TerminatingKey EditReal(float& value, int width, int x, int y, const ValueRange& range) {
  long double typed = value;
  const TerminatingKey key = ReadRealInRange(typed, width, 4, x, y, MessageRow, range.Low, range.High);
  value = static_cast<float>(typed);
  return key;
}

// The cast back to 16 bits is not checked, so the bounds passed in must fit that type.
TerminatingKey EditWhole(int16_t& value, int width, int x, int y, int low, int high) {
  int32_t typed = value;
  const TerminatingKey key = ReadIntegerInRange(typed, width, x, y, MessageRow, low, high);
  value = static_cast<int16_t>(typed);
  return key;
}

// An element number: it must name a wire element of the model.
TerminatingKey EditElement(WireSegmentRef& at, int x, int y) {
  for (;;) {
    const TerminatingKey key = EditWhole(at.Element, 3, x, y, 0, Model.ElementCount - 1);
    // The loop ends only on a wire element. Until then the rejected number stands in the record
    // and is what the field offers again.
    if (Model.Elements[at.Element].IsWire()) {
      at.Of = Model.Elements[at.Element].Subdivisions[0];
      // The segment has to exist on the new wire: segment 9 moved to a wire of 5 segments becomes
      // 5. A whole-wire load keeps its 0.
      if (at.Segment > at.Of) at.Segment = at.Of;
      return key;
    }
    Message("Element " + std::to_string(at.Element) + " is not a wire element.  Try again.");
  }
}

TerminatingKey EditSegment(WireSegmentRef& at, int x, int y) {
  return EditWhole(at.Segment, 3, x, y, 1, Model.Elements[at.Element].Subdivisions[0]);
}

TerminatingKey EditMaterial() {
  float sigma = MaterialConductivity(Model.Electrical.Material);
  // The lower limit is 0 instead of that of MaterialConductivityRange, because 0 is how the user
  // asks for a perfect conductor here.
  const TerminatingKey key = EditReal(sigma, RealWidth, 20, MaterialRow, {0, MaterialConductivityRange.High});
  MaterialRecord material{sigma == 0 ? MaterialKind::Perfect : MaterialKind::Conductivity, sigma};
  for (const MaterialName& name : MaterialNames) {
    // The comparison is exact, so typing the very conductivity of a named material stores the
    // name, and a slightly different figure stays a plain conductivity. Zero is left out so that
    // it remains perfect.
    if (sigma != 0 && name.Conductivity == sigma) material = {name.Kind, 0};
  }
  Model.Electrical.Material = material;
  return key;
}

TerminatingKey EditGround(int column) {
  GroundRecord& g = Model.Electrical.Ground;
  const int y = GroundRow + 1;
  switch (column) {
    case 0: {
      int16_t number = static_cast<int16_t>(GroundNumber(g));
      const TerminatingKey key = EditWhole(number, 3, 1, y, NoGround, RealReflection);
      SetGroundNumber(g, number);
      return key;
    }
    case 1: return EditReal(g.Permittivity, 6, 7, y, PermittivityRange);
    case 2: return EditReal(g.Conductivity, RealWidth, 14, y, GroundConductivityRange);
    // The three radial fields accept 0, unlike a range that starts at its own lower limit, so they
    // can be emptied again in the table.
    case 3: return EditWhole(g.Radials, 5, 27, y, 0, static_cast<int>(RadialCountRange.High));
    case 4: return EditReal(g.RadialLength, 9, 35, y, {0, RadialLengthRange.High});
    default: return EditReal(g.RadialRadius, 9, 45, y, {0, RadialRadiusRange.High});
  }
}

// Edits one cell of a load in place. The column numbers and screen positions are those of
// LoadCells, and the meaning of columns 2, 4 and 5 depends on the load's kind.
TerminatingKey EditLoad(LoadRecord& l, int column, int y) {
  switch (column) {
    case 0: {
      int16_t kind = static_cast<int16_t>(static_cast<int>(l.Kind) + 1);
      const TerminatingKey key = EditWhole(kind, 2, 2, y, 1, 5);
      l.Kind = static_cast<LoadKind>(kind - 1);
      const bool perMetre = l.Kind == LoadKind::SeriesPerMetre || l.Kind == LoadKind::ParallelPerMetre;
      // Per-metre kinds cover the whole wire, which is stored as segment 0. The next line undoes
      // this when the kind changes back, because the other kinds need a real segment and 0 would
      // name none.
      if (perMetre) l.At.Segment = 0;
      if (!perMetre && l.At.Segment == 0) l.At.Segment = 1;
      return key;
    }
    case 1: return EditElement(l.At, 5, y);
    case 2:
      // There is no segment to choose on a whole wire. Answering as if Tab had been pressed makes
      // the main loop step to the next cell, so Enter does not get stuck here. The empty
      // capacitance cell of an impedance load does the same.
      if (l.At.Segment == 0) return TerminatingKey{KeyTab, 0};
      return EditSegment(l.At, 9, y);
    case 3: return EditReal(l.Resistance, RealWidth, 13, y, ResistanceRange);
    case 4:
      return l.Kind == LoadKind::Impedance ? EditReal(l.Reactance, RealWidth, 25, y, ReactanceRange)
                                           : EditReal(l.Inductance, RealWidth, 25, y, InductanceRange);
    default:
      if (l.Kind == LoadKind::Impedance) return TerminatingKey{KeyTab, 0};
      return EditReal(l.Capacitance, RealWidth, 37, y, CapacitanceRange);
  }
}

TerminatingKey EditLine(LineRecord& t, int column, int y) {
  switch (column) {
    case 0: return EditElement(t.From, 5, y);
    case 1: return EditSegment(t.From, 9, y);
    case 2: return EditElement(t.To, 13, y);
    case 3: return EditSegment(t.To, 17, y);
    case 4:
      // The range takes in both signs and therefore 0 as well, so 0 has to be asked for again by
      // hand.
      for (;;) {
        const TerminatingKey key = EditReal(t.Impedance, RealWidth, 21, y, LineImpedanceRange);
        if (t.Impedance != 0) return key;
        Message("A line's impedance is not 0.  Try again.");
      }
    default: return EditReal(t.Length, RealWidth, 33, y, LineLengthRange);
  }
}

// A new item after the others of its kind, on the first wire's middle.
void AddItem(TableState& s, std::string& notice) {
  PlaceCursor(1, 23, LightGreen, Black);
  ConWrite("Add a (L)oad or a transmission line (T)");
  const char kind = AskKey("LT");
  FillRow(1, 79, 23, ' ');
  int wire = 0;
  while (wire < Model.ElementCount && !Model.Elements[wire].IsWire()) ++wire;
  if (wire == Model.ElementCount) {
    notice = "The model has no wire element to put it on.";
    return;
  }
  ElectricalModel& e = Model.Electrical;
  // Rounds up to the middle segment: 5 segments give 3, 4 give 2, and a single one gives 1.
  const int16_t middle = static_cast<int16_t>((Model.Elements[wire].Subdivisions[0] + 1) / 2);
  const WireSegmentRef at{static_cast<int16_t>(wire), middle, Model.Elements[wire].Subdivisions[0]};
  if (kind == 'L') {
    if (e.LoadCount == MaxLoads) {
      notice = "A model holds at most " + std::to_string(MaxLoads) + " loads.";
      return;
    }
    // The slot may still hold a load that RemoveItem left behind the end of the list, so it is
    // reset before use.
    e.Loads[e.LoadCount] = LoadRecord{};
    e.Loads[e.LoadCount].At = at;
    // The count is used before it grows, so the cursor lands on the new load. With 2 loads present
    // it goes to row 4, and the rows of all lines move down by one.
    s.Row = 2 + e.LoadCount++;
  } else {
    if (e.LineCount == MaxLines) {
      notice = "A model holds at most " + std::to_string(MaxLines) + " lines.";
      return;
    }
    LineRecord line;
    line.From = at;
    // Both ends start on the same segment. LineToItself keeps the table open until the user has
    // moved one of them.
    line.To = at;
    e.Lines[e.LineCount++] = line;
    // The count has already grown here, hence 1 and not 2: with 2 loads and the first line just
    // added, ItemCount is 3 and the line stands in row 4.
    s.Row = 1 + ItemCount();
  }
  s.Column = 0;
}

void RemoveItem(TableState& s) {
  ElectricalModel& e = Model.Electrical;
  const int item = s.Row - 2;
  // The material and ground rows give a negative item and cannot be removed.
  if (item < 0) return;
  if (item < e.LoadCount) {
    // The later items move up one place, which keeps their order and leaves no gap in the array.
    for (int k = item; k + 1 < e.LoadCount; ++k) e.Loads[k] = e.Loads[k + 1];
    --e.LoadCount;
  } else {
    for (int k = item - e.LoadCount; k + 1 < e.LineCount; ++k) e.Lines[k] = e.Lines[k + 1];
    --e.LineCount;
  }
  // Removing the bottom row would leave the cursor below the table. When no items are left it
  // comes to rest on the ground row.
  if (s.Row >= RowCount()) s.Row = RowCount() - 1;
}

// A line from a segment to itself is mended before the table closes.
// The words of the message, "" when every line has two ends.
std::string LineToItself() {
  // Reports the first such line only, numbered from 1 among the lines; further ones turn up at the
  // next attempt to leave.
  const ElectricalModel& e = Model.Electrical;
  for (int k = 0; k < e.LineCount; ++k) {
    if (e.Lines[k].From.Element == e.Lines[k].To.Element && e.Lines[k].From.Segment == e.Lines[k].To.Segment) {
      return "Line " + std::to_string(k + 1) + " joins a segment to itself: give it another end.";
    }
  }
  return "";
}

// Where cell `column` of table row `row` stands: its first column, its
// width and its screen row.
struct CellPlace {
  int X = 1;
  int Width = 1;
  int Y = 1;
};

CellPlace PlaceOfCell(const TableState& s) {
  static constexpr int GroundCells[6][2] = {{1, 3}, {7, 6}, {14, 11}, {27, 5}, {35, 9}, {45, 9}};
  static constexpr int LoadCells[6][2] = {{2, 2}, {5, 3}, {9, 3}, {13, 11}, {25, 11}, {37, 11}};
  static constexpr int LineCells[6][2] = {{5, 3}, {9, 3}, {13, 3}, {17, 3}, {21, 11}, {33, 11}};
  if (s.Row == 0) return {20, RealWidth, MaterialRow};
  if (s.Row == 1) return {GroundCells[s.Column][0], GroundCells[s.Column][1], GroundRow + 1};
  // Two fixed rows come before the items, and Top items are scrolled out above: row 14 with Top at
  // 1 is screen row 9 + 14 - 2 - 1 = 20, the last item row.
  const int y = FirstItemRow + s.Row - 2 - s.Top;
  const auto& cells = s.Row - 2 < Model.Electrical.LoadCount ? LoadCells : LineCells;
  return {cells[s.Column][0], cells[s.Column][1], y};
}

// The cell the cursor is on, in the colours of a chosen cell.
void HighlightCell(const TableState& s) {
  const CellPlace cell = PlaceOfCell(s);
  // The cell's text is read back from the screen instead of being formatted again, so DrawTable
  // must have run first. Screen columns count from 1 and string positions from 0, hence the 1
  // taken off below.
  const std::string row = ConScreen().RowText(cell.Y);
  WriteAt(cell.X, cell.Y, White, "");
  ConTextBackground(Cyan);
  ConWrite(row.substr(static_cast<size_t>(cell.X - 1), static_cast<size_t>(cell.Width)));
  NormalColours();
  ConGotoXY(cell.X, cell.Y);
}

TerminatingKey EditCell(const TableState& s) {
  // Material and ground have fixed screen rows of their own, so y matters only for items.
  const int y = s.Row >= 2 ? FirstItemRow + s.Row - 2 - s.Top : 0;
  if (s.Row == 0) return EditMaterial();
  if (s.Row == 1) return EditGround(s.Column);
  if (s.Row - 2 < Model.Electrical.LoadCount) return EditLoad(Model.Electrical.Loads[s.Row - 2], s.Column, y);
  return EditLine(Model.Electrical.Lines[s.Row - 2 - Model.Electrical.LoadCount], s.Column, y);
}

TerminatingKey ReadTableKey() {
  const int ch = ConReadKey();
  // A first code of 0 announces an extended key, such as an arrow, whose own code needs a second
  // read. Without it that code would be taken for the next key press.
  if (ch == 0) return TerminatingKey{0, ConReadKey()};
  return TerminatingKey{ch, 0};
}

// Moves the cursor as a key asks; false for a key that is no move.
bool Move(TableState& s, const TerminatingKey& key) {
  // Sideways moves wrap within the row and vertical ones around the whole table. Adding the count
  // less 1 steps back without going negative: from column 0 of 6, (0 + 5) % 6 is 5.
  const int columns = ColumnsOf(s.Row);
  // Enter counts as a move for the sake of fields that were ended with it. The main loop tests for
  // a bare Enter before it calls this, so there Enter opens the cell instead.
  if (key.Is(KeyTab) || key.Is(KeyEnter) || key.IsExtended(ExtRight)) {
    s.Column = (s.Column + 1) % columns;
  } else if (key.IsExtended(ExtShiftTab) || key.IsExtended(ExtLeft)) {
    s.Column = (s.Column + columns - 1) % columns;
  } else if (key.IsExtended(ExtUp) || key.IsExtended(ExtDown)) {
    s.Row = (s.Row + (key.IsExtended(ExtUp) ? RowCount() - 1 : 1)) % RowCount();
    // The material row has a single column, so a cursor coming from column 4 has to return to 0.
    if (s.Column >= ColumnsOf(s.Row)) s.Column = 0;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void EditElectricalTable() {
  const GeometryPlan plan = PlanGeometry(Model);  // the geometry does not change here
  KeyHelpScope help("Loads, lines and ground", TableKeys);
  TableState s;
  s.Plan = &plan;
  // The encoded form of the starting state serves for comparison, so one test covers every field
  // without each edit having to report a change.
  const std::string before = EncodeElectricalFile(Model.Electrical);
  std::string notice;  // a message shown once the table is drawn again
  for (;;) {
    // Scrolls just far enough to show the chosen item: row 14 is item 12, which with 12 rows
    // showing moves Top from 0 to 1. The material and ground rows are always visible and leave Top
    // alone.
    if (s.Row >= 2 && s.Row - 2 < s.Top) s.Top = s.Row - 2;
    if (s.Row >= 2 && s.Row - 2 >= s.Top + ItemRows) s.Top = s.Row - 2 - ItemRows + 1;
    DrawTable(s);
    // The message has to follow DrawTable, which clears the screen, and it is emptied so that it
    // shows for one pass only.
    if (!notice.empty()) Message(notice);
    notice.clear();
    HighlightCell(s);
    const TerminatingKey key = ReadTableKey();
    if (key.Is(KeyEnter)) {
      // The field ends with the key that moves on from it; Esc keeps the
      // cursor on it.
      const TerminatingKey ended = EditCell(s);
      if (!ended.IsEsc()) Move(s, ended);
    } else if (Move(s, key)) {
    } else if (key.IsExtended(ExtIns)) {
      AddItem(s, notice);
    } else if (key.IsExtended(ExtDel)) {
      RemoveItem(s);
    } else if (key.IsEsc()) {
      notice = LineToItself();
      // Esc is refused while a line still joins a segment to itself; the notice then appears on
      // the next pass.
      if (notice.empty()) break;
    } else {
      Beep();
    }
    // The flag is only ever lowered here: putting a value back as it was does not mark the model
    // as saved again. Edits are in the model at once, so leaving with Esc discards nothing.
    if (EncodeElectricalFile(Model.Electrical) != before) Model.ModelSaved = false;
  }
  NormalColours();
  ConClearScreen();
}

// Offers the NEC file as the next step whether or not anything was changed.
MenuItem EditElectricalCommand() {
  EditElectricalTable();
  return MenuItem::CreateNecFile;
}
