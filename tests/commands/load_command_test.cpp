// "Load a model." as the menu runs it: the load, then the segment-length
// dialog when a loaded element needs a longer length.
#include <gtest/gtest.h>

#include "commands/menu_commands.h"
#include "model/store.h"
#include "platform/files.h"
#include "tests/support/model_directory_fixture.h"
#include "tests/support/record_bytes.h"
#include "tests/support/console_fixture.h"

namespace {

class LoadCommandTest : public ModelDirectoryTest {
 protected:
  // Everything the screen showed, as one text.
  std::string Shown() const {
    std::string all;
    for (int y = 1; y <= ScreenRows; ++y) all += Row(y);
    return all;
  }
};

TEST_F(LoadCommandTest, AnElementThatNoLongerFitsAsksForALongerLength) {
  Write("BIG.he", PlateRecord({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}));
  Write("BIG.seg", SegmentLengthBytes(0.1f));  // 400 boundary points
  MenuItem next = MenuItem::NoSuggestion;
  Drive("{Enter}{Enter}1{Enter}", [&] { next = LoadModelCommand(); });
  EXPECT_NE(Shown().find("# Too many subdivisions!"), std::string::npos) << Screen();
  EXPECT_NE(Shown().find("Lengthen the nominal segment length:"), std::string::npos);
  EXPECT_EQ(Model.ElementCount, 1);
  EXPECT_FLOAT_EQ(Model.NominalSegmentLength, 1);
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 10);
  EXPECT_FALSE(Model.ModelSaved);
  EXPECT_EQ(next, MenuItem::ViewModel);
  EXPECT_EQ(Read("BIG.seg"), SegmentLengthBytes(0.1f));
}

}  // namespace
