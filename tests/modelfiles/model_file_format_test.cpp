/*
 * Feeds byte strings built in memory to the parsers of element files, segment-length files and
 * older segment-length files, and compares the reported fault, record index and decoded values.
 * Helpers build a good record and overwrite one field at its byte offset, so a bad record differs
 * from a good one in that field alone. Tables drive most of the parser tests, and a last test
 * checks the sentences made from a problem.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "modelfiles/model_file_format.h"
#include "tests/support/record_bytes.h"

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

std::string GoodWire() { return WireRecord({0, 0, 0}, {0, 0, 1}, 0.01f, 0.01f); }
std::string GoodPlate() { return PlateRecord({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}); }

// Even positions hold wires and odd ones plates: Records(3) is wire, plate, wire, so a record
// appended to it has index 3.
std::string Records(int count) {
  std::string file;
  for (int i = 0; i < count; ++i) file += i % 2 ? GoodPlate() : GoodWire();
  return file;
}

std::string WithNode(std::string record, int node, Vector3 v) {
  PutVector(record, NodeOffset(node), v);
  return record;
}

std::string WithCount(std::string record, int16_t count) {
  Put16(record, 0, count);
  return record;
}

// Offset 8 is the end radius of a wire; the start radius at offset 4 stays as it was. In a plate
// the same bytes belong to an axis vector.
std::string WithRadius(std::string record, float radius) {
  PutReal(record, 8, radius);
  return record;
}

TEST(ModelFileFormat, ElementFiles) {
  // Whole records are counted by integer division: 277 bytes hold none and are accepted as an
  // empty model, and 2 * 278 + 100 bytes hold two. A fault of the whole file, such as 161 records,
  // has record -1.
  const struct {
    const char* what;
    std::string bytes;
    bool checkRadii;
    ModelFileFault fault;
    int record;  // the bad record, or the count read
  } cases[] = {
      {"empty file", "", true, ModelFileFault::None, 0},
      {"less than one record", std::string(277, '\x01'), true, ModelFileFault::None, 0},
      {"trailing part ignored", Records(2) + std::string(100, '\xFF'), true, ModelFileFault::None, 2},
      {"full model", Records(160), true, ModelFileFault::None, 160},
      {"one too many", Records(161), true, ModelFileFault::TooManyElements, -1},
      {"one node", GoodWire() + WithCount(GoodPlate(), 1), true, ModelFileFault::NodeCount, 1},
      {"eleven nodes", Records(3) + WithCount(GoodPlate(), 11), true, ModelFileFault::NodeCount, 3},
      {"negative nodes", WithCount(GoodWire(), -2), true, ModelFileFault::NodeCount, 0},
      {"NaN node", GoodWire() + WithNode(GoodPlate(), 2, {0, NaN, 0}), true, ModelFileFault::NotFinite, 1},
      {"infinite node", WithNode(GoodWire(), 0, {Inf, 0, 0}), true, ModelFileFault::NotFinite, 0},
      {"stale node beyond the count", WithNode(GoodPlate(), 7, {NaN, NaN, NaN}), true, ModelFileFault::None, 1},
      {"NaN radius", WithRadius(GoodWire(), NaN), true, ModelFileFault::NotFinite, 0},
      {"zero radius", GoodPlate() + WithRadius(GoodWire(), 0), true, ModelFileFault::RadiusNotPositive, 1},
      {"negative radius", WithRadius(GoodWire(), -0.1f), true, ModelFileFault::RadiusNotPositive, 0},
      {"older radii replaced", WithRadius(GoodWire(), NaN), false, ModelFileFault::None, 1},
      {"plate axes are not radii", [] { std::string p = GoodPlate(); PutReal(p, 8, NaN); return p; }(), true,
       ModelFileFault::None, 1},
  };
  // The buffer keeps elements from earlier rows; that does no harm here, because this test looks
  // at the count and the problem and not at the elements.
  static MajorElement records[MaxElements];
  for (const auto& c : cases) {
    // No row expects -1 on success, so a parser that accepts a file without setting the count
    // fails the check below.
    int count = -1;
    ModelFileProblem problem;
    bool ok = ParseElementFile(c.bytes, c.checkRadii, records, count, problem);
    EXPECT_EQ(ok, c.fault == ModelFileFault::None) << c.what;
    EXPECT_EQ(problem.Fault, c.fault) << c.what;
    EXPECT_EQ(ok ? count : problem.Record, c.record) << c.what;
    EXPECT_EQ(problem.Count, static_cast<int>(c.bytes.size() / MajorElementBytes)) << c.what;
  }
}

TEST(ModelFileFormat, ElementFileRecordsAreDecoded) {
  std::string file = GoodWire() + PlateRecord({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}}, 2);
  static MajorElement records[MaxElements];
  int count = 0;
  ModelFileProblem problem;
  ASSERT_TRUE(ParseElementFile(file, true, records, count, problem));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(records[0].NodeCount, 2);
  EXPECT_FLOAT_EQ(records[0].Nodes[1].z, 1);
  EXPECT_FLOAT_EQ(records[0].Wire.RadiusEnd, 0.01f);
  EXPECT_EQ(records[1].NodeCount, 4);
  EXPECT_EQ(records[1].StartCorner, 2);
  EXPECT_FLOAT_EQ(records[1].Nodes[2].y, 3);
}

TEST(ModelFileFormat, SegmentLengthFiles) {
  // The range is above 0 and up to 90 inclusive: 90 passes and 90.01 does not. The first four
  // bytes are the length, so "xyz" after them is ignored and three bytes are too short. NaN
  // compares false with both limits, so a check that merely asks whether the length is too small
  // or too large would let it through.
  const struct {
    std::string bytes;
    ModelFileFault fault;
    float length;
  } cases[] = {
      {SegmentLengthBytes(0.05f), ModelFileFault::None, 0.05f},
      {SegmentLengthBytes(90), ModelFileFault::None, 90},
      {SegmentLengthBytes(0.3f) + "xyz", ModelFileFault::None, 0.3f},
      {"", ModelFileFault::ShortSegmentLength, 0},
      {SegmentLengthBytes(0.05f).substr(0, 3), ModelFileFault::ShortSegmentLength, 0},
      {SegmentLengthBytes(0), ModelFileFault::SegmentLengthOutOfRange, 0},
      {SegmentLengthBytes(-0.3f), ModelFileFault::SegmentLengthOutOfRange, 0},
      {SegmentLengthBytes(90.01f), ModelFileFault::SegmentLengthOutOfRange, 0},
      {SegmentLengthBytes(NaN), ModelFileFault::SegmentLengthOutOfRange, 0},
      {SegmentLengthBytes(Inf), ModelFileFault::SegmentLengthOutOfRange, 0},
  };
  for (const auto& c : cases) {
    // The -1 has to survive a refused file: a failing parse leaves the caller's length alone.
    float length = -1;
    ModelFileProblem problem;
    bool ok = ParseSegmentLengthFile(c.bytes, length, problem);
    EXPECT_EQ(problem.Fault, c.fault) << c.bytes.size() << " bytes";
    EXPECT_FLOAT_EQ(length, ok ? c.length : -1);
  }
}

// An older record is 252 bytes, with a 16-bit number at offset 0 that decides whether the record
// is used and the length at offset 146.
std::string OlderRecord(int16_t first, float length) {
  std::string r(252, '\x11');
  Put16(r, 0, first);
  PutReal(r, 146, length);
  return r;
}

std::string Repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

TEST(ModelFileFormat, OlderSegmentLengthFiles) {
  // The length comes from the first record whose leading number is at most 48: 49 and 1000 are
  // passed over, -5 is taken. The search covers 159 whole records. A record that qualifies but
  // holds 120 or NaN gives the out-of-range fault, not the fault for finding none.
  const struct {
    const char* what;
    std::string bytes;
    ModelFileFault fault;
    float length;
  } cases[] = {
      {"first record", OlderRecord(48, 0.2f) + OlderRecord(3, 0.7f), ModelFileFault::None, 0.2f},
      {"after larger counts", OlderRecord(49, 0.9f) + OlderRecord(1000, 0.8f) + OlderRecord(-5, 0.4f),
       ModelFileFault::None, 0.4f},
      {"the 159th record", Repeat(OlderRecord(200, 1), 158) + OlderRecord(0, 0.25f), ModelFileFault::None,
       0.25f},
      {"the 160th record is not searched", Repeat(OlderRecord(200, 1), 159) + OlderRecord(0, 0.25f),
       ModelFileFault::NoOlderSegmentLength, 0},
      {"a part record does not count", OlderRecord(49, 1) + OlderRecord(2, 0.5f).substr(0, 251),
       ModelFileFault::NoOlderSegmentLength, 0},
      {"empty", "", ModelFileFault::NoOlderSegmentLength, 0},
      {"length out of range", OlderRecord(7, 120), ModelFileFault::SegmentLengthOutOfRange, 0},
      {"length not finite", OlderRecord(7, NaN), ModelFileFault::SegmentLengthOutOfRange, 0},
  };
  for (const auto& c : cases) {
    float length = -1;
    ModelFileProblem problem;
    bool ok = ParseOlderSegmentLength(c.bytes, length, problem);
    EXPECT_EQ(problem.Fault, c.fault) << c.what;
    EXPECT_FLOAT_EQ(length, ok ? c.length : -1) << c.what;
  }
}

TEST(ModelFileFormat, ProblemTextsNameFileElementAndLimit) {
  ModelFileProblem nodes{ModelFileFault::NodeCount, 4, 9, 11};
  EXPECT_EQ(ProblemText(nodes, "/m/ANT.HE"), "Major element 4 in /m/ANT.HE has 11 nodes; it should have 2 to 10.");
  ModelFileProblem many{ModelFileFault::TooManyElements, -1, 200, 200};
  EXPECT_EQ(ProblemText(many, "/m/BIG.HE"), "/m/BIG.HE holds 200 major elements; a model holds at most 160.");
}

}  // namespace
