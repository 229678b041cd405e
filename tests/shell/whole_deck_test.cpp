// Whole-program runs: a model is loaded from its files, "Create input file
// for NEC." writes the deck, Quit writes the configuration; every deck is
// then run through nec2c.
#include <fstream>
#include <string>

#include "modelfiles/element_record.h"
#include "platform/files.h"
#include "shell/program.h"
#include "tests/support/paced_console.h"
#include "tests/support/test_models.h"
#include "tests/support/program_script.h"
#include "tests/shell/saved_model.h"
#include "tests/support/console_fixture.h"

namespace {

// Menu keys: load the only model of the directory (the menu starts on item
// 1), then go from "View model." to "Create input file for NEC.".
const std::string LoadAndCreateDeck = "{Enter}{Enter}{Enter}{Down}{Down}{Enter}";
// After the deck the bar stands on "Save model."; Quit is four rows down.
const std::string Quit = "{Down}{Down}{Down}{Down}{Enter}";
// Segment question, directory and name fields as they stand.
const std::string AcceptDefaults = "{Enter}{Enter}{Enter}";
const std::string Select4 = "{Up}{Up}{Up}{Ins}{Enter}{Enter}";
// The answer to "Write the NEC file anyway" for the decks below that break
// a modelling rule on purpose (segments long for their frequency, a
// coupling with one segment).
const std::string WriteAnyway = "Y";

class WholeDeckTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ConInstall(&paced);
    NormalColours();
  }

  void SaveAsFiles(const std::string& letters) { SaveStoreAsFiles(dir, letters); }

  // Runs the program: the deck dialog's keys, then (N to the question
  // whether to compute a deck with control statements and) Quit as a later
  // batch.
  void Run(const std::string& dialogKeys, bool asksToCompute = true) {
    paced.Type(AfterTitle(LoadAndCreateDeck + dialogKeys));
    paced.TypeLater((asksToCompute ? "N" : "") + Quit);
    int status = -1;
    try {
      status = RunProgram(dir.File("korvanex"));
    } catch (const KeyScriptExhausted& e) {
      FAIL() << e.what();
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(paced.KeysLeft(), 0u) << Screen();
    EXPECT_EQ(paced.BatchesLeft(), 0u) << Screen();
  }

  std::string Deck() const {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(dir.File("ANT.nec"), text));
    return text;
  }
  std::string ConfigLetters() const {
    std::string text;
    ReadWholeFile(dir.File("KORVANEX.CFG"), text);
    // The fourth line: the data-format letters.
    size_t start = 0;
    for (int line = 0; line < 3; ++line) start = text.find("\r\n", start) + 2;
    return text.substr(start, text.find("\r\n", start) + 2 - start);
  }

  // Runs `deck` through nec2c and checks it ran cleanly with the model's
  // segment count.
  EngineRun ExpectEngineAccepts(const std::string& deck, const char* what) {
    const std::string path = dir.File(std::string(what) + ".nec");
    std::string error;
    EXPECT_TRUE(WriteFileReplacing(path, deck, error));
    EngineRun run = RunEngine(path);
    EXPECT_EQ(run.ExitStatus, 0) << what << "\n" << run.Output;
    EXPECT_EQ(run.Output.find("ERROR"), std::string::npos) << what << "\n" << run.Output;
    EXPECT_EQ(run.TotalSegments, ModelSegments()) << what;
    return run;
  }

  PacedConsole paced;
  TempDir dir;
};

TEST_F(WholeDeckTest, DipoleInTheColumnLayout) {
  Model.NominalSegmentLength = 0.75f;
  AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
  SaveAsFiles("CS");
  Run(AcceptDefaults + "SHalf-wave dipole{Enter}{Enter}" + "{Enter}28{Enter}R" + Select4 +
      "{Esc}{Enter}{Enter}{Enter}{Enter}N");
  const std::string deck = Deck();
  EXPECT_EQ(deck.substr(0, deck.find("GE")),
            "CMHalf-wave dipole\r\nCEModel parameters are stored in ANT.he and -.seg\r\n"
            "GW  0    7   0.00000   0.00000  -2.50000   0.00000   0.00000   2.50000  0.001000\r\n");
  EXPECT_EQ(deck.substr(deck.size() - 4), "EN\r\n");
  EXPECT_EQ(ConfigLetters(), "SC\r\n");
  EXPECT_EQ(Shell.FormatLetters, "SC");
  EngineRun run = ExpectEngineAccepts(deck, "dipole");
  EXPECT_EQ(run.TotalSegments, 7);
  int tag = -1, segment = -1;
  ASSERT_TRUE(EngineFirstSource(run.Output, tag, segment));
  EXPECT_EQ(tag, 0);
  EXPECT_EQ(segment, 4);
}

// Numbers that fill their ten columns (-100.00000, 1000.00000, a frequency
// of 100 MHz or more) still reach nec2c as numbers of their own.
TEST_F(WholeDeckTest, WideNumbersInTheColumnLayout) {
  Model.NominalSegmentLength = 1.0f;
  AddWire({-100, 1000, -10}, {-100, 1000, 10}, 0.01f, 0.01f);
  SaveAsFiles("SC");
  Run(AcceptDefaults + "{Enter}{Enter}{Enter}" + "{Enter}{Enter}R{Ins}-100{Enter}{Enter}{Esc}" +
      "{Enter}{Enter}NN" + WriteAnyway);
  EngineRun run = ExpectEngineAccepts(Deck(), "wide");
  EXPECT_EQ(run.TotalSegments, 20);
  EXPECT_NE(run.Output.find(" -100.00000 1000.00000  -10.00000 -100.00000 1000.00000   10.00000"),
            std::string::npos)
      << run.Output;
  EXPECT_NE(run.Output.find("2.99792E+02"), std::string::npos);
  EXPECT_NE(run.Output.find("-1.0000E+02"), std::string::npos);
}

TEST_F(WholeDeckTest, TaperedWireOverGroundInTheCommaLayout) {
  Model.NominalSegmentLength = 1.0f;
  AddWire({0, 0, 0}, {0, 0, 5}, 0.002f, 0.001f);
  SaveAsFiles("SC");
  Run(AcceptDefaults + "Cmonopole{Enter}{Enter}" + "P{Enter}7.1{Enter}R{Ins}{Enter}{Enter}{Esc}" +
      "{Enter}{Enter}{Enter}45{Enter}N");
  const std::string deck = Deck();
  EXPECT_NE(deck.find("GW0,5,0.00000,0.00000,0.00000,0.00000,0.00000,5.00000,0.000000\r\n"
                      "GC0,0,0.840896,0.002000,0.001000\r\nGE1,\r\nGN1,\r\nPT-1,\r\n"
                      "FR0,1,0,0,7.100000,\r\nEX0,0,1,01,1.00000,0.00000,\r\n"
                      "RP0,91,1,0,0.0000,0.0000,1.00000,1.00000,\r\n"
                      "RP0,1,360,0,45.0000,-180.0000,1.00000,1.00000,\r\nEN\r\n"),
            std::string::npos)
      << deck;
  EXPECT_EQ(ConfigLetters(), "CS\r\n");
  EXPECT_EQ(ExpectEngineAccepts(deck, "tapered").TotalSegments, 5);
}

TEST_F(WholeDeckTest, PlateAndWire) {
  Model.NominalSegmentLength = 0.3f;
  AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}});
  AddWire({0, 0, 0}, {0, 0, 1.2f}, 0.005f, 0.005f);
  SaveAsFiles("SC");
  // The selection screen starts on the wire, the plate being element 0.
  Run(AcceptDefaults + "{Enter}plate{Enter}{Enter}" + "{Enter}300{Enter}R{Ins}{Enter}{Enter}{Esc}" +
      "{Enter}{Enter}NN" + WriteAnyway);
  EngineRun run = ExpectEngineAccepts(Deck(), "plate");
  EXPECT_EQ(run.TotalSegments, 71);
  int tag = -1, segment = -1;
  ASSERT_TRUE(EngineFirstSource(run.Output, tag, segment));
  EXPECT_EQ(tag, 1);
}

// The E path leaves the control statements to the user: the deck ends with
// its geometry, and runs once the test adds its own.
TEST_F(WholeDeckTest, ControlStatementsLeftToTheUser) {
  const std::string tail = "GE0,\r\nFR0,1,0,0,300.0,\r\nEX0,1,1,01,1.0,0.0,\r\nXQ0,\r\nEN\r\n";
  Model.NominalSegmentLength = 0.3f;
  AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}});
  AddWire({0, 0, 0}, {0, 0, 1.2f}, 0.005f, 0.005f);
  SaveAsFiles("CS");
  Run(AcceptDefaults + "{Enter}{Enter}E", false);
  const std::string deck = Deck();
  EXPECT_EQ(deck.find("GE"), std::string::npos);
  EXPECT_EQ(deck.find("EN"), std::string::npos);
  ExpectEngineAccepts(deck + tail, "manual");
}

TEST_F(WholeDeckTest, PlatesOnlyTellTheUserToEditTheDeck) {
  Model.NominalSegmentLength = 0.3f;
  AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}});
  SaveAsFiles("SC");
  Run(AcceptDefaults + "{Enter}{Enter}x", false);
  ExpectEngineAccepts(Deck() + "GE0,\r\nFR0,1,0,0,300.0,\r\nEX0,0,1,01,1.0,0.0,\r\nXQ0,\r\nEN\r\n",
                      "plates");
}

TEST_F(WholeDeckTest, CouplingComputation) {
  Model.NominalSegmentLength = 0.75f;
  AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
  AddWire({1, 0, -2.5f}, {1, 0, 2.5f}, 0.001f, 0.001f);
  SaveAsFiles("CS");
  Run(AcceptDefaults + "{Enter}coupling{Enter}{Enter}" + "{Enter}28{Enter}C" + Select4 +
      "{Right}{Ins}{Enter}{Enter}{Esc}N");
  const std::string deck = Deck();
  EXPECT_NE(deck.find("CP0,4,1,4,\r\nEX0,0,4,01,1.00000,0.00000,\r\nXQ0,\r\n"
                      "EX0,1,4,01,1.00000,0.00000,\r\nXQ0,\r\nEN\r\n"),
            std::string::npos)
      << deck;
  EngineRun run = ExpectEngineAccepts(deck, "coupling");
  EXPECT_EQ(run.TotalSegments, 14);
  EXPECT_NE(run.Output.find("MAXIMUM"), std::string::npos);
}

// A pattern fed on one segment after a coupling computation: NEC must not
// take its lone source for the next step of the finished coupling, also
// when the only wire has one segment and a plate's segment starts the list.
TEST_F(WholeDeckTest, PatternAfterCoupling) {
  const struct {
    const char* Name;
    void (*Build)();
    const char* Coupling;  // selection keys of the coupling computation
    const char* Pattern;   // and of the pattern
  } cases[] = {
      {"two dipoles",
       [] {
         Model.NominalSegmentLength = 0.75f;
         AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
         AddWire({1, 0, -2.5f}, {1, 0, 2.5f}, 0.001f, 0.001f);
       },
       "{Up}{Up}{Up}{Ins}{Enter}{Enter}{Right}{Ins}{Enter}{Enter}{Esc}",
       "{Right}{Up}{Up}{Up}{Del}{Esc}"},
      {"a one-segment wire beside a plate",
       [] {
         Model.NominalSegmentLength = 0.5f;
         AddWire({0, 0, 0}, {0, 0, 0.4f}, 0.001f, 0.001f);
         AddPlate({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
       },
       "{Ins}{Enter}{Enter}{Esc}", "{Esc}"},
  };
  for (const auto& c : cases) {
    RemoveFile(dir.File("ANT.nec"));
    ResetModelStore();
    c.Build();
    SaveAsFiles("SC");
    Run(AcceptDefaults + "{Enter}coupling{Enter}{Enter}" + "{Enter}28{Enter}C" + c.Coupling + "Y" +
        "{Enter}R" + c.Pattern + "{Enter}{Enter}{Enter}{Enter}N" + WriteAnyway);
    EngineRun run = ExpectEngineAccepts(Deck(), "coupling then pattern");
    EXPECT_NE(run.Output.find("ISOLATION DATA"), std::string::npos) << c.Name << run.Output;
    EXPECT_NE(run.Output.find("RADIATION PATTERNS"), std::string::npos) << c.Name << run.Output;
  }
}

// A wire and its reversed copy are one wire to NEC: the second pick of one
// of its segments is refused, so NEC gets the source once.
TEST_F(WholeDeckTest, OneSourcePerNecSegment) {
  Model.NominalSegmentLength = 0.75f;
  AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
  AddWire({0, 0, 2.5f}, {0, 0, -2.5f}, 0.001f, 0.001f);
  SaveAsFiles("SC");
  Run(AcceptDefaults + "{Enter}{Enter}{Enter}" + "{Enter}28{Enter}R" + Select4 +
      "{Right}{Ins}{Esc}" + "{Enter}{Enter}NN");
  EngineRun run = ExpectEngineAccepts(Deck(), "one source");
  EXPECT_EQ(EngineSourceCount(run.Output), 1) << run.Output;
}

// A source picked on a wire that has no card of its own reaches the same
// place in NEC's model: the excited segment's centre is the centre of the
// picked segment of the wire.
TEST_F(WholeDeckTest, SourcesOnWiresWithoutCardsOfTheirOwn) {
  const struct {
    const char* Name;
    void (*Build)();
    const char* Pick;  // selection keys, ending on the picked segment
    int Element, Segment;
  } cases[] = {
      {"reversed copy of the first wire",
       [] {
         Model.NominalSegmentLength = 0.75f;
         AddWire({0, 0, -2.5f}, {0, 0, 2.5f}, 0.001f, 0.001f);
         AddWire({0, 0, 2.5f}, {0, 0, -2.5f}, 0.001f, 0.001f);
       },
       "{Right}{Up}", 1, 2},
      {"wire along a plate side",
       [] {
         Model.NominalSegmentLength = 0.5f;
         AddWire({3, 0, 0}, {3, 0, 1.5f}, 0.005f, 0.005f);
         AddPlate({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
         AddWire({1, 1, 0}, {1, 0, 0}, 0.005f, 0.005f);
       },
       "{Left}{Up}", 2, 2},
  };
  for (const auto& c : cases) {
    RemoveFile(dir.File("ANT.nec"));
    ResetModelStore();
    c.Build();
    const MajorElement wire = Model.Elements[c.Element];
    SaveAsFiles("CS");
    Run(AcceptDefaults + "{Enter}{Enter}{Enter}" + "{Enter}100{Enter}R" + c.Pick +
        "{Ins}{Enter}{Enter}{Esc}N{Enter}{Enter}N" + WriteAnyway);
    EngineRun run = ExpectEngineAccepts(Deck(), "fed");
    int tag = -1, segment = -1;
    ASSERT_TRUE(EngineFirstSource(run.Output, tag, segment)) << c.Name << run.Output;
    Vector3 centre;
    ASSERT_TRUE(EngineSegmentCentre(run.Output, segment, centre)) << c.Name;
    const float t = (static_cast<float>(c.Segment) - 0.5f) / static_cast<float>(wire.Subdivisions[0]);
    EXPECT_NEAR(centre.x, wire.Nodes[0].x + t * (wire.Nodes[1].x - wire.Nodes[0].x), 1e-3) << c.Name;
    EXPECT_NEAR(centre.y, wire.Nodes[0].y + t * (wire.Nodes[1].y - wire.Nodes[0].y), 1e-3) << c.Name;
    EXPECT_NEAR(centre.z, wire.Nodes[0].z + t * (wire.Nodes[1].z - wire.Nodes[0].z), 1e-3) << c.Name;
  }
}

}  // namespace
