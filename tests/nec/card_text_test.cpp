// Card text of the geometry section and of the control cards, in the comma
// and the column layout.
#include <functional>
#include <string>
#include <vector>

#include "nec/card_layout.h"
#include "nec/control_statements.h"
#include "nec/geometry_cards.h"
#include "segmentation/count.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

// A plate put into the store as segmentation leaves it: nodes in order,
// the given subdivisions per span, chords added by the test.
int PutPlate(std::vector<Vector3> nodes, std::vector<int> subdivisions) {
  int n = Model.ElementCount++;
  MajorElement& e = Model.Elements[n];
  e = MajorElement();
  e.NodeCount = static_cast<int16_t>(nodes.size());
  for (size_t k = 0; k < nodes.size(); ++k) {
    e.Nodes[k] = nodes[k];
    // One subdivision count is read per node, since a closed outline has as many spans as corners.
    // Counts are narrowed to eight bits and must not exceed 255.
    e.Subdivisions[k] = static_cast<uint8_t>(subdivisions[k]);
  }
  // This comes after the loop, when all nodes and counts are in place. The chord tables are
  // emptied so that chords left in this slot cannot add cards.
  ComputeSpans(e);
  Model.ChordsA[n] = ChordTable();
  Model.ChordsB[n] = ChordTable();
  return n;
}

// Chords are stored from index 1 on, because the count is raised before it serves as the index. A
// reference such as {1, 1} names a span and a point along it: on the square with two subdivisions
// per span it is (1, 0.5, 0), halfway from node 1 to node 2, and {3, 1} is (0, 0.5, 0) on the
// closing span.
void AddChord(ChordTable& table, int segments, BoundaryPointRef start, BoundaryPointRef end) {
  int k = ++table.ChordCount;
  table.ChordSegments[k] = static_cast<uint8_t>(segments);
  table.ChordStart[k] = start;
  table.ChordEnd[k] = end;
}

std::string Geometry(const CardLayout& layout) {
  Deck deck;
  deck.Layout = layout;
  WriteGeometryCards(deck, PlanGeometry(Model));
  return deck.Text;
}

// Build is a function because all cases share the one global Model: it runs only when the test
// reaches the case. Comma and Column are the complete expected texts, line ends included.
struct GeometryCase {
  const char* Name;
  std::function<void()> Build;
  std::string Comma;
  std::string Column;
};

// Span k goes from node k to the next, the last one back to node 0. Two subdivisions cut a side
// into segments of 0.5, and the expected radius 0.079577 equals 0.5 / (2 pi).
const Vector3 Square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

std::vector<GeometryCase> GeometryCases() {
  return {
      {"seven-segment wire",
       [] {
         // Length 5 over 0.75 is 6.67, which becomes seven whole segments.
         Model.NominalSegmentLength = 0.75f;
         AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
       },
       "GW0,7,0.00000,0.00000,-2.50000,0.00000,0.00000,2.50000,0.001000\r\n",
       "GW  0    7   0.00000   0.00000  -2.50000   0.00000   0.00000   2.50000  0.001000\r\n"},
      {"tapered five-segment wire",
       [] {
         // Five segments have four steps between them, so the ratio of neighbouring radii on the
         // GC card is (0.002 / 0.001) ^ (1/4) = 1.189207. The zero radius on the GW card is NEC's
         // sign that a GC card with the taper follows.
         Model.NominalSegmentLength = 1.0f;
         AddWire({0, 0, 0}, {0, 0, 5}, 0.001f, 0.002f);
       },
       "GW0,5,0.00000,0.00000,0.00000,0.00000,0.00000,5.00000,0.000000\r\n"
       "GC0,0,1.189207,0.001000,0.002000\r\n",
       "GW  0    5   0.00000   0.00000   0.00000   0.00000   0.00000   5.00000  0.000000\r\n"
       "GC  0    0  1.189207  0.001000  0.002000\r\n"},
      {"one-segment wire with different radii gets the mean",
       [] {
         // A wire of 0.5 is shorter than the nominal length and gets one segment. With no step
         // between segments there is no ratio to write, so no GC card follows and the radius is
         // (0.001 + 0.003) / 2 = 0.002.
         Model.NominalSegmentLength = 1.0f;
         AddWire({0, 0, 0}, {0.5f, 0, 0}, 0.001f, 0.003f);
       },
       "GW0,1,0.00000,0.00000,0.00000,0.50000,0.00000,0.00000,0.002000\r\n",
       "GW  0    1   0.00000   0.00000   0.00000   0.50000   0.00000   0.00000  0.002000\r\n"},
      {"wire entered twice is written once",
       [] {
         Model.NominalSegmentLength = 0.5f;
         AddWire({0, 0, 0}, {0, 0, 1}, 0.001f, 0.001f);
         // The same line in the opposite direction: the first entry decides, so the card keeps its
         // direction and its radius 0.001.
         AddWire({0, 0, 1}, {0, 0, 0}, 0.004f, 0.004f);
       },
       "GW0,2,0.00000,0.00000,0.00000,0.00000,0.00000,1.00000,0.001000\r\n",
       "GW  0    2   0.00000   0.00000   0.00000   0.00000   0.00000   1.00000  0.001000\r\n"},
      {"shared plate edge written once with the lower tag",
       [] {
         Model.NominalSegmentLength = 0.5f;
         PutPlate({Square[0], Square[1], Square[2], Square[3]}, {2, 2, 2, 2});
         // The closing span of this plate, from (1, 1, 0) to (1, 0, 0), is span 1 of the first
         // plate reversed. It is left out, so four cards have tag 0 and three have tag 1.
         PutPlate({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, {2, 2, 2, 2});
       },
       "GW0,2,0.00000,0.00000,0.00000,1.00000,0.00000,0.00000,0.079577\r\n"
       "GW0,2,1.00000,0.00000,0.00000,1.00000,1.00000,0.00000,0.079577\r\n"
       "GW0,2,1.00000,1.00000,0.00000,0.00000,1.00000,0.00000,0.079577\r\n"
       "GW0,2,0.00000,1.00000,0.00000,0.00000,0.00000,0.00000,0.079577\r\n"
       "GW1,2,1.00000,0.00000,0.00000,2.00000,0.00000,0.00000,0.079577\r\n"
       "GW1,2,2.00000,0.00000,0.00000,2.00000,1.00000,0.00000,0.079577\r\n"
       "GW1,2,2.00000,1.00000,0.00000,1.00000,1.00000,0.00000,0.079577\r\n",
       "GW  0    2   0.00000   0.00000   0.00000   1.00000   0.00000   0.00000  0.079577\r\n"
       "GW  0    2   1.00000   0.00000   0.00000   1.00000   1.00000   0.00000  0.079577\r\n"
       "GW  0    2   1.00000   1.00000   0.00000   0.00000   1.00000   0.00000  0.079577\r\n"
       "GW  0    2   0.00000   1.00000   0.00000   0.00000   0.00000   0.00000  0.079577\r\n"
       "GW  1    2   1.00000   0.00000   0.00000   2.00000   0.00000   0.00000  0.079577\r\n"
       "GW  1    2   2.00000   0.00000   0.00000   2.00000   1.00000   0.00000  0.079577\r\n"
       "GW  1    2   2.00000   1.00000   0.00000   1.00000   1.00000   0.00000  0.079577\r\n"},
      {"plate side on an earlier wire is written as that wire",
       [] {
         Model.NominalSegmentLength = 0.5f;
         // The wire has to go in before the plate. As the earlier element it keeps tag 0 and
         // radius 0.002 for the line it shares with the plate's span 0.
         AddWire({0, 0, 0}, {1, 0, 0}, 0.002f, 0.002f);
         PutPlate({Square[0], Square[1], Square[2], Square[3]}, {2, 2, 2, 2});
       },
       "GW0,2,0.00000,0.00000,0.00000,1.00000,0.00000,0.00000,0.002000\r\n"
       "GW1,2,1.00000,0.00000,0.00000,1.00000,1.00000,0.00000,0.079577\r\n"
       "GW1,2,1.00000,1.00000,0.00000,0.00000,1.00000,0.00000,0.079577\r\n"
       "GW1,2,0.00000,1.00000,0.00000,0.00000,0.00000,0.00000,0.079577\r\n",
       "GW  0    2   0.00000   0.00000   0.00000   1.00000   0.00000   0.00000  0.002000\r\n"
       "GW  1    2   1.00000   0.00000   0.00000   1.00000   1.00000   0.00000  0.079577\r\n"
       "GW  1    2   1.00000   1.00000   0.00000   0.00000   1.00000   0.00000  0.079577\r\n"
       "GW  1    2   0.00000   1.00000   0.00000   0.00000   0.00000   0.00000  0.079577\r\n"},
      {"ChordsB chord crossing no ChordsA chord is one one-segment card",
       [] {
         Model.NominalSegmentLength = 0.5f;
         int p = PutPlate({Square[0], Square[1], Square[2], Square[3]}, {2, 2, 2, 2});
         // The expected card runs from (0, 0.5, 0) to (1, 0.5, 0), that is from the chord's end
         // reference to its start, the reverse of the order given here.
         AddChord(Model.ChordsB[p], 1, {1, 1}, {3, 1});
       },
       "GW0,2,0.00000,0.00000,0.00000,1.00000,0.00000,0.00000,0.079577\r\n"
       "GW0,2,1.00000,0.00000,0.00000,1.00000,1.00000,0.00000,0.079577\r\n"
       "GW0,2,1.00000,1.00000,0.00000,0.00000,1.00000,0.00000,0.079577\r\n"
       "GW0,2,0.00000,1.00000,0.00000,0.00000,0.00000,0.00000,0.079577\r\n"
       "GW0,1,0.00000,0.50000,0.00000,1.00000,0.50000,0.00000,0.079577\r\n",
       "GW  0    2   0.00000   0.00000   0.00000   1.00000   0.00000   0.00000  0.079577\r\n"
       "GW  0    2   1.00000   0.00000   0.00000   1.00000   1.00000   0.00000  0.079577\r\n"
       "GW  0    2   1.00000   1.00000   0.00000   0.00000   1.00000   0.00000  0.079577\r\n"
       "GW  0    2   0.00000   1.00000   0.00000   0.00000   0.00000   0.00000  0.079577\r\n"
       "GW  0    1   0.00000   0.50000   0.00000   1.00000   0.50000   0.00000  0.079577\r\n"},
      {"crossing chords break at the crossed chord's segment junction",
       [] {
         Model.NominalSegmentLength = 0.5f;
         int p = PutPlate({Square[0], Square[1], Square[2], Square[3]}, {2, 2, 2, 2});
         // This chord runs from (0.5, 0, 0) to (0.5, 1, 0), and its two segments meet at (0.5,
         // 0.5, 0). The ChordsB chord is broken at that point because NEC connects wires only at
         // segment ends. In the expected text the ChordsB cards come before the ChordsA card.
         AddChord(Model.ChordsA[p], 2, {0, 1}, {2, 1});
         AddChord(Model.ChordsB[p], 2, {1, 1}, {3, 1});
       },
       "GW0,2,0.00000,0.00000,0.00000,1.00000,0.00000,0.00000,0.079577\r\n"
       "GW0,2,1.00000,0.00000,0.00000,1.00000,1.00000,0.00000,0.079577\r\n"
       "GW0,2,1.00000,1.00000,0.00000,0.00000,1.00000,0.00000,0.079577\r\n"
       "GW0,2,0.00000,1.00000,0.00000,0.00000,0.00000,0.00000,0.079577\r\n"
       "GW0,1,0.00000,0.50000,0.00000,0.50000,0.50000,0.00000,0.079577\r\n"
       "GW0,1,0.50000,0.50000,0.00000,1.00000,0.50000,0.00000,0.079577\r\n"
       "GW0,2,0.50000,0.00000,0.00000,0.50000,1.00000,0.00000,0.079577\r\n",
       "GW  0    2   0.00000   0.00000   0.00000   1.00000   0.00000   0.00000  0.079577\r\n"
       "GW  0    2   1.00000   0.00000   0.00000   1.00000   1.00000   0.00000  0.079577\r\n"
       "GW  0    2   1.00000   1.00000   0.00000   0.00000   1.00000   0.00000  0.079577\r\n"
       "GW  0    2   0.00000   1.00000   0.00000   0.00000   0.00000   0.00000  0.079577\r\n"
       "GW  0    1   0.00000   0.50000   0.00000   0.50000   0.50000   0.00000  0.079577\r\n"
       "GW  0    1   0.50000   0.50000   0.00000   1.00000   0.50000   0.00000  0.079577\r\n"
       "GW  0    2   0.50000   0.00000   0.00000   0.50000   1.00000   0.00000  0.079577\r\n"},
      // A number that fills its column keeps a blank before it, taken from
      // the field before it; only after a full field is one put in.
      {"a coordinate too wide for its column pushes the rest right",
       [] {
         Model.NominalSegmentLength = 1.0f;
         // 10000.00000 has eleven characters for a column of ten. The field before gives up one
         // blank, so each of the two wide numbers moves what follows by one position, and the line
         // ends at 82 characters instead of 80.
         AddWire({10000, 0, 0}, {10000, 0, -1}, 0.01f, 0.01f);
       },
       "GW0,1,10000.00000,0.00000,0.00000,10000.00000,0.00000,-1.00000,0.010000\r\n",
       "GW  0   1 10000.00000   0.00000  0.00000 10000.00000   0.00000  -1.00000  0.010000\r\n"},
      {"a coordinate that fills its column is kept apart from the one before",
       [] {
         Model.NominalSegmentLength = 1.0f;
         // -100.00000 has exactly ten characters. The first takes its blank from the 0.00000
         // before it; the second follows a full field, so a blank is inserted and the rest moves
         // by one, 81 characters in all.
         AddWire({0, 0, -100}, {-100, 0, -100}, 0.01f, 0.01f);
       },
       "GW0,100,0.00000,0.00000,-100.00000,-100.00000,0.00000,-100.00000,0.010000\r\n",
       "GW  0  100   0.00000  0.00000 -100.00000 -100.00000  0.00000 -100.00000  0.010000\r\n"},
      {"numbers that fill their columns one after another",
       [] {
         Model.NominalSegmentLength = 1.0f;
         // Only the first -100.00000 finds a spare blank, in the segment count. 1000.00000 follows
         // a full field both times, and the single blank before -10.00000 is needed there, so
         // three blanks are inserted and the line has 83 characters.
         AddWire({-100, 1000, -10}, {-100, 1000, 10}, 0.01f, 0.01f);
       },
       "GW0,20,-100.00000,1000.00000,-10.00000,-100.00000,1000.00000,10.00000,0.010000\r\n",
       "GW  0  20 -100.00000 1000.00000 -10.00000 -100.00000 1000.00000  10.00000  0.010000\r\n"},
  };
}

class GeometryCardsTest : public ConsoleTest {};

TEST_F(GeometryCardsTest, CardTextInBothLayouts) {
  for (const GeometryCase& c : GeometryCases()) {
    // Without the reset the elements of the case before would stay in the store, add their cards
    // to the text and shift the tags, which follow the element index.
    ResetModelStore();
    c.Build();
    EXPECT_EQ(Geometry(CommaLayout()), c.Comma) << c.Name;
    EXPECT_EQ(Geometry(ColumnLayout()), c.Column) << c.Name;
  }
}

// Every segment the model counts is written: spans once, ChordsA chords as
// one card each, ChordsB chords as chains of one-segment cards.
TEST_F(GeometryCardsTest, SegmentsWrittenAgreeWithTheCount) {
  // The plate gives 4 x 2 span segments and 2 for each chord, the wire of length 1 another 2, so
  // the cards add up to 14. The wire is tapered, and the search for GW passes over its GC card.
  Model.NominalSegmentLength = 0.5f;
  int p = PutPlate({Square[0], Square[1], Square[2], Square[3]}, {2, 2, 2, 2});
  AddChord(Model.ChordsA[p], 2, {0, 1}, {2, 1});
  AddChord(Model.ChordsB[p], 2, {1, 1}, {3, 1});
  AddWire({0, 0, 0}, {0, 0, 1}, 0.001f, 0.002f);
  std::string text = Geometry(CommaLayout());
  int written = 0;
  for (size_t at = text.find("GW"); at != std::string::npos; at = text.find("GW", at + 1)) {
    size_t comma = text.find(',', at);
    // The number after the first comma is the segment count, the tag being before it. std::stoi
    // stops at the next comma, so the rest of the text need not be cut off.
    written += std::stoi(text.substr(comma + 1));
  }
  EXPECT_EQ(written, ModelSegments());
}

// The fields of a card of the comma layout: the mnemonic, then the texts
// between the commas (without the empty one after a trailing comma).
std::vector<std::string> FieldsBetweenCommas(const std::string& card) {
  std::vector<std::string> fields = {card.substr(0, 2)};
  // Reading stops at the first carriage return, so only the first card of a text is split. For
  // "CP3,12," the fields are CP, 3 and 12.
  std::string rest = card.substr(2, card.find('\r') - 2);
  if (!rest.empty() && rest.back() == ',') rest.pop_back();
  for (size_t from = 0;;) {
    size_t comma = rest.find(',', from);
    fields.push_back(rest.substr(from, comma - from));
    if (comma == std::string::npos) return fields;
    from = comma + 1;
  }
}

// The fields of a card of the column layout read by NEC's fixed columns,
// blanks dropped; a text running past the last column is kept as one more.
std::vector<std::string> FieldsByColumns(const std::string& card, const std::vector<int>& widths) {
  std::string line = card.substr(0, card.find('\r'));
  std::vector<std::string> fields;
  size_t at = 0;
  for (int width : widths) {
    std::string field = at < line.size() ? line.substr(at, static_cast<size_t>(width)) : "";
    field.erase(0, field.find_first_not_of(' ') == std::string::npos ? field.size()
                                                                       : field.find_first_not_of(' '));
    field.erase(field.find_last_not_of(' ') + 1);
    fields.push_back(field);
    at += static_cast<size_t>(width);
  }
  // The surplus field makes the list longer than the one from the comma layout, so a line pushed
  // past its last column cannot compare equal.
  if (at < line.size()) fields.push_back(line.substr(at));
  return fields;
}

const std::vector<int> WireColumns = {2, 3, 5, 10, 10, 10, 10, 10, 10, 10};
const std::vector<int> SourceColumns = {2, 3, 5, 5, 5, 10, 10};

struct ColumnCase {
  const char* Name;
  std::function<void(Deck&)> Write;
  const std::vector<int>& Columns;
};

// Where a number fills its field, the blank that keeps it apart from the
// number before is taken from that number's field: read by NEC's columns,
// every field of the column layout still holds the number the comma
// layout writes, as long as no two full fields follow each other.
TEST_F(GeometryCardsTest, NumbersThatFitStayInTheirColumns) {
  auto wire = [](float length, Vector3 from, Vector3 to) {
    // The inner lambda captures by value because it is called after wire has returned. It rebuilds
    // the model on every call, so the comma deck and the column deck start from the same store.
    return [=](Deck& d) {
      ResetModelStore();
      Model.NominalSegmentLength = length;
      AddWire(from, to, 0.001f, 0.001f);
      WriteGeometryCards(d, PlanGeometry(Model));
    };
  };
  auto source = [](Excitation entry) {
    return [=](Deck& d) {
      ResetModelStore();
      Model.NominalSegmentLength = 0.25f;
      for (int k = 0; k < 4; ++k) AddWire({float(k), 0, 0}, {float(k), 0, 3}, 0.001f, 0.001f);
      ExcitationList list;
      list.Entries[list.Count++] = entry;
      WriteExcitationCard(d, PlanGeometry(Model), list, 0);
    };
  };
  const ColumnCase cases[] = {
      {"full coordinates after the segment count, a coordinate and a coordinate",
       wire(100.0f, {1000, 0.5f, -100}, {5, 2000, 3}), WireColumns},
      {"a negative full coordinate after the segment count",
       wire(1000.0f, {-100, 1, 5000}, {1, -999.5f, 0}), WireColumns},
      {"a full real part after the digits 01", source({0, 1, -100.0, 2.5}), SourceColumns},
      {"a full positive real part", source({3, 12, 1000.0, -0.5}), SourceColumns},
  };
  for (const ColumnCase& c : cases) {
    Deck comma, column;
    comma.Layout = CommaLayout();
    column.Layout = ColumnLayout();
    c.Write(comma);
    c.Write(column);
    // The comma deck supplies the expected fields. For -100 with 2.5 both readings have to give
    // EX, 0, 0, 1, 01, -100.00000 and 2.50000.
    EXPECT_EQ(FieldsByColumns(column.Text, c.Columns), FieldsBetweenCommas(comma.Text))
        << c.Name << "\n" << column.Text;
  }
}

struct ControlCase {
  const char* Name;
  std::function<void(Deck&)> Write;
  std::string Comma;
  std::string Column;
};

// Four wires of 12 segments, each with a card of its own.
void FourWires() {
  // 3 / 0.25 gives the 12 segments. The wires stand at x = 0, 1, 2 and 3, so none coincides with
  // another and element k keeps tag k, as the EX and CP cases expect.
  Model.NominalSegmentLength = 0.25f;
  for (int k = 0; k < 4; ++k) AddWire({float(k), 0, 0}, {float(k), 0, 3}, 0.001f, 0.001f);
}

ExcitationList Sources(std::initializer_list<Excitation> entries) {
  ExcitationList list;
  // The position in the braces becomes the index by which WriteExcitationCard picks an entry, and
  // the order in which WriteCouplingCards pairs them.
  for (const Excitation& e : entries) list.Entries[list.Count++] = e;
  return list;
}

std::vector<ControlCase> ControlCases() {
  return {
      {"FR below 1000 MHz", [](Deck& d) { WriteFrequencyCard(d, 14.2L); },
       "FR0,1,0,0,14.200000,\r\n", "FR  0    1    0    0 14.200000\r\n"},
      {"FR just above 1000 MHz", [](Deck& d) { WriteFrequencyCard(d, 1000.03L); },
       "FR0,1,0,0,1000.03000,\r\n", "FR  0    1    0   0 1000.03000\r\n"},
      {"FR of ten characters", [](Deck& d) { WriteFrequencyCard(d, 299.792458L); },
       "FR0,1,0,0,299.792458,\r\n", "FR  0    1    0   0 299.792458\r\n"},
      {"FR 50000 MHz", [](Deck& d) { WriteFrequencyCard(d, 50000.0L); },
       "FR0,1,0,0,50000.0000,\r\n", "FR  0    1    0   0 50000.0000\r\n"},
      {"FR at the top of the range", [](Deck& d) { WriteFrequencyCard(d, 1000000.0L); },
       "FR0,1,0,0,1000000.000,\r\n", "FR  0    1    0   0 1000000.000\r\n"},
      {"FR at the bottom of the range", [](Deck& d) { WriteFrequencyCard(d, 0.000001L); },
       "FR0,1,0,0,0.000001,\r\n", "FR  0    1    0    0  0.000001\r\n"},
      {"EX", [](Deck& d) { WriteExcitationCard(d, PlanGeometry(Model), Sources({{3, 12, 1.0, 0.0}}), 0); },
       "EX0,3,12,01,1.00000,0.00000,\r\n", "EX  0    3   12   01   1.00000   0.00000\r\n"},
      {"EX with a negative real part",
       [](Deck& d) { WriteExcitationCard(d, PlanGeometry(Model), Sources({{0, 1, -0.5, 2.25}}), 0); },
       "EX0,0,1,01,-0.50000,2.25000,\r\n", "EX  0    0    1   01  -0.50000   2.25000\r\n"},
      {"EX with a voltage that fills its column",
       [](Deck& d) { WriteExcitationCard(d, PlanGeometry(Model), Sources({{0, 1, -100.0, 1000.0}}), 0); },
       "EX0,0,1,01,-100.00000,1000.00000,\r\n",
       "EX  0    0    1  01 -100.00000 1000.00000\r\n"},
      {"CP for an odd count",
       [](Deck& d) { WriteCouplingCards(d, PlanGeometry(Model), Sources({{0, 1, 1, 0}, {1, 2, 1, 0}, {3, 12, 1, 0}})); },
       "CP0,1,1,2,\r\nCP3,12,\r\n", "CP  0    1    1    2\r\nCP  3   12\r\n"},
      {"XQ", [](Deck& d) { WriteFlagCard(d, "XQ", 0); }, "XQ0,\r\n", "XQ  0\r\n"},
      {"RP phi cut", [](Deck& d) { WritePhiCutCard(d, 180, 0.0L); },
       "RP0,181,1,0,0.0000,0.0000,1.00000,1.00000,\r\n",
       "RP  0  181    1    0    0.0000    0.0000   1.00000   1.00000\r\n"},
      {"RP phi cut over ground", [](Deck& d) { WritePhiCutCard(d, 90, -45.5L); },
       "RP0,91,1,0,0.0000,-45.5000,1.00000,1.00000,\r\n",
       "RP  0   91    1    0    0.0000  -45.5000   1.00000   1.00000\r\n"},
      {"RP theta cut", [](Deck& d) { WriteThetaCutCard(d, 90.0L); },
       "RP0,1,360,0,90.0000,-180.0000,1.00000,1.00000,\r\n",
       "RP  0    1  360    0   90.0000 -180.0000   1.00000   1.00000\r\n"},
  };
}

class ControlCardsTest : public ConsoleTest {};

TEST_F(ControlCardsTest, CardTextInBothLayouts) {
  FourWires();
  for (const ControlCase& c : ControlCases()) {
    Deck comma;
    comma.Layout = CommaLayout();
    c.Write(comma);
    EXPECT_EQ(comma.Text, c.Comma) << c.Name;
    Deck column;
    column.Layout = ColumnLayout();
    c.Write(column);
    EXPECT_EQ(column.Text, c.Column) << c.Name;
  }
}

}  // namespace
