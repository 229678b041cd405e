// Loads and lines stay at their points along the wire through save, load,
// merge, delete, copy and re-segmentation.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "commands/electrical_notices.h"
#include "commands/length_dialog.h"
#include "commands/range_placement.h"
#include "model/store.h"
#include "modelfiles/model_file_paths.h"
#include "modelfiles/model_files.h"
#include "tests/support/model_builders.h"
#include "tests/support/model_directory_fixture.h"

namespace {

class ElectricalPlacesTest : public ModelDirectoryTest {
 protected:
  // Two 1 m wires cut at 0.1 m into 10 segments: a parallel load on
  // segment 3 of wire 0 (its centre 0.25 m up), a series load on segment 10
  // of wire 1, and a line from segment 5 of one to segment 5 of the other.
  void BuildLoadedPair() {
    // Set before the wires are made: 1 m / 0.1 m = 10 is the segment count written into the places
    // below, each of them {element, segment, segments of the wire}.
    Model.NominalSegmentLength = 0.1f;
    Model.SegmentLengthGiven = true;
    AddWire({0, 0, 0}, {0, 0, 1});
    AddWire({1, 0, 0}, {1, 0, 1});
    ElectricalModel& e = Model.Electrical;
    e.Loads[0] = {LoadKind::Parallel, {0, 3, 10}, 0, 1e-6f, 1e-10f, 0};
    e.Loads[1] = {LoadKind::Series, {1, 10, 10}, 5, 0, 0, 0};
    e.LoadCount = 2;
    e.Lines[0].From = {0, 5, 10};
    e.Lines[0].To = {1, 5, 10};
    e.Lines[0].Impedance = -300;
    e.LineCount = 1;
    e.Material.Kind = MaterialKind::Copper;
  }
  // The places of every load and line as "E:S" texts, loads first.
  static std::string Places() {
    std::string text;
    const ElectricalModel& e = Model.Electrical;
    for (int k = 0; k < e.LoadCount; ++k) {
      // An entry ends with a space, so the expected texts do too.
      text += "load " + std::to_string(e.Loads[k].At.Element) + ":" + std::to_string(e.Loads[k].At.Segment) + " ";
    }
    for (int k = 0; k < e.LineCount; ++k) {
      const LineRecord& l = e.Lines[k];
      text += "line " + std::to_string(l.From.Element) + ":" + std::to_string(l.From.Segment) + "-" +
              std::to_string(l.To.Element) + ":" + std::to_string(l.To.Segment) + " ";
    }
    return text;
  }
  void SaveAs(const std::string& name) {
    std::string problem;
    // A failing ASSERT_TRUE leaves SaveAs but not the test that called it.
    ASSERT_TRUE(WriteModelFiles(ModelPath{dir.Path(), name}, problem)) << problem;
  }
};

TEST_F(ElectricalPlacesTest, LoadsAndLinesKeepTheirPoints) {
  // The first 19 characters are the two loads, which the case that copies element 1 alone cuts out
  // with substr; a change here has to keep that count in step.
  const std::string start = "load 0:3 load 1:10 line 0:5-1:5 ";
  // After a new cut, a load or line end goes to the segment that holds the centre of its old one.
  // At 0.04 m the centres 0.25, 0.95 and 0.45 m lie 6.25, 23.75 and 11.25 segments up, so in
  // segments 7, 24 and 12. A line counts once in the messages. It is copied when both its elements
  // are, and deleted with either.
  const struct {
    const char* what;
    std::function<void()> act;
    std::string places;
    std::string shown;  // a message the user reads ("" for none)
  } cases[] = {
      {"saved and loaded again",
       [this] {
         SaveAs("PAIR");
         ResetModelStore();
         std::string problem;
         ASSERT_TRUE(ReadModelFiles(ModelPath{dir.Path(), "PAIR"}, problem)) << problem;
       },
       start, ""},
      {"merged after two wires of its own",
       [this] {
         SaveAs("PAIR");
         ResetModelStore();
         Shell.ModelDirectory = dir.Path();
         Model.NominalSegmentLength = 0.1f;
         // These two wires push the loaded pair to elements 2 and 3. The cut is the same 0.1 m, so
         // the segment numbers stay.
         AddWires(2);
         Drive("{Enter}{Enter}y", [] { LoadModel(); });
       },
       "load 2:3 load 3:10 line 2:5-3:5 ", ""},
      {"merged into a model cut at 0.2 m",
       [this] {
         SaveAs("PAIR");
         ResetModelStore();
         Shell.ModelDirectory = dir.Path();
         // With five segments of 0.2 m, the centre 0.25 m falls in segment 2, 0.95 m in segment 5
         // and 0.45 m in segment 3. The wire already there shifts the elements by one.
         Model.NominalSegmentLength = 0.2f;
         AddWire({5, 0, 0}, {5, 0, 1});
         Drive("{Enter}{Enter}y{Enter}", [] { LoadModel(); });
       },
       "load 1:2 load 2:5 line 1:3-2:3 ", "# 3 loads and lines moved to the segments that now hold their points."},
      {"element 0 deleted", [this] { Drive("{Enter}", [] { DeleteElementAndTell(0); }); },
       "load 0:10 ", "# 2 loads and lines of element 0 were deleted with it."},
      {"element 1 deleted", [this] { Drive("{Enter}", [] { DeleteElementAndTell(1); }); },
       "load 0:3 ", "# 2 loads and lines of element 1 were deleted with it."},
      {"both copied as new elements",
       [this] { Drive("n", [] { PlaceTransformed(0, 1, [](int) {}); }); },
       "load 0:3 load 1:10 load 2:3 load 3:10 line 0:5-1:5 line 2:5-3:5 ", ""},
      {"element 1 copied alone: the line is not",
       [this] { Drive("n", [] { PlaceTransformed(1, 1, [](int) {}); }); },
       start.substr(0, 19) + "load 2:10 line 0:5-1:5 ", ""},
      {"written over in place", [this] { Drive("w", [] { PlaceTransformed(0, 1, [](int) {}); }); },
       start, ""},
      {"re-segmented at 0.2 m",
       [this] { Drive("0.2{Enter}{Enter}", [] { SetNominalSegmentLength(true); }); },
       "load 0:2 load 1:5 line 0:3-1:3 ", "# 3 loads and lines moved to the segments that now hold their points."},
      {"re-segmented at 0.04 m",
       [this] { Drive("0.04{Enter}{Enter}", [] { SetNominalSegmentLength(true); }); },
       "load 0:7 load 1:24 line 0:12-1:12 ", "# 3 loads and lines moved to the segments that now hold their points."},
      {"wire 1 becomes a plate",
       [] {
         AddPlate({{0, 0, 3}, {1, 0, 3}, {1, 1, 3}});
         CarrySegmentation(2, 1, CarriedFields::ThroughSpans);
         // Runs last, once the segmentation has changed. The load on element 1 goes, and so does
         // the line, although its other end on element 0 is still a wire.
         FollowSegmentation();
       },
       "load 0:3 ", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetModelStore();
    // Without this, a message left by the case before could satisfy the search below.
    ConClearScreen();
    Shell.ModelDirectory = dir.Path();
    BuildLoadedPair();
    c.act();
    EXPECT_EQ(Places(), c.places);
    // An empty text skips the check; it does not assert that no message was shown.
    if (!c.shown.empty()) {
      EXPECT_NE(Rows(1, ScreenRows).find(c.shown), std::string::npos) << Screen();
    }
    // The next case must not find this one's files. For a missing file, remove returns false and
    // does not throw, so cases that save nothing pass here too.
    std::filesystem::remove(dir.File("PAIR.he"));
    std::filesystem::remove(dir.File("PAIR.elec"));
  }
}

// A line of PAIR.elec that cannot be read keeps the model from loading,
// on the screen and on the command line alike; the model in memory stays.
TEST_F(ElectricalPlacesTest, AnUnreadableLineKeepsTheModelFromLoading) {
  BuildLoadedPair();
  SaveAs("PAIR");
  Write("PAIR.elec", "KORVANEX electrical model, version 1\nmaterial copper\nload 0 3/10 trap R=1\n");
  ResetModelStore();
  Shell.ModelDirectory = dir.Path();
  Model.NominalSegmentLength = 0.1f;
  AddWire({5, 0, 0}, {5, 0, 1});
  Model.ModelSaved = true;
  // Starts as the opposite of the expected outcome, so NotLoaded has to come from LoadModel.
  LoadOutcome outcome = LoadOutcome::Loaded;
  Drive("{Enter}{Enter}n{Enter}", [&] { outcome = LoadModel(); });
  EXPECT_EQ(outcome, LoadOutcome::NotLoaded);
  EXPECT_NE(Rows(1, ScreenRows).find("# " + dir.File("PAIR.elec") +
                                     ", line 3: \"trap\" is not a kind of load. The model is not loaded."),
            std::string::npos)
      << Screen();
  EXPECT_EQ(Model.ElementCount, 1);
  std::string problem;
  EXPECT_FALSE(ReadModelFiles(ModelPath{dir.Path(), "PAIR"}, problem));
  EXPECT_EQ(problem, dir.File("PAIR.elec") + ", line 3: \"trap\" is not a kind of load");
  // The failed read must leave the one wire entered above, and not add or clear elements before it
  // finds the bad line.
  EXPECT_EQ(Model.ElementCount, 1);
}

// A model without loads writes no .elec; one whose loads were all removed
// writes its .elec again, so the old loads cannot come back.
TEST_F(ElectricalPlacesTest, TheElecFileIsWrittenWhenItHasSomethingToSay) {
  Model.NominalSegmentLength = 0.1f;
  AddWire({0, 0, 0}, {0, 0, 1});
  SaveAs("PLAIN");
  EXPECT_FALSE(PathExists(dir.File("PLAIN.elec")));
  Model.Electrical.Ground.Kind = GroundKind::Perfect;
  SaveAs("PLAIN");
  EXPECT_EQ(Read("PLAIN.elec"), "KORVANEX electrical model, version 1\nground perfect connected\n");
  // With the record back at its defaults, the file already on disk shrinks to its header line; it
  // neither keeps the ground line nor disappears.
  Model.Electrical = ElectricalModel{};
  SaveAs("PLAIN");
  EXPECT_EQ(Read("PLAIN.elec"), "KORVANEX electrical model, version 1\n");
  std::string error;
  ASSERT_TRUE(WriteModelFiles(dir.Path(), "PLAIN", error)) << error;  // the menu's save
  EXPECT_EQ(Read("PLAIN.elec"), "KORVANEX electrical model, version 1\n");
}

}  // namespace
