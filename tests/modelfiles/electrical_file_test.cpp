// The .elec companion: every item kind read back as written, a newer
// version's lines kept, and each unreadable line named by its number.
#include "modelfiles/electrical_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Holds the three elements that a file is read against and the places where Parse leaves the model
// or, on failure, the line and reason. Each test gets a fresh fixture, so nothing read by one is
// seen by another.
class ElectricalFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two wires of 11 and 3 segments, then a plate.
    records[0].NodeCount = 2;
    // A place in the file is written as segment/count, so 6/11 on element 0 agrees with this count
    // and 1/3 on element 1 with the one below.
    records[0].Subdivisions[0] = 11;
    records[1].NodeCount = 2;
    records[1].Subdivisions[0] = 3;
    // The plate is there to be refused: loads and fixed segment counts belong to wire elements
    // only.
    records[2].NodeCount = 4;
  }
  bool Parse(const std::string& text) { return ParseElectricalFile(text, records, 3, read, problem); }
  MajorElement records[3];
  ElectricalModel read;
  ElectricalFileProblem problem;
};

// This is exactly the text the encoder gives, zero values and order of fields included, because
// the first test compares the two whole.
const char* const Written =
    "KORVANEX electrical model, version 1\n"
    "material 2.5e+07\n"
    "load 0 6/11 parallel R=0 L=1e-06 C=1.5e-10\n"
    "load 1 1/3 impedance R=50 X=-20.5\n"
    "load 1 all series-per-metre R=0.01 L=0 C=0\n"
    "line 0 6/11 1 2/3 Z0=-300 length=0 shunt1=0,0.001 shunt2=0,0\n"
    "ground real permittivity=13 conductivity=0.005 reflection radials=32 radial-length=5 "
    "radial-radius=0.001 isolated\n";

TEST_F(ElectricalFileTest, EveryItemKindReadsBackAsWritten) {
  ASSERT_TRUE(Parse(Written)) << problem.Line << ": " << problem.Reason;
  EXPECT_EQ(read.Material.Kind, MaterialKind::Conductivity);
  EXPECT_FLOAT_EQ(read.Material.Conductivity, 2.5e7f);
  ASSERT_EQ(read.LoadCount, 3);
  EXPECT_EQ(read.Loads[0].Kind, LoadKind::Parallel);
  EXPECT_EQ(read.Loads[0].At.Segment, 6);
  EXPECT_EQ(read.Loads[0].At.Of, 11);
  EXPECT_FLOAT_EQ(read.Loads[0].Capacitance, 1.5e-10f);
  EXPECT_FLOAT_EQ(read.Loads[1].Reactance, -20.5f);
  // The word "all" is held as segment 0.
  EXPECT_EQ(read.Loads[2].At.Segment, 0);
  ASSERT_EQ(read.LineCount, 1);
  EXPECT_FLOAT_EQ(read.Lines[0].Impedance, -300);
  EXPECT_FLOAT_EQ(read.Lines[0].ShuntFrom[1], 0.001f);
  EXPECT_EQ(read.Ground.Kind, GroundKind::RealGround);
  EXPECT_EQ(read.Ground.Method, GroundMethod::Reflection);
  EXPECT_EQ(read.Ground.Radials, 32);
  EXPECT_FALSE(read.Ground.Connected);
  // Also covers the fields not checked one by one above, such as the second shunt and the length
  // of the radials.
  EXPECT_EQ(EncodeElectricalFile(read), Written);
}

TEST_F(ElectricalFileTest, PresetNamesAPlainSegmentAndCommentsRead) {
  // Carriage returns, comments and blank lines are accepted in reading but do not come back in
  // writing.
  ASSERT_TRUE(Parse("KORVANEX electrical model, version 1\r\n# a comment\r\n\r\nmaterial copper\r\n"
                    "load 0 4 series R=1\r\nground perfect connected\r\n"));
  EXPECT_EQ(read.Material.Kind, MaterialKind::Copper);
  // The preset has a conductivity for calculation but stays a kind of its own, so it is written
  // back as its name and not as a number.
  EXPECT_FLOAT_EQ(MaterialConductivity(read.Material), 5.8e7f);
  EXPECT_EQ(read.Loads[0].At.Of, 11);  // a plain segment is taken at the present count
  EXPECT_EQ(read.Ground.Kind, GroundKind::Perfect);
  // Values left out of the load, here L and C, are read as zero and written in full.
  EXPECT_EQ(EncodeElectricalFile(read),
            "KORVANEX electrical model, version 1\nmaterial copper\nload 0 4/11 series R=1 L=0 C=0\n"
            "ground perfect connected\n");
}

TEST_F(ElectricalFileTest, LinesOfANewerVersionAreKeptAndWrittenBack) {
  const std::string newer = "KORVANEX electrical model, version 3\nload 0 1/11 series R=2 L=0 C=0\n"
                            "coating 0 enamel\nwhatever else a later version writes\n";
  ASSERT_TRUE(Parse(newer)) << problem.Reason;
  EXPECT_EQ(read.LoadCount, 1);
  // The load is understood and read as usual; only the two unknown lines are kept. The first line
  // comes back as version 3, and it has to: under version 1 the same coating line is an error, as
  // the next test shows.
  EXPECT_EQ(read.KeptCount, 2);
  EXPECT_EQ(EncodeElectricalFile(read), newer);
}

TEST_F(ElectricalFileTest, AnUnreadableLineIsNamedByItsNumber) {
  const std::string head = "KORVANEX electrical model, version 1\n";
  const struct {
    std::string text;
    int line;
    // A part of the reason, enough to tell the cases apart. Elements 2 and 7 are refused in the
    // same words, the one for being the plate and the other for lying past the three elements.
    const char* reason;
  } cases[] = {
      {"", 1, "the first line should be"},
      {"KORVANEX electrical model\nmaterial copper\n", 1, "the first line should be"},
      {head + "material copper\ncoating 0 enamel\n", 3, "this is not an item of a model"},
      {head + "material gold\n", 2, "\"gold\" is neither a material nor a conductivity"},
      {head + "load 2 1 series R=1\n", 2, "\"2\" is not a wire element of the model"},
      {head + "load 7 1 series R=1\n", 2, "\"7\" is not a wire element of the model"},
      {head + "load 0 x series R=1\n", 2, "\"x\" is not a segment number"},
      {head + "load 0 1 series R=one\n", 2, "R should be a number, not \"one\""},
      {head + "load 0 1 series X=1\n", 2, "\"X\" is not known here"},
      {head + "load 0 1 trap R=1\n", 2, "\"trap\" is not a kind of load"},
      {head + "load 0 all series R=1\n", 2, "\"all\" is not a segment number"},
      {head + "load 0 3 series-per-metre R=1\n", 2, "a load per metre is on \"all\" of its element"},
      {head + "\nline 0 1 1 Z0=50\n", 3, "an element and a segment are missing"},
      {head + "line 0 1 1 1 shunt1=0\n", 2, "shunt1 should be REAL,IMAGINARY"},
      {head + "ground clay\n", 2, "\"clay\" is not a ground"},
      {head + "ground real radials=2.5\n", 2, "radials should be a whole number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Parse(c.text));
    EXPECT_EQ(problem.Line, c.line);
    EXPECT_NE(problem.Reason.find(c.reason), std::string::npos) << problem.Reason;
  }
  // The reason itself has neither place nor full stop; both are added here.
  EXPECT_EQ(ElectricalProblemText({4, "\"gold\" is neither a material nor a conductivity"}, "m/ANT.elec"),
            "m/ANT.elec, line 4: \"gold\" is neither a material nor a conductivity.");
}

}  // namespace

namespace {

TEST_F(ElectricalFileTest, WireElementsKeepTheirOwnSegmentCounts) {
  records[1].FixedSegments = 21;
  records[2].FixedSegments = 9;  // a plate has none, whatever the byte says
  // The model is still empty, so the first line and the segment counts are all there is. Element 0
  // has no count of its own and gets no line.
  const std::string text = EncodeElectricalFile(read, records, 3);
  EXPECT_EQ(text, "KORVANEX electrical model, version 1\nsegments 1 21\n");
  // Filled with 7 to show that the parser sets elements without a line to 0 and does not leave
  // them as they were.
  uint8_t fixed[3] = {7, 7, 7};
  ASSERT_TRUE(ParseElectricalFile(text, records, 3, read, problem, fixed)) << problem.Reason;
  EXPECT_EQ(fixed[0], 0);
  EXPECT_EQ(fixed[1], 21);
  EXPECT_EQ(fixed[2], 0);
  MajorElement taken[3] = {records[0], records[1], records[2]};
  // Cleared, so that the 21 found afterwards can only come from the text.
  taken[1].FixedSegments = 0;
  TakeFixedSegmentCounts(text, taken, 3);
  EXPECT_EQ(taken[1].FixedSegments, 21);
  // The copied plate came in with 9, so the call must also clear a count and not merely enter
  // those in the text.
  EXPECT_EQ(taken[2].FixedSegments, 0);
  const struct {
    const char* Line;
    const char* Reason;
  } refused[] = {
      {"segments 2 5", "\"2\" is not a wire element of the model"},
      {"segments 3 5", "\"3\" is not a wire element of the model"},
      {"segments 0 0", "a wire's segment count is 1 to 255, not \"0\""},
      {"segments 0 256", "a wire's segment count is 1 to 255, not \"256\""},
      {"segments 0", "a segment count is ELEMENT COUNT"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(Parse(std::string("KORVANEX electrical model, version 1\n") + c.Line + "\n")) << c.Line;
    EXPECT_EQ(problem.Line, 2) << c.Line;
    EXPECT_EQ(problem.Reason, c.Reason) << c.Line;
  }
}

}  // namespace
