// The excitation selection screen on the in-memory console.
#include <algorithm>
#include <string>
#include <vector>

#include "nec/excitation_selection.h"
#include "terminal/codepage.h"
#include "segmentation/geometry_plan.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

// Row the screen is drawn from. The tests address its rows as offsets from here: the 14 rows fill
// Top to Top + 13, and a closed screen leaves the cursor on Top + 14.
constexpr int Top = 6;

// Records row 24 each time a key is read, to see messages that are gone
// once the screen closes.
class MessageRowConsole : public MemoryConsole {
 public:
  // The row is copied before the base class hands over the key, so each entry is what stood on the
  // screen while that key was awaited.
  int ReadKey(const TextScreen& screen) override {
    rowsAtKeys.push_back(screen.RowText(24));
    return MemoryConsole::ReadKey(screen);
  }
  // One entry for each read, oldest first. Nothing here empties it, so a test that runs several
  // cases must clear it before each.
  std::vector<std::string> rowsAtKeys;
};

class SelectionScreenTest : public ConsoleTest {
 protected:
  // The element and segment the screen shows in its information line.
  int ShownElement() const { return std::stoi(Cells(Top + 5, 52, 54)); }
  // The number fills columns 16 and 17, right-aligned; std::stoi skips the leading blank but
  // throws if the row holds no digits there, for instance when the screen was never drawn.
  int ShownSegment() const { return std::stoi(Cells(Top + 5, 16, 17)); }

  // The plan is made from Model when the screen opens, so elements have to be added before the
  // call. The keys must end by closing the screen, hence the {Esc} at the end of each key string.
  void Run(const std::string& keys, int limit = 10) {
    Drive(keys, [&] { SelectExcitations(PlanGeometry(Model), list, limit, Top, changed); });
  }

  // Kept from one Run to the next within a test; the tests that loop over Run press only arrows
  // and Esc, so their list stays empty.
  ExcitationList list;
  bool changed = false;
};

// Fills a row to the full 80 columns. The length is taken in characters, not bytes, because a
// glyph such as the column bar needs several bytes in UTF-8. The text may not exceed 80
// characters: the subtraction is unsigned and would wrap.
std::string Padded(const std::string& text) { return text + std::string(80 - DecodeUtf8(text).size(), ' '); }

TEST_F(SelectionScreenTest, LayoutRows) {
  // The 5 m wire gets 7 segments of 5 / 7 = 0.71429 m. Two steps up from segment 1 reach segment
  // 3, whose centre is at z = -2.5 + 2.5 * 0.71429 = -0.71429.
  Model.NominalSegmentLength = 0.75f;
  AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
  // This wire and the next run over the same line in opposite directions, so both touch node 1 of
  // element 0 and neither touches node 0.
  AddWire({0, 0, 2.5f}, {1, 0, 2.5f}, 0.001f, 0.001f);
  AddWire({1, 0, 2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
  // The selected segment is not the one the screen ends on: its cell must appear in the list while
  // the information line still says "Not selected" with zero volts.
  list.Entries[0] = {1, 2, 1.0, 0.0};
  list.Count = 1;
  Run("{Up}{Up}{Esc}");
  const std::string bar = CP(179);
  std::string header, cells = "  1  2";
  // Ten columns of six characters, one for each selectable segment, with a bar between neighbours
  // but none after the last.
  for (int i = 0; i < 9; ++i) header += " " + CP(238) + "  sg" + bar;
  header += " " + CP(238) + "  sg";
  for (int i = 1; i < 10; ++i) cells += bar + "      ";
  std::string nodeLine[2];
  for (int k = 0; k < 2; ++k) {
    nodeLine[k] = "  " + std::to_string(k) + " " + bar;
  }
  nodeLine[0] += "(  0.00000,  0.00000, -2.50000)" + bar;
  nodeLine[1] += "(  0.00000,  0.00000,  2.50000)" + bar;
  nodeLine[0] += "   ";
  nodeLine[1] += "  1" + bar + "  2";
  // Each node row has seven cells of three characters and a last one of four. Row 0 has no
  // connection, so its blanks start after cell 0; row 1 has two cells filled and starts one later.
  for (int m = 1; m < 7; ++m) nodeLine[0] += bar + "   ";
  for (int m = 2; m < 7; ++m) nodeLine[1] += bar + "   ";
  nodeLine[0] += bar + "    ";
  nodeLine[1] += bar + "    ";
  const std::vector<std::string> expected = {
      "               Select 10 segments to be excited:                     ",
      header,
      cells,
      "",
      "                      Segment Information                            ",
      "   Segment no.  3 (out of  7) of Major Element no.   0 Not selected",
      "   Segment excitation:  0.000000+j(  0.000000)Volt",
      "   Centre (x,y,z): (  0.00000,  0.00000, -0.71429) m   Length:   0.71429 m",
      "                      Major Element Information:                     ",
      "Node" + bar + "       Coordinate (x,y,z)      " + bar + "  Connected to Major elements:  ",
      nodeLine[0],
      nodeLine[1],
      "KEYS: <" + CP(26) + "/" + CP(27) + "> next/previous element; <" + CP(24) + "/" + CP(25) +
          "> next/previous segment;      ",
      "      <Ins/Del> select/unselect;   <F1> help;  <Esc> Quit            ",
  };
  // Comparing all 80 columns also catches text left over to the right of a shorter row.
  for (int r = 0; r < 14; ++r) EXPECT_EQ(Row(Top + r), Padded(expected[r])) << "row T+" << r;
  EXPECT_EQ(Cell(1, Top).Background, Red);
  EXPECT_EQ(Cell(1, Top + 12).Background, Green);
  EXPECT_EQ(Cell(7, Top + 2).Foreground, Yellow);
  EXPECT_EQ(ConWhereY(), Top + 14);
  // Moving between segments must not count as a change to the list.
  EXPECT_FALSE(changed);
}

TEST_F(SelectionScreenTest, NodeSharedByMoreThanEightShowsTheFirstEight) {
  Model.NominalSegmentLength = 1.0f;
  // All ten wires start at the origin, so node 0 of element 0 has nine neighbours, 1 to 9, one
  // more than the row has cells.
  for (int k = 0; k < 10; ++k) AddWire({0, 0, 0}, {float(k + 1), 1, 0}, 0.001f, 0.001f);
  Run("{Esc}");
  std::string cells = "  1";
  for (int m = 2; m <= 8; ++m) cells += CP(179) + "  " + std::to_string(m);
  // The four blanks are the rest of the eighth cell and the columns beyond it: neighbour 9 leaves
  // no trace.
  EXPECT_EQ(Cells(Top + 10, 38, 72), cells + "    ");
}

// Elements 0 and 2 are plates, 1 and 3 wires. The screen opens on the first wire, and stepping
// past either end wraps round, so Left from 1 gives 3.
TEST_F(SelectionScreenTest, StepsOverPlatesBothWays) {
  Model.NominalSegmentLength = 0.5f;
  AddPlate({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  AddWire({0, 0, 0}, {0, 0, 1}, 0.001f, 0.001f);
  AddPlate({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  AddWire({1, 0, 0}, {1, 0, 1}, 0.001f, 0.001f);
  const struct {
    const char* Keys;
    int Element;
  } cases[] = {
      {"", 1},
      {"{Right}", 3},
      {"{Right}{Right}", 1},
      {"{Left}", 3},
      {"{Left}{Left}", 1},
      {"{Right}{Left}", 1},
  };
  for (const auto& c : cases) {
    Run(std::string(c.Keys) + "{Esc}");
    EXPECT_EQ(ShownElement(), c.Element) << c.Keys;
  }
}

// The wires have 9 and 4 segments. Down from segment 1 wraps to 9; Right then cuts 9 to 4, the
// last of the shorter wire; Left keeps that 4 and does not go back to 9; Up from 4 on the short
// wire wraps to 1.
TEST_F(SelectionScreenTest, SegmentKeptBetweenWiresOfDifferentLength) {
  Model.NominalSegmentLength = 1.0f;
  AddWire({0, 0, 0}, {0, 0, 9}, 0.001f, 0.001f);
  AddWire({1, 0, 0}, {1, 0, 4}, 0.001f, 0.001f);
  const struct {
    const char* Keys;
    int Element, Segment;
  } cases[] = {
      {"{Down}", 0, 9},
      {"{Down}{Up}", 0, 1},
      {"{Down}{Right}", 1, 4},
      {"{Down}{Right}{Left}", 0, 4},
      {"{Down}{Right}{Up}", 1, 1},
  };
  for (const auto& c : cases) {
    Run(std::string(c.Keys) + "{Esc}");
    EXPECT_EQ(ShownElement(), c.Element) << c.Keys;
    EXPECT_EQ(ShownSegment(), c.Segment) << c.Keys;
  }
}

TEST_F(SelectionScreenTest, SelectUnselectAndVoltages) {
  Model.NominalSegmentLength = 1.0f;
  AddWire({0, 0, 0}, {0, 0, 5}, 0.001f, 0.001f);
  // Segments 1, 2 and 3 are selected in turn, then Down returns to 2 and Del removes it. Enter
  // alone accepts the offered voltage, 1.0 for the real part. The entry for segment 3 must move up
  // to index 1, leaving no gap.
  Run("{Ins}{Enter}{Enter}{Up}{Ins}2.5{Enter}-1{Enter}{Up}{Ins}{Enter}{Enter}{Down}{Del}{Esc}");
  ASSERT_EQ(list.Count, 2);
  EXPECT_EQ(list.Entries[0].Segment, 1);
  EXPECT_EQ(list.Entries[0].Real, 1.0);
  EXPECT_EQ(list.Entries[1].Segment, 3);
  EXPECT_TRUE(changed);
  EXPECT_EQ(Cells(Top + 2, 1, 20), "  0  1" + CP(179) + "  0  3" + CP(179) + "      ");
  // The screen closed on segment 2, just unselected.
  EXPECT_EQ(Cells(Top + 5, 56, 58), "Not");
}

TEST_F(SelectionScreenTest, EscOnTheImaginaryPartClosesTheScreen) {
  Model.NominalSegmentLength = 1.0f;
  AddWire({0, 0, 0}, {0, 0, 5}, 0.001f, 0.001f);
  // There is a single {Esc}: it has to take over the 3 just typed as the imaginary part and close
  // the screen as well.
  Run("{Up}{Ins}2{Enter}3{Esc}");
  ASSERT_EQ(list.Count, 1);
  EXPECT_EQ(list.Entries[0].Segment, 2);
  EXPECT_EQ(list.Entries[0].Real, 2.0);
  EXPECT_EQ(list.Entries[0].Imaginary, 3.0);
  EXPECT_EQ(ConWhereX(), 1);
  EXPECT_EQ(ConWhereY(), Top + 14);
}

// After a radiation pattern with 7 sources, a coupling computation may
// select 5: Ins is refused until Del has brought the list below 5.
TEST_F(SelectionScreenTest, LimitMessageAndTheDismissingKey) {
  MessageRowConsole recording;
  ConInstall(&recording);
  NormalColours();
  Model.NominalSegmentLength = 1.0f;
  AddWire({0, 0, 0}, {0, 0, 9}, 0.001f, 0.001f);
  // Segments 1 to 7 are taken, 8 and 9 free. Down from segment 1 wraps to 9, so the Ins there is
  // refused for the limit and not because the segment is already selected.
  for (int k = 0; k < 7; ++k) list.Entries[k] = {0, static_cast<int16_t>(k + 1), 1.0, 0.0};
  list.Count = 7;
  const std::string message = Padded("Only 5 segments may be selected.");
  const struct {
    const char* Keys;
    int Count, Segment, MessagesShown;
  } cases[] = {
      // Esc dismisses the message and closes the screen.
      {"{Down}{Ins}{Esc}", 7, 9, 1},
      // Up dismisses the message and moves.
      {"{Down}{Ins}{Up}{Esc}", 7, 1, 1},
      // Two Del bring the list to 5, still refused; a third lets Ins in.
      {"{Del}{Up}{Del}{Down}{Down}{Ins}{Up}{Up}{Up}{Del}{Down}{Down}{Down}{Ins}{Enter}{Enter}{Esc}",
       5, 9, 1},
  };
  for (const auto& c : cases) {
    // Each case works on a copy, so the deletions of one do not reach the next.
    ExcitationList start = list;
    recording.rowsAtKeys.clear();
    recording.ResetBeeps();
    recording.Type(std::string(c.Keys));
    SelectExcitations(PlanGeometry(Model), start, 5, Top, changed);
    EXPECT_EQ(recording.KeysLeft(), 0u) << c.Keys;
    EXPECT_EQ(start.Count, c.Count) << c.Keys;
    EXPECT_EQ(ShownSegment(), c.Segment) << c.Keys;
    int shown = 0;
    std::string previous;
    for (const std::string& row : recording.rowsAtKeys) {
      // Counts the times the message appears, not the reads during which it stands: an entry
      // counts only if the one before it differed.
      shown += row == message && previous != message;
      previous = row;
    }
    EXPECT_EQ(shown, c.MessagesShown) << c.Keys;
    EXPECT_EQ(recording.Beeps(), c.MessagesShown) << c.Keys;
    // The key that dismisses the message must also have blanked its row.
    EXPECT_EQ(Row(24), Padded("")) << c.Keys;
  }
  // The fixture's console has to be back before the local one is destroyed at the end of the test.
  ConInstall(&con);
}

// Two wires on one line are one wire to NEC: a segment NEC already has as a
// source is refused, whichever of the two wires it is picked on.
TEST_F(SelectionScreenTest, SecondSelectionOfOneNecSegmentIsRefused) {
  MessageRowConsole recording;
  ConInstall(&recording);
  NormalColours();
  // Segment 1 of element 0, z = 0 to 1, is selected first. On the reversed copy that stretch is
  // segment 5, reached with Down from 1, and is refused; its segment 1 lies at z = 4 to 5 and is
  // accepted, giving two entries.
  const struct {
    const char* Name;
    Vector3 CopyFrom, CopyTo;
    const char* Keys;
    int Count;
  } cases[] = {
      {"reversed copy, its last segment", {0, 0, 5}, {0, 0, 0}, "{Right}{Down}{Ins}{Esc}", 1},
      {"copy the same way, its first segment", {0, 0, 0}, {0, 0, 5}, "{Right}{Ins}{Esc}", 1},
      {"reversed copy, another segment", {0, 0, 5}, {0, 0, 0}, "{Right}{Ins}{Enter}{Enter}{Esc}", 2},
  };
  const std::string message =
      Padded("# NEC has one segment here: already selected as segment 1 of element 0.");
  for (const auto& c : cases) {
    ResetModelStore();
    Model.NominalSegmentLength = 1.0f;
    AddWire({0, 0, 0}, {0, 0, 5}, 0.001f, 0.001f);
    AddWire(c.CopyFrom, c.CopyTo, 0.001f, 0.001f);
    list = ExcitationList();
    recording.rowsAtKeys.clear();
    recording.ResetBeeps();
    recording.Type("{Ins}{Enter}{Enter}" + std::string(c.Keys));
    SelectExcitations(PlanGeometry(Model), list, 10, Top, changed);
    EXPECT_EQ(recording.KeysLeft(), 0u) << c.Name;
    EXPECT_EQ(list.Count, c.Count) << c.Name;
    const bool refused = c.Count == 1;
    // Exactly one read, the closing {Esc}, takes place while the refusal is shown.
    EXPECT_EQ(std::count(recording.rowsAtKeys.begin(), recording.rowsAtKeys.end(), message),
              refused ? 1 : 0)
        << c.Name;
    EXPECT_EQ(recording.Beeps(), refused ? 1 : 0) << c.Name;
    EXPECT_EQ(Row(24), Padded("")) << c.Name;
  }
  ConInstall(&con);
}

// Entries 0 and 2 are equal, and the later one wins. With Count cut to 2 the third entry is out of
// range though still stored, so index 0 is found. Element and segment must both match, otherwise
// the result is -1.
TEST_F(SelectionScreenTest, FindSelectedSearchesFromTheLast) {
  list.Entries[0] = {2, 5, 1, 0};
  list.Entries[1] = {3, 5, 1, 0};
  list.Entries[2] = {2, 5, 1, 0};
  list.Count = 3;
  EXPECT_EQ(FindSelected(list, 2, 5), 2);
  EXPECT_EQ(FindSelected(list, 3, 5), 1);
  EXPECT_EQ(FindSelected(list, 3, 4), -1);
  list.Count = 2;
  EXPECT_EQ(FindSelected(list, 2, 5), 0);
}

}  // namespace
