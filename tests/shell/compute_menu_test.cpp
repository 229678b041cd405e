// "Compute with NEC." through the real menu loop: the browser on the NEC
// directory, the progress screen and Esc, the results screen, the faults.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "commands/menu_item.h"
#include "compute/nec_run.h"
#include "compute/sweep_run.h"
#include "results/compute_screens.h"
#include "console/screen.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "platform/files.h"
#include "platform/program_substitute.h"
#include "platform/scripted_processes.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "tests/shell/keys_after_each_round.h"
#include "tests/support/console_fixture.h"
#include "tests/support/framebuffer_probe.h"
#include "tests/support/png_probe.h"

namespace {

const char* const Dipole =
    "CM Half-wave dipole\r\nCE\r\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\r\nGE 0\r\nFR 0 1 0 0 29 0\r\n"
    "EX 0 1 6 0 1 0\r\nRP 0 19 1 1000 0 0 10 0\r\nRP 0 1 37 1000 90 0 0 10\r\nEN\r\n";
const char* const ThreeFrequencies =
    "CM loaded dipole\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\nLD 5 1 1 11 5.8E7\n"
    "FR 0 3 0 0 28 0.5\nEX 0 1 6 0 1 0\nXQ\nEN\n";

// The Linux backend; when it sees the child end, the keys meant for the
// screen after the computation are typed (keys typed while nec2c runs go
// to the progress screen).
class KeysAfterRun : public ProcessService {
 public:
  explicit KeysAfterRun(MemoryConsole& console) : console_(console) {}
  std::string Keys;
  ProcessService* Next = &LinuxProcesses();
  bool Start(const ChildRequest& r, int& id, StartFault& f, std::string& e) override {
    return Next->Start(r, id, f, e);
  }
  ChildStatus Poll(int id) override {
    ChildStatus status = Next->Poll(id);
    if (status.State != ChildState::Running) console_.Type(Keys);
    return status;
  }
  void Cancel(int id) override { Next->Cancel(id); }

 private:
  MemoryConsole& console_;
};

class ComputeMenuTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Shell.NecDirectory = dir.Path();
    MenuChoice = MenuItem::ComputeWithNec;
  }
  void TearDown() override {
    ProcessInstall(nullptr);
    ConsoleTest::TearDown();
  }
  void WriteDeck(const std::string& name, const std::string& text) {
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(dir.File(name), text, error)) << error;
  }
  // Enter on the menu item, Enter on the directory, Enter on the only deck;
  // then `after` once nec2c has ended. Runs until the keys run out.
  void ComputeOnlyDeck(const std::string& after) {
    keys.Keys = after;
    ProcessInstall(&keys);
    con.Type("{Enter}{Enter}{Enter}");
    EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
  }
  // ComputeOnlyDeck with every picture shown also written into `shots`.
  void ComputeWithSnapshots(const std::string& after, const TempDir& shots) {
    GraphicsConfig().SnapshotDirectory = shots.Path();
    ComputeOnlyDeck(after);
    GraphicsConfig().SnapshotDirectory.clear();
  }
  bool ScreenShows(const std::string& text) const {
    return Screen().find(text) != std::string::npos;
  }

  TempDir dir;
  KeysAfterRun keys{con};
};

TEST_F(ComputeMenuTest, BothMenusOfferIt) {
  for (int elements : {0, 1}) {
    ConInstall(&con);
    ResetModelStore();
    Model.ElementCount = static_cast<int16_t>(elements);
    if (elements) Model.Elements[0].NodeCount = 2;
    MenuChoice = MenuItem::Quit;
    con.Type("{Up}");  // the item just above Quit
    EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
    int row = elements ? 19 : 13;
    EXPECT_NE(Row(row).find("Compute with NEC."), std::string::npos) << Screen();
    EXPECT_EQ(Cell(25, row).Background, Blue) << Screen();
  }
}

TEST_F(ComputeMenuTest, ResultsOfTheChosenDeck) {
  WriteDeck("DIPOLE.NEC", Dipole);  // the pattern ignores case
  WriteDeck("notes.txt", "not a deck");
  ComputeOnlyDeck("");
  const struct {
    int Row;
    std::string Text;
  } rows[] = {
      {1, "NEC results: DIPOLE.NEC"},
      {3, "Frequency 29.000 MHz   FREE SPACE   Reference 50.00 ohms"},
      {4, "Half-wave dipole"},
      {6, " Source    Impedance                   VSWR  Reflection  Input power"},
      // The source as the deck names it (tag 1, its sixth segment) and as NEC numbers it.
      {7, " tag 1, segment 6 (NEC segment 6):"},
      {8, "          71.93 - j0.73 ohms          1.44       0.180  6.9509E-03 W"},
      {10, " input 6.9509E-03 W, radiated 6.9509E-03 W, structure loss 0.0000E+00 W"},
      {11, " efficiency 100.00 %"},
      {12, "Pattern cut             Max gain   Theta       Phi         F/B       -3 dB"},
      {13, " phi = 0.00 deg         2.13 dBi  90.00 deg   0.00 deg    -         78.0 deg"},
      {14, " theta = 90.00 deg      2.13 dBi  90.00 deg   0.00 deg    0.00 dB   -"},
      {25, "KEYS: <R>ef; <P>attern; <C>urrents; s<W>eep; <O>ptimise; <F1> help; <Esc> Quit"},
  };
  for (const auto& r : rows) {
    // The heading is centred; the other rows start at column 1.
    size_t at = Row(r.Row).find(r.Text);
    EXPECT_TRUE(r.Row == 1 ? at != std::string::npos : at == 0) << r.Row << "\n" << Screen();
  }
  EXPECT_EQ(Cell(1, 1).Background, Red);
  EXPECT_EQ(Cell(1, 25).Background, Green);
}

TEST_F(ComputeMenuTest, PatternKeyShowsThePolarPlotOrSaysGraphicsCannotStart) {
  WriteDeck("dipole.nec", Dipole);
  TempDir shots;
  ComputeWithSnapshots("P{Esc}", shots);
  ASSERT_GT(graphics.FrameCount(), 0u);
  EXPECT_TRUE(SnapshotEquals(shots.File("frame-000001.png"), graphics.Frame(0))) << "the plot's snapshot";
  EXPECT_GT(FindColour(graphics.LastFrame(), Yellow).Count, 300) << "the first cut";
  EXPECT_FALSE(GraphIsOpen());
  EXPECT_EQ(Row(1).find("NEC results: dipole.nec") != std::string::npos, true) << Screen();

  // T shows both cuts, in their two colours.
  ConInstall(&con);
  con.ClearKeys();
  ComputeOnlyDeck("PT{Esc}");
  EXPECT_GT(FindColour(graphics.LastFrame(), LightCyan, 0, 30, 400, 440).Count, 300) << "the second cut";

  ConInstall(&con);
  con.ClearKeys();
  graphics.SetUnavailable(true);
  ComputeOnlyDeck("P");
  EXPECT_EQ(Row(24).rfind("# Graphics cannot start", 0), 0u) << Screen();
  EXPECT_NE(Row(3).find("Frequency 29.000 MHz"), std::string::npos) << "the table stays" << Screen();
}

TEST_F(ComputeMenuTest, SweepFromTheResultsScreenShowsItsPlotAndPagedTable) {
  WriteDeck("dipole.nec", Dipole);
  KeysAfterEachRound rounds{con};
  // W, then 27 to 31 MHz in 41 steps; the plot, its table (3 pages), back.
  rounds.Scripts = {"W{BS}{BS}{BS}{BS}{BS}{BS}{BS}27{Enter}"
                    "{BS}{BS}{BS}{BS}{BS}{BS}{BS}31{Enter}"
                    "{BS}{BS}41{Enter}{Enter}",
                    "T{PgDn}{PgDn}"};
  ProcessInstall(&rounds);
  con.Type("{Enter}{Enter}{Enter}");
  EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
  EXPECT_EQ(rounds.MostAtOnce, 1u);  // a step of 11 segments is short: one run takes them all
  EXPECT_NE(Row(1).find("NEC sweep: dipole.nec   page 3 of 3"), std::string::npos) << Screen();
  EXPECT_EQ(Row(6).rfind("      30.200000", 0), 0u) << Screen();
  EXPECT_EQ(Row(14).rfind("      31.000000", 0), 0u) << Screen();
  EXPECT_EQ(Row(22).rfind("Lowest VSWR 1.439 at 29.000 MHz", 0), 0u) << Screen();
  EXPECT_EQ(Row(23).rfind("VSWR <= 2 from 28.2", 0), 0u) << Screen();
  ASSERT_GT(graphics.FrameCount(), 0u);
  EXPECT_GT(FindColour(graphics.LastFrame(), Yellow, 60, 40, 620, 220).Count, 200) << "the VSWR curve";

  // Without graphics, the table comes at once, with the message. The deck's
  // last range (41 steps) is proposed again.
  ConInstall(&con);
  con.ClearKeys();
  graphics.SetUnavailable(true);
  rounds.Scripts = {"W{Enter}{Enter}{Enter}{Enter}", ""};
  con.Type("{Enter}{Enter}{Enter}");
  EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
  EXPECT_EQ(Row(24).rfind("# Graphics cannot start", 0), 0u) << Screen();
  EXPECT_NE(Row(1).find("NEC sweep: dipole.nec   page 1 of 3"), std::string::npos) << Screen();
  EXPECT_EQ(Row(6).rfind("      27.000000", 0), 0u) << Screen();
}

TEST_F(ComputeMenuTest, SweepKeysShowTheSmithChartGainsAndWriteTheTouchstoneFileBesideTheDeck) {
  WriteDeck("dipole.nec", Dipole);
  KeysAfterEachRound rounds{con};
  // W with the proposed range and gain and F/B at each step; then S opens
  // the Smith chart, E writes dipole.s1p and shows the table with the news.
  rounds.Scripts = {"W{Enter}{Enter}{Enter}Y", "SE"};
  ProcessInstall(&rounds);
  con.Type("{Enter}{Enter}{Enter}");
  EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
  ASSERT_GE(graphics.FrameCount(), 2u);
  EXPECT_GT(FindColour(graphics.LastFrame(), LightGreen, 250, 170, 390, 310).Count, 300)
      << "the Smith chart's VSWR 2 circle";
  const std::string written = dir.File("dipole.s1p");
  EXPECT_EQ(Row(24).rfind("# Written: " + written + " (S11 against 50.00 ohms).", 0), 0u) << Screen();
  std::string touchstone;
  ASSERT_TRUE(ReadWholeFile(written, touchstone));
  EXPECT_NE(touchstone.find("\n# MHZ S RI R 50\n26.1 "), std::string::npos) << touchstone;
  EXPECT_EQ(Row(5).rfind("  Frequency MHz  Tag  Seg      R ohms      X ohms     VSWR  Gain dBi  F/B dB", 0), 0u)
      << Screen();
  EXPECT_NE(Screen().find("<E>xport .s1p"), std::string::npos) << Screen();
  // The whole pattern's maximum at each step, as the single run gives it.
  EXPECT_EQ(Row(16).rfind("      29.000000    1    6     71.9260     -0.7306     1.44      2.13", 0), 0u)
      << Screen();
}

TEST_F(ComputeMenuTest, CurrentsKeyShowsTheWireFrameInTheScaleColours) {
  WriteDeck("dipole.nec", Dipole);
  TempDir shots;
  ComputeWithSnapshots("CX{Esc}", shots);
  ASSERT_GE(graphics.FrameCount(), 2u);
  // Seen along x the dipole (along z) is a vertical line through the middle.
  PixelBox feedColour = FindColour(graphics.LastFrame(), LightRed, 1, 1, 500, 442);
  EXPECT_EQ(feedColour.Left, 320);
  EXPECT_EQ(feedColour.Right, 320);
  EXPECT_FALSE(GraphIsOpen());
  EXPECT_NE(Row(1).find("NEC results: dipole.nec"), std::string::npos) << Screen();
  EXPECT_TRUE(SnapshotEquals(shots.File("frame-000002.png"), graphics.LastFrame())) << "the view's snapshots";
}

TEST_F(ComputeMenuTest, CurrentsKeyShowsTheCurrentsOfADeckWithPtMinusOne) {
  // The PT -1 card the deck writer puts in every deck would leave NEC's
  // currents out; the computation asks for them, the deck stays as it was.
  std::string deck = Dipole;
  deck.insert(deck.find("FR "), "PT -1\r\n");
  WriteDeck("dipole.nec", deck);
  ComputeOnlyDeck("CX{Esc}");
  ASSERT_GE(graphics.FrameCount(), 2u);
  EXPECT_EQ(FindColour(graphics.LastFrame(), LightRed, 1, 1, 500, 442).Left, 320) << "the feed";
  EXPECT_EQ(Row(24).find("no currents"), std::string::npos) << Screen();
}

TEST_F(ComputeMenuTest, PagesThroughFrequenciesAndChangesTheReference) {
  WriteDeck("loaded.nec", ThreeFrequencies);
  // PgDn twice, one PgDn too many (beeps), Up once, then R 75 Enter.
  ComputeOnlyDeck("{PgDn}{PgDn}{PgDn}{Up}R75{Enter}");
  EXPECT_NE(Row(1).find("page 2 of 3"), std::string::npos) << Screen();
  EXPECT_EQ(Row(3).rfind("Frequency 28.500 MHz   FREE SPACE   Reference 75.00 ohms", 0), 0u)
      << Screen();
  EXPECT_FLOAT_EQ(Shell.ReferenceOhms, 75);
  EXPECT_EQ(con.Beeps(), 1);

  // Esc goes back to the menu, the bar on the item that ran.
  ConInstall(&con);
  con.ClearKeys();
  ComputeOnlyDeck("{Esc}");
  EXPECT_NE(Screen().find("KORVANEX MODELLING FOR NEC"), std::string::npos) << Screen();
  EXPECT_EQ(MenuChoice, MenuItem::ComputeWithNec);
}

TEST_F(ComputeMenuTest, OverGroundTheCutsGiveTakeOffAnglesAndTheBudgetItsNetworkLoss) {
  WriteDeck("loss.nec",
            "CM two dipoles over ground, one fed through a lossy line\nCE\n"
            "GW 1 11 -2.5 0 5 2.5 0 5 0.001\nGW 2 11 -2.5 3 5 2.5 3 5 0.001\nGE 1\nGN 1\n"
            "LD 5 0 0 0 5.8E7\nTL 1 6 2 6 50 3 0.002 0 0 0\nFR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\n"
            "RP 0 10 4 1000 0 0 10 45\nEN\n");
  ComputeOnlyDeck("");
  const struct {
    int Row;
    std::string Text;
  } rows[] = {
      {3, "Frequency 29.000 MHz   PERFECT GROUND   Reference 50.00 ohms"},
      // The source takes rows 7 and 8: its name, then its figures.
      {9, "Power budget (structure loss: wire, loads; network loss: lines, networks):"},
      {10, " input 4.3272E-02 W, radiated 4.1826E-02 W, structure loss 4.4588E-04 W"},
      {11, " efficiency 96.66 %, network loss 1.0000E-03 W"},
      {12, "Maximum of 4 cuts: 11.52 dBi at theta 60.00, phi 90.00 deg, take-off 30.00 deg"},
      {13, "Pattern cut             Max gain   Take-off    Phi         F/B       -3 dB"},
      {16, " phi = 90.00 deg       11.52 dBi  30.00 deg   90.00 deg   -         31.7 deg"},
  };
  for (const auto& r : rows) EXPECT_EQ(Row(r.Row).rfind(r.Text, 0), 0u) << r.Row << "\n" << Screen();
}

TEST_F(ComputeMenuTest, TheReferenceShowsTheDigitsItNeeds) {
  // 0 is refused with limits that say 0.001 is the lowest; 0.001 is then
  // shown as itself, never as "0.00 ohms".
  WriteDeck("dipole.nec", ThreeFrequencies);
  ComputeOnlyDeck("R0{Enter}");
  EXPECT_EQ(Row(24).rfind("# It should be at least 0.001 and at most 1000000.000 .", 0), 0u)
      << Screen();
  ConInstall(&con);
  con.ClearKeys();
  ComputeOnlyDeck("R0.001{Enter}");
  EXPECT_EQ(Row(3).rfind("Frequency 28.000 MHz   FREE SPACE   Reference 0.001 ohms", 0), 0u)
      << Screen();
}

TEST_F(ComputeMenuTest, ProgressScreenAndEscCancel) {
  WriteDeck("long.nec", Dipole);
  ScriptedProcesses child;
  std::string seen;
  child.OnStart = [](const ChildRequest& r) {
    // nec2c has written the structure so far.
    std::string error;
    WriteFileReplacing(r.Arguments[4],
                       "     COORDINATES MUST BE INPUT IN\n"
                       "     TOTAL SEGMENTS USED: 11   SEGMENTS IN A SYMMETRIC CELL: 11\n"
                       "  ---------- SEGMENTATION DATA ----------\n",
                       error);
  };
  child.OnPoll = [&](int poll) {
    if (poll == 120) seen = Screen();
    if (poll == 121) con.Type("x{Esc}");  // another key only beeps
  };
  ProcessInstall(&child);
  con.Type("{Enter}{Enter}{Enter}");
  EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted);
  EXPECT_NE(seen.find("Computing with NEC: long.nec"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Segments:  11"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Elapsed:   2 s"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Stage:     reading the structure"), std::string::npos) << seen;
  EXPECT_NE(seen.find("KEYS: <Esc> cancel the computation"), std::string::npos) << seen;
  EXPECT_EQ(child.Cancelled, 1);
  EXPECT_FALSE(child.Running);
  EXPECT_FALSE(DirectoryExists(child.LastRequest.WorkingDirectory));
  EXPECT_EQ(con.Beeps(), 1);
  // Back in the menu at once, the deck as it was.
  EXPECT_NE(Screen().find("KORVANEX MODELLING FOR NEC"), std::string::npos) << Screen();
  std::string deck;
  ASSERT_TRUE(ReadWholeFile(dir.File("long.nec"), deck));
  EXPECT_EQ(deck, Dipole);
}

// Children that run until cancelled; Esc is typed at the 50th poll.
class EndlessChildren : public ProcessService {
 public:
  explicit EndlessChildren(MemoryConsole& console) : console_(console) {}
  std::set<int> Running;
  int Started = 0, Cancelled = 0, Polls = 0;
  bool Start(const ChildRequest&, int& id, StartFault&, std::string&) override {
    id = ++Started;
    Running.insert(id);
    return true;
  }
  ChildStatus Poll(int) override {
    if (++Polls == 50) console_.Type("{Esc}");
    return {ChildState::Running, 0};
  }
  void Cancel(int id) override {
    Cancelled += static_cast<int>(Running.erase(id));
  }

 private:
  MemoryConsole& console_;
};

TEST_F(ComputeMenuTest, EscDuringASweepCancelsEveryPiece) {
  EndlessChildren children{con};
  ProcessInstall(&children);
  DeckComputation done;
  // A wire long enough for a piece of one step each.
  const std::string wire = "CM wire\nCE\nGW 1 180 0 0 -5 0 0 5 0.001\nGE 0\nFR 0 1 0 0 29 0\n"
                           "EX 0 1 90 0 1 0\nXQ\nEN\n";
  EXPECT_FALSE(RunSweepWithProgress(wire, {20, 30, 9}, "wire.nec", done));
  const int atOnce = std::min(9, UsableCores());
  EXPECT_EQ(children.Started, atOnce);
  EXPECT_EQ(children.Cancelled, atOnce);
  EXPECT_TRUE(children.Running.empty());
  EXPECT_EQ(Row(1).find("Computing with NEC: wire.nec") != std::string::npos, true) << Screen();
  EXPECT_EQ(Row(6).rfind("  Stage:     0 of 9 frequencies in 9 runs", 0), 0u) << Screen();
}

TEST_F(ComputeMenuTest, ADecksZoAndItsCardOrderTrapsAreOnItsResults) {
  WriteDeck("zo.nec",
            "CM Half-wave dipole\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\nFR 0 1 0 0 29 0\n"
            "EX 0 1 6 0 1 0\nRP 0 1 1 1000 90 0 0 0\nGN 2 0 0 0 13 0.005\nZO 75\nEN\n");
  Shell.ReferenceOhms = 50;
  ComputeOnlyDeck("");
  EXPECT_EQ(Row(3).rfind("Frequency 29.000 MHz   FREE SPACE   Reference 75.00 ohms", 0), 0u) << Screen();
  EXPECT_EQ(Row(5).rfind("Warning: GN on line 8 comes after the RP on line 7: that pattern was computed", 0), 0u)
      << Screen();
  EXPECT_EQ(Row(6).rfind("in free space.", 0), 0u) << Screen();
  EXPECT_EQ(Cell(1, 5).Foreground, LightMagenta);
  EXPECT_EQ(Row(9).rfind(" tag 1, segment 6 (NEC segment 6):", 0), 0u) << Screen();
  EXPECT_EQ(Row(10).rfind("          71.93 - j0.73 ohms          1.04", 0), 0u) << Screen();
  // Back on the menu the configured reference holds again.
  ConInstall(&con);
  con.ClearKeys();
  ComputeOnlyDeck("{Esc}");
  EXPECT_FLOAT_EQ(Shell.ReferenceOhms, 50);
}

TEST_F(ComputeMenuTest, AStopOnACardShowsTheFinishedFrequenciesAndTheError) {
  WriteDeck("stops.nec",
            "CM loaded dipole\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 0.001\nGE 0\nFR 0 2 0 0 28 1\n"
            "EX 0 1 6 0 1 0\nXQ\nQQ 1\nEN\n");
  ComputeOnlyDeck("{PgDn}");
  EXPECT_NE(Row(1).find("page 2 of 2"), std::string::npos) << Screen();
  EXPECT_EQ(Row(3).rfind("Frequency 29.000 MHz", 0), 0u) << Screen();
  const std::string screen = Screen();
  EXPECT_NE(screen.find("NEC stopped after these results:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("  FAULTY DATA CARD"), std::string::npos) << screen;
  // The first page told it on row 24 too.
  ConInstall(&con);
  con.ClearKeys();
  ComputeOnlyDeck("");
  EXPECT_EQ(Row(24).rfind("# NEC stopped on a card: the computations it finished are shown.", 0), 0u)
      << Screen();
}

TEST_F(ComputeMenuTest, FaultsAreToldInPlainWords) {
  const struct {
    const char* Name;
    std::string Deck;
    std::string Engine;
    std::string Body;     // "" when the body says nothing
    std::string Row24;
  } cases[] = {
      {"nec2c missing", Dipole, "/nonexistent/nec2c", "",
       "# nec2c is not installed: install the Debian package nec2c."},
      {"below ground",
       "CM x\nCE\nGW 1 5 0 0 -1 0 0 1 0.001\nGE 1\nGN 1\nFR 0 1 0 0 29 0\nEX 0 1 3 0 1 0\nEN\n",
       "nec2c", "  GEOMETRY DATA ERROR -- SEGMENT 1 EXTENDS BELOW GROUND",
       "# NEC could not compute bad.nec."},
      {"too large", "CM x\nCE\nGW 1 9999999 0 0 -1 0 0 1 0.001\nGE 0\nEN\n", "nec2c",
       "  The interaction matrix of 9999999 segments needs about ", "# The deck is too large"},
  };
  for (const auto& c : cases) {
    ConInstall(&con);
    con.ClearKeys();
    RemoveFile(dir.File("bad.nec"));
    WriteDeck("bad.nec", c.Deck);
    ProgramSubstitute engine(c.Engine);
    ProcessInstall(&engine);
    con.Type("{Enter}{Enter}{Enter}");
    EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted) << c.Name;
    EXPECT_EQ(Row(24).rfind(c.Row24, 0), 0u) << c.Name << "\n" << Screen();
    EXPECT_EQ(Cell(1, 24).Foreground, LightMagenta) << c.Name;
    if (!c.Body.empty()) {
      EXPECT_EQ(Row(4).rfind(c.Body, 0), 0u) << c.Name << "\n" << Screen();
    }
    EXPECT_NE(Row(25).find("Press any key to proceed..."), std::string::npos) << c.Name;
    // A key goes back to the menu, the deck untouched. (A key typed while
    // nec2c runs would go to the progress screen.)
    ConInstall(&con);
    con.ClearKeys();
    keys.Keys = "{Enter}";
    keys.Next = &engine;
    ProcessInstall(&keys);
    con.Type(c.Engine == "nec2c" && c.Name[0] != 't' ? "{Enter}{Enter}{Enter}"
                                                     : "{Enter}{Enter}{Enter}{Enter}");
    EXPECT_THROW(RunMenuLoop(), KeyScriptExhausted) << c.Name;
    EXPECT_NE(Screen().find("KORVANEX MODELLING FOR NEC"), std::string::npos) << c.Name;
    std::string deck;
    ReadWholeFile(dir.File("bad.nec"), deck);
    EXPECT_EQ(deck, c.Deck) << c.Name;
    keys.Next = &LinuxProcesses();
  }
}

}  // namespace
