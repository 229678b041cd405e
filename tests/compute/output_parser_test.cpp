// The reader of nec2c's output on outputs captured from real runs.
#include "compute/nec_output_parser.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/same_results.h"

namespace {

// Checks how nec2c's printed output becomes a NecResults record, both from whole texts through
// ParseNecOutput and from the same bytes fed in pieces to a NecOutputReader. Captured outputs come
// from the COMPUTE_FIXTURES directory through Fixture, and some tests cut them short or put a
// damaged text in their place. The results of ParseNecOutput and RunStageFromOutput on the whole
// text serve as the measure for the reader fed in parts. A fixture that cannot be read fails its
// test without stopping it.
std::string Fixture(const std::string& name) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(std::string(COMPUTE_FIXTURES) + "/" + name, text)) << name;
  return text;
}

TEST(NecOutput, CapturedRunsGiveTheirFigures) {
  struct Case {
    const char* Name;
    bool Complete;
    const char* Error;  // part of the error text
    int Segments;
    size_t Computations;
    double Frequency, R, X, Efficiency;  // of the first computation
    size_t Cuts, Coupling;               // over all computations
  } cases[] = {
      {"dipole.out", true, "", 11, 1, 29, 71.926, -0.73057, 100.0, 2, 0},
      {"loaded_ground_two_frequencies.out", true, "", 22, 3, 29, 14.608, -5.2484, 96.10, 0, 1},
      {"coupling.out", true, "", 22, 2, 29, 76.145, 27.892, 100.0, 0, 1},
      {"below_ground.out", false, "SEGMENT 1 EXTENDS BELOW GROUND", 0, 0, 0, 0, 0, 0, 0, 0},
      {"unknown_card.out", false, "FAULTY DATA CARD LABEL AFTER GEOMETRY SECTION (after data card 2, ZZ)",
       5, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    NecResults r = ParseNecOutput(Fixture(c.Name));
    EXPECT_EQ(r.Complete, c.Complete) << c.Name;
    // An empty expected text is found in any string, so for the complete runs this proves nothing;
    // the next check, that a record is complete exactly when its error is empty, covers them.
    EXPECT_NE(r.Error.find(c.Error), std::string::npos) << c.Name << ": " << r.Error;
    EXPECT_EQ(r.Complete, r.Error.empty()) << c.Name;
    // A failed run's remaining columns are only placeholders and are not compared.
    if (!c.Complete) continue;
    EXPECT_EQ(r.SegmentCount, c.Segments) << c.Name;
    EXPECT_EQ(r.Segments.size(), static_cast<size_t>(c.Segments)) << c.Name;
    // Fatal on a mismatch, because the first computation is indexed right after it.
    ASSERT_EQ(r.Computations.size(), c.Computations) << c.Name;
    const Computation& first = r.Computations[0];
    EXPECT_DOUBLE_EQ(first.FrequencyMHz, c.Frequency) << c.Name;
    ASSERT_FALSE(first.Sources.empty()) << c.Name;
    EXPECT_NEAR(first.Sources[0].Impedance.Re, c.R, 0.01) << c.Name;
    EXPECT_NEAR(first.Sources[0].Impedance.Im, c.X, 0.01) << c.Name;
    EXPECT_NEAR(first.Power.Efficiency, c.Efficiency, 1e-9) << c.Name;
    // Cuts and couplings are added up over the computations, since a run may print them for only
    // some: the loaded case has three computations and one coupling.
    size_t cuts = 0, coupling = 0;
    for (const Computation& k : r.Computations) {
      cuts += k.Cuts.size();
      coupling += k.Coupling.size();
    }
    EXPECT_EQ(cuts, c.Cuts) << c.Name;
    EXPECT_EQ(coupling, c.Coupling) << c.Name;
  }
}

TEST(NecOutput, DipoleRecordHoldsCommentCurrentsAndEveryPatternPoint) {
  NecResults r = ParseNecOutput(Fixture("dipole.out"));
  ASSERT_TRUE(r.Complete);
  EXPECT_EQ(r.Comment, std::vector<std::string>{"Half-wave dipole"});
  const Computation& c = r.Computations[0];
  EXPECT_EQ(c.Environment, "FREE SPACE");
  const SourceParameters& s = c.Sources[0];
  EXPECT_EQ(s.Tag, 1);
  EXPECT_EQ(s.Segment, 6);
  EXPECT_DOUBLE_EQ(s.Voltage.Re, 1.0);
  EXPECT_DOUBLE_EQ(s.Current.Re, 1.3902E-02);
  EXPECT_DOUBLE_EQ(s.Admittance.Im, 1.4121E-04);
  // Half of 1 V times 1.3902E-02 A gives 6.951E-03 W; the expected value has the digits of the
  // printed power, not of that product.
  EXPECT_DOUBLE_EQ(s.Power, 6.9509E-03);
  EXPECT_DOUBLE_EQ(c.Power.Radiated, 6.9509E-03);
  // Currents carry the segment centres of the segmentation data, in metres.
  ASSERT_EQ(c.Currents.size(), 11u);
  EXPECT_EQ(c.Currents[0].Segment, 1);
  // The wire starts at -2.5 m and each segment is 5 / 11 = 0.4545 m long, so the first centre lies
  // at -2.5 + 0.2273 = -2.2727.
  EXPECT_DOUBLE_EQ(c.Currents[0].Z, -2.2727);
  EXPECT_DOUBLE_EQ(c.Currents[5].Magnitude, 1.3903E-02);
  EXPECT_DOUBLE_EQ(c.Currents[5].Phase, 0.582);
  EXPECT_DOUBLE_EQ(r.Segments[10].Length, 0.4545);
  EXPECT_DOUBLE_EQ(r.Segments[10].Alpha, 90.0);
  ASSERT_EQ(c.Cuts.size(), 2u);
  EXPECT_FALSE(c.Cuts[0].PhiVaries);
  EXPECT_EQ(c.Cuts[0].Points.size(), 19u);
  EXPECT_DOUBLE_EQ(c.Cuts[0].Points[1].Vertical, -15.04);
  // -999.99 stands for no radiation in that polarisation and is kept as a number; FormatGain turns
  // it into "none".
  EXPECT_DOUBLE_EQ(c.Cuts[0].Points[1].Horizontal, -999.99);
  EXPECT_TRUE(c.Cuts[1].PhiVaries);
  EXPECT_DOUBLE_EQ(c.Cuts[1].FixedAngle, 90.0);
  EXPECT_EQ(c.Cuts[1].Points.size(), 37u);
  // The maximum is already filled in when the parse returns; no separate call for the summary is
  // needed.
  EXPECT_DOUBLE_EQ(c.Cuts[1].MaxGain, 2.13);
}

TEST(NecOutput, AnOutputCutShortIsNeverComplete) {
  for (const char* name : {"dipole.out", "coupling.out", "loaded_ground_two_frequencies.out"}) {
    std::string text = Fixture(name);
    size_t end = text.rfind("TOTAL RUN TIME");
    ASSERT_NE(end, std::string::npos);
    // Each length stays below the start of the last "TOTAL RUN TIME", so no cut text holds the
    // closing line. Length 0 covers the empty output, and the step of 97 puts the cuts at varying
    // places within lines.
    for (size_t length = 0; length < end; length += 97) {
      NecResults r = ParseNecOutput(std::string_view(text).substr(0, length));
      EXPECT_FALSE(r.Complete) << name << " cut at " << length;
      EXPECT_FALSE(r.Error.empty()) << name << " cut at " << length;
    }
  }
  EXPECT_NE(ParseNecOutput("").Error.find("no results"), std::string::npos);
  EXPECT_FALSE(ParseNecOutput("garbage\n\x01\xff -- ---- RADIATION PATTERNS\n 1 2 3").Complete);
}

TEST(NecOutput, NumbersNoFigureHoldsAreReadWithoutFault) {
  // Counts beyond an int and "inf" or "nan" as numbers (a damaged file);
  // run under the sanitizers this also checks no conversion overflows.
  const std::string text =
      "     TOTAL SEGMENTS USED: 1e52   SEGMENTS IN A SYMMETRIC CELL: 1\n"
      "  ---------- SEGMENTATION DATA ----------\n"
      " 1e40 0 0 0 0.1 90 0 0.001 0 1 2 9e99\n"
      "                               --------- FREQUENCY --------\n"
      "                                FREQUENCY : inf MHz\n"
      "                        --------- ANTENNA INPUT PARAMETERS ---------\n"
      " -7e30 6 1 0 nan 0 50 0 0.02 0 0.01\n"
      " 1 6 1 0 0.02 0 50 0 0.02 0 0.01\n"
      "                             ---------- RADIATION PATTERNS -----------\n"
      " DEGREES   DEGREES        DB       DB       DB\n"
      " 1e40 -21474836.48 21474836.47 -21474836.47 -0.005\n"
      "\n"
      "  DATA CARD No: 1e300 EN\n"
      "  TOTAL RUN TIME: 0 msec";
  NecResults r = ParseNecOutput(text);
  // The text has no line end after its last line, so completeness also depends on reading an
  // unfinished final line.
  EXPECT_TRUE(r.Complete) << r.Error;
  // A count too large for an int is read as 0, here 1e52, and so is the segment number 1e40 below.
  EXPECT_EQ(r.SegmentCount, 0);
  ASSERT_EQ(r.Segments.size(), 1u);
  EXPECT_EQ(r.Segments[0].Number, 0);
  ASSERT_EQ(r.Computations.size(), 1u);  // the frequency "inf" is not read
  ASSERT_EQ(r.Computations[0].Sources.size(), 1u);  // the row with "nan" is not either
  EXPECT_EQ(r.Computations[0].Sources[0].Tag, 1);
  // Pattern figures no int32 of hundredths holds become 0; the others keep
  // two decimals.
  ASSERT_EQ(r.Computations[0].Cuts.size(), 1u);
  ASSERT_EQ(r.Computations[0].Cuts[0].Points.size(), 1u);
  const PatternPoint& p = r.Computations[0].Cuts[0].Points[0];
  EXPECT_EQ(double(p.Theta), 0.0);
  // The range kept is symmetric: -21474836.48 would be -2147483648 hundredths and becomes 0, while
  // 2147483647 hundredths of either sign are kept.
  EXPECT_EQ(double(p.Phi), 0.0);
  EXPECT_EQ(double(p.Vertical), 21474836.47);
  EXPECT_EQ(double(p.Horizontal), -21474836.47);
  // Half a hundredth is rounded away from zero: -0.005 becomes -0.01.
  EXPECT_EQ(double(p.Total), -0.01);
}

TEST(NecOutput, StageFollowsTheLastSectionWritten) {
  std::string text = Fixture("dipole.out");
  struct Case {
    const char* Upto;
    const char* Stage;
  } cases[] = {
      {"", "starting"},
      {"SEGMENTATION DATA", "reading the structure"},
      {"APPROXIMATE INTEGRATION", "filling and factoring the matrix at 29.000 MHz"},
      {"FILL:", "solving for the currents at 29.000 MHz"},
      {"TOTAL RUN TIME", "computing the radiation pattern at 29.000 MHz"},
  };
  for (const Case& c : cases) {
    // The text is cut just before the marker, so the stage follows from what was printed ahead of
    // it. The empty marker stands for no output at all.
    size_t at = *c.Upto ? text.find(c.Upto) : 0;
    ASSERT_NE(at, std::string::npos) << c.Upto;
    EXPECT_EQ(RunStageFromOutput(std::string_view(text).substr(0, at)), c.Stage) << c.Upto;
  }
}

TEST(NecOutput, ReadInPartsOfAnySizeGivesTheRecordOfTheWhole) {
  for (const char* name : {"dipole.out", "coupling.out", "loaded_ground_two_frequencies.out",
                           "below_ground.out", "unknown_card.out"}) {
    const std::string text = Fixture(name);
    const NecResults whole = ParseNecOutput(text);
    // The titles are counted in the raw text, which gives a figure for InputTables that does not
    // come from the reader itself.
    int tables = 0;
    for (size_t at = text.find("ANTENNA INPUT PARAMETERS"); at != std::string::npos;
         at = text.find("ANTENNA INPUT PARAMETERS", at + 1)) {
      ++tables;
    }
    // Parts of one byte split every line and title at each possible place; 4096 lets many lines
    // arrive at once.
    for (size_t part : {1, 2, 7, 97, 4096}) {
      NecOutputReader reader;
      for (size_t at = 0; at < text.size(); at += part) reader.Add(std::string_view(text).substr(at, part));
      const std::string what = std::string(name) + " in parts of " + std::to_string(part);
      // The stage is asked for before Finish, as a caller would while the run is still going.
      EXPECT_EQ(reader.Stage(), RunStageFromOutput(text)) << what;
      // The two counters are compared only for runs that completed; the stage and the record are
      // compared for the failed ones too.
      if (whole.Complete) {
        EXPECT_EQ(reader.InputTables(), tables) << what;
        EXPECT_EQ(reader.SegmentsUsed(), whole.SegmentCount) << what;
      }
      ExpectSameResults(reader.Finish(), whole, what);
    }
  }
  // A line longer than any of nec2c's is read cut short, without harm.
  const std::string text = Fixture("dipole.out");
  NecOutputReader reader;
  // The line of 1048576 bytes arrives without its end, which comes in the next call. The record
  // must then equal that of the fixture alone, so the long line leaves no trace in it.
  reader.Add(std::string(1 << 20, 'x'));
  reader.Add("\n");
  reader.Add(text);
  ExpectSameResults(reader.Finish(), ParseNecOutput(text), "after a long line");
  // -1 means that no segment count has been read yet, which keeps it apart from a count of 0.
  EXPECT_EQ(NecOutputReader().SegmentsUsed(), -1);
}

}  // namespace
