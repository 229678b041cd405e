// A wire element's own segment count: set in the element editor, kept by a
// change of the nominal length (which says so), by the transforms' copies,
// and by a save and a load.
#include <gtest/gtest.h>

#include "commands/element_editor.h"
#include "commands/length_dialog.h"
#include "commands/rigid_transforms.h"
#include "model/store.h"
#include "modelfiles/model_file_paths.h"
#include "platform/files.h"
#include "segmentation/count.h"
#include "segmentation/segment.h"
#include "tests/support/console_fixture.h"
#include "tests/support/test_models.h"

namespace {

class OwnSegmentsTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Model.NominalSegmentLength = 0.5f;
    Model.SegmentLengthGiven = true;
    AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
    AddWire({1, 0, -2}, {1, 0, 2}, 0.001f, 0.001f);
  }
  TempDir dir;
};

TEST_F(OwnSegmentsTest, TheEditorSetsItAndTheNominalLengthLeavesIt) {
  ASSERT_EQ(Model.Elements[0].Subdivisions[0], 10);
  // Element 0, its node count, the table left with Esc, both radii, then 21.
  Drive("0{Enter}{Enter}{Esc}{Enter}{Enter}21{Enter}", [] { EditElement(0); });
  EXPECT_NE(Screen().find("Segments of its own (0: by the nominal length):  21"), std::string::npos)
      << Screen();
  EXPECT_EQ(Model.Elements[0].FixedSegments, 21);
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 21);
  EXPECT_EQ(SegmentTotal(Model), 21 + 8);

  ConClearScreen();
  Drive("0.25{Enter}", [] { SetNominalSegmentLength(true); });
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 21) << "kept";
  EXPECT_EQ(Model.Elements[1].Subdivisions[0], 16) << "cut again";
  EXPECT_NE(Screen().find("1 wire element keeps its own segment count."), std::string::npos) << Screen();

  // 0 gives the count back to the nominal length.
  ConClearScreen();
  Drive("0{Enter}{Enter}{Esc}{Enter}{Enter}0{Enter}", [] { EditElement(0); });
  EXPECT_EQ(Model.Elements[0].FixedSegments, 0);
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 20);
}

TEST_F(OwnSegmentsTest, CopiesSavesAndLoadsKeepIt) {
  Model.Elements[1].FixedSegments = 7;
  SegmentElement(Model.Elements[1], Model.ChordsA[1], Model.ChordsB[1], false);
  // A translated copy of both elements keeps the counts.
  TranslateRange(0, 1, 2, {5, 0, 0});
  Model.ElementCount = 4;
  EXPECT_EQ(Model.Elements[3].FixedSegments, 7);
  EXPECT_EQ(Model.Elements[3].Subdivisions[0], 7);
  EXPECT_EQ(Model.Elements[2].FixedSegments, 0);

  std::string problem;
  const ModelPath path = SplitModelPath(dir.File("ANT"));
  ASSERT_TRUE(WriteModelFiles(path, problem)) << problem;
  std::string elec;
  ASSERT_TRUE(ReadWholeFile(dir.File("ANT.elec"), elec));
  EXPECT_EQ(elec, "KORVANEX electrical model, version 1\nsegments 1 7\nsegments 3 7\n");
  ResetModelStore();
  ASSERT_TRUE(ReadModelFiles(path, problem)) << problem;
  ASSERT_EQ(Model.ElementCount, 4);
  EXPECT_EQ(Model.Elements[1].FixedSegments, 7);
  EXPECT_EQ(Model.Elements[1].Subdivisions[0], 7);
  EXPECT_EQ(Model.Elements[3].Subdivisions[0], 7);
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 10);
}

}  // namespace
