// "Load a model." with a NEC deck chosen in the browser: the deck's wires
// replace or join the model, the length dialog proposes the deck's median
// segment length, and a deck the model cannot hold changes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "commands/menu_commands.h"
#include "model/store.h"
#include "terminal/memory_console.h"
#include "terminal/text_screen.h"
#include "tests/support/record_bytes.h"
#include "tests/support/model_builders.h"
#include "tests/support/console_fixture.h"
#include "tests/support/shot_console.h"

namespace {

// The colour of the first character of `text` on the first screen that
// showed it; -1 when none did.
int ColourOf(const std::vector<TextScreen>& shots, const std::string& text) {
  for (const TextScreen& screen : shots) {
    for (int y = 1; y <= ScreenRows; ++y) {
      const size_t at = screen.RowText(y).find(text);
      if (at != std::string::npos) return screen.Cell(static_cast<int>(at) + 1, y).Foreground;
    }
  }
  return -1;
}

// A 5 m dipole of 14 segments of 0.357 m, and a bent wire.
const std::string Dipole =
    "CM dipole\r\nCE\r\nGW 1 14 0 0 -2.5 0 0 2.5 .001\r\nGW 2 2 1 0 0 1 .5 .5 .002\r\nGE 1\r\nEN\r\n";

class ImportCommandTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Shell.ModelDirectory = dir.Path();
    Write("ANT.he", WireRecord({0, 0, 0}, {0, 0, 1}, 0.002f, 0.002f));
    Write("ANT.seg", SegmentLengthBytes(0.3f));
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
  }
  std::string Shown() const {
    std::string all;
    for (int y = 1; y <= ScreenRows; ++y) all += Row(y) + "\n";
    return all;
  }
  bool ShownText(const std::string& text) const { return Shown().find(text) != std::string::npos; }
  TempDir dir;
};

TEST_F(ImportCommandTest, ADeckReplacesAnEmptyModelAtItsMedianSegmentLength) {
  Write("DIPOLE.NEC", Dipole);
  MenuItem next = MenuItem::NoSuggestion;
  ShotConsole shots;
  ConInstall(&shots);
  // The directory, Right to the deck (ANT.he comes first), the proposed
  // length accepted, a key after the report.
  shots.Type("{Enter}{Right}{Enter}{Enter} ");
  next = LoadModelCommand();
  EXPECT_EQ(shots.KeysLeft(), 0u);
  EXPECT_EQ(ColourOf(shots.shots, "DIPOLE.NEC"), Yellow) << "the deck is marked";
  EXPECT_EQ(ColourOf(shots.shots, "  ANT.he"), White) << "the model, highlighted";
  EXPECT_EQ(ColourOf(shots.shots, "Names in yellow are NEC decks (*.nec)"), Yellow);
  EXPECT_EQ(next, MenuItem::ViewModel);
  ASSERT_EQ(Model.ElementCount, 2);
  EXPECT_FLOAT_EQ(Model.NominalSegmentLength, 0.357f);
  EXPECT_FLOAT_EQ(Model.Elements[0].Nodes[1].z, 2.5f);
  // Each wire keeps the deck's segments, whatever the nominal length.
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 14);
  EXPECT_EQ(Model.Elements[0].FixedSegments, 14);
  EXPECT_EQ(Model.Elements[1].Subdivisions[0], 2);
  EXPECT_FLOAT_EQ(Model.Elements[1].Wire.RadiusEnd, 0.002f);
  EXPECT_FALSE(Model.ModelSaved);
  EXPECT_EQ(Shell.ModelName, "DIPOLE");
  EXPECT_EQ(Model.CurrentElement, 1);
  EXPECT_TRUE(ShownText("DIPOLE.NEC: 2 wires, each keeping its segments.")) << Screen();
  EXPECT_TRUE(ShownText("Proposed: the median length of its segments, for new elements.")) << Screen();
  EXPECT_TRUE(ShownText("New nominal segment length:  0.3570  m")) << Screen();
  EXPECT_TRUE(ShownText("The deck has 16 segments; the model now has 16.")) << Screen();
  EXPECT_TRUE(ShownText("GE: a ground plane connected to the wires.")) << Screen();
}

TEST_F(ImportCommandTest, ADeckOfOneWireSaysSo) {
  Write("ONE.nec", "GW 1 5 0 0 0 0 0 1 .001\r\nGE 0\r\n");
  Drive("{Enter}{Right}{Enter}{Enter} ", [&] { LoadModelCommand(); });
  EXPECT_TRUE(ShownText("ONE.nec: 1 wire, keeping its segments.")) << Screen();
}

TEST_F(ImportCommandTest, AMergedDeckKeepsItsSegmentsAndTheModelIsCutAtTheLengthChosen) {
  Model.NominalSegmentLength = 0.3f;
  AddWire({5, 0, 0}, {5, 0, 3});
  Write("DIPOLE.nec", Dipole);
  // Y to the merge question; the dialog's length changed to 0.5 m.
  Drive("{Enter}{Right}{Enter}Y0.5{Enter} ",
        [&] { LoadModelCommand(); });
  ASSERT_EQ(Model.ElementCount, 3);
  EXPECT_FLOAT_EQ(Model.NominalSegmentLength, 0.5f);
  EXPECT_EQ(Model.Elements[0].Subdivisions[0], 6) << "the model's own wire cut again";
  EXPECT_EQ(Model.Elements[1].Subdivisions[0], 14) << "the deck's wires keep their segments";
  EXPECT_TRUE(ShownText("2 wire elements keep their own segment counts.")) << Screen();
  EXPECT_TRUE(ShownText("The deck has 16 segments; the model now has 22.")) << Screen();
}

TEST_F(ImportCommandTest, ADeckTheModelCannotHoldChangesNothing) {
  const struct {
    std::string deck;
    const char* message;
  } cases[] = {
      {"CM\r\nCE\r\nGW 1 3 0 0 0 0 0 1 .001\r\nSP 0 0 .1 .1 0 0 0 .01\r\nGE 0\r\n",
       "DECK.nec, line 4, SP: surface patches cannot be"},
      {"GW 1 3 0 0 0 0 0 1 .001\r\nGR 1 200\r\nGE 0\r\n",
       "DECK.nec, the deck has 200 wires; a model holds 160."},
  };
  for (const auto& c : cases) {
    ResetModelStore();
    Shell.ModelDirectory = dir.Path();
    Model.NominalSegmentLength = 0.3f;
    AddWire({5, 0, 0}, {5, 0, 3});
    Write("DECK.nec", c.deck);
    MenuItem next = MenuItem::ViewModel;
    // The deck comes first in the listing (ANT.he, DECK.nec: Right once).
    Drive("{Enter}{Right}{Enter} ", [&] { next = LoadModelCommand(); });
    EXPECT_TRUE(ShownText(c.message)) << Screen();
    EXPECT_EQ(next, MenuItem::NoSuggestion);
    EXPECT_EQ(Model.ElementCount, 1);
    EXPECT_EQ(Model.Elements[0].Subdivisions[0], 10);
    EXPECT_TRUE(Model.ModelSaved);
    std::remove(dir.File("DECK.nec").c_str());
  }
}

}  // namespace
