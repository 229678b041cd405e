// The optimiser's screens on the in-memory console: the two tables, the
// settings, the progress screen and the question that keeps the result.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include <sys/stat.h>

#include "console/screen.h"
#include "model/store.h"
#include "nec/pattern_deck.h"
#include "optimiser/optimiser_screens.h"
#include "platform/files.h"
#include "platform/program_substitute.h"
#include "terminal/memory_console.h"
#include "tests/support/console_fixture.h"
#include "tests/support/paced_console.h"
#include "tests/optimiser/optimiser_models.h"

namespace {

// Presses Esc on the progress screen once it shows `shown`.
class EscWhenShown : public PacedConsole {
 public:
  explicit EscWhenShown(std::string shown) : shown_(std::move(shown)) {}
  bool KeyPressed(const TextScreen& screen) override {
    if (!pressed_ && screen.Dump().find(shown_) != std::string::npos) {
      pressed_ = true;
      Type("{Esc}");
    }
    return PacedConsole::KeyPressed(screen);
  }

 private:
  std::string shown_;
  bool pressed_ = false;
};

// Each look at the keyboard takes half a second of the console's time;
// keeps the progress screen's step row.
class SlowClock : public PacedConsole {
 public:
  bool KeyPressed(const TextScreen& screen) override {
    Delay(500);
    const std::string dump = screen.Dump();
    const size_t at = dump.find("Computing ");
    if (at != std::string::npos) stepRows.insert(dump.substr(at, dump.find(" decks done", at) - at));
    return PacedConsole::KeyPressed(screen);
  }
  std::set<std::string> stepRows;
};

// nec2c started 50 ms late, so that the progress screen looks at every
// step a few times, for the test's length.
struct SlowEngine {
  TempDir Dir;
  ProgramSubstitute Substitute{Dir.File("slow-nec2c")};
  SlowEngine() {
    std::string error;
    EXPECT_TRUE(WriteFileReplacing(Dir.File("slow-nec2c"), "#!/bin/sh\nsleep 0.05\nexec nec2c \"$@\"\n", error))
        << error;
    chmod(Dir.File("slow-nec2c").c_str(), 0755);
    ProcessInstall(&Substitute);
  }
  ~SlowEngine() { ProcessInstall(nullptr); }
};

std::string DipoleDeck() {
  PatternDeckAnswers answers;
  answers.Frequency = 29;
  answers.Sources.Count = 1;
  answers.Sources.Entries[0] = {0, 7, 1, 0};
  return PatternDeckText(answers);
}

double DipoleLength() { return Model.Elements[0].Nodes[1].y - Model.Elements[0].Nodes[0].y; }

// The factor the end screen shows after the variable's name.
double ShownFactor(const PacedConsole& con) {
  const std::string& screen = con.screensAtKeys.back();
  const std::string name = "length of element 0 (about its centre)";
  const size_t at = screen.find(name);
  EXPECT_NE(at, std::string::npos) << screen;
  std::string row = screen.substr(at, screen.find_first_of("|\n", at) - at);
  row.erase(row.find_last_not_of(' ') + 1);
  return std::atof(row.substr(row.find_last_of(" ") + 1).c_str());
}

class OptimiserScreens : public ::testing::Test {
 protected:
  void Run(PacedConsole& con, OptimiserOutcome& outcome) {
    ConInstall(&con);
    NormalColours();
    BuildLongDipole();
    Model.ModelSaved = true;
    const std::string deck = DipoleDeck();
    try {
      outcome = OptimiseFromResults(deck, "dipole.nec", 29);
    } catch (const KeyScriptExhausted& e) {
      ADD_FAILURE() << e.what() << "\n" << ConScreen().Dump();
    }
    ConInstall(nullptr);
  }
};

}  // namespace

TEST_F(OptimiserScreens, TheTablesRunTheSearchAndYesPutsTheValuesIntoTheModel) {
  PacedConsole con;
  // The tables, a refused form, the settings; "Y" only at the question.
  con.Type("{Ins}length:0:1.1,1.2{Enter}{Ins}length:0:0.935,1{Enter}{Enter}"
           "{Ins}resonance:29{Enter}{Enter}{Enter}{Enter}{Enter}");
  con.TypeLater("Y");
  OptimiserOutcome outcome = OptimiserOutcome::Left;
  Run(con, outcome);
  EXPECT_EQ(outcome, OptimiserOutcome::Kept);
  EXPECT_TRUE(con.Showed("# length:0:1.1,1.2: the bounds must hold the model's value 1."));
  EXPECT_TRUE(con.Showed("Keep the optimised model - (Y/N)? "));
  EXPECT_TRUE(con.Showed("every goal met"));
  const double factor = ShownFactor(con);
  EXPECT_LT(factor, 1.0);
  EXPECT_NEAR(DipoleLength(), 5.15 * factor, 5e-5);
  EXPECT_FALSE(Model.ModelSaved);
}

TEST_F(OptimiserScreens, EscDuringTheSearchKeepsTheBestSoFarAndNoLeavesTheModel) {
  for (const char* answer : {"Y", "N"}) {
    EscWhenShown con("Done:      3 evaluations");
    con.Type("{Ins}length:0:0.935,1{Enter}{Enter}{Ins}impedance:29:60,0{Enter}{Enter}{Enter}{Enter}{Enter}");
    con.TypeLater(answer);
    OptimiserOutcome outcome = OptimiserOutcome::Kept;
    Run(con, outcome);
    EXPECT_TRUE(con.Showed("3 evaluations, stopped by the user")) << con.screensAtKeys.back();
    if (std::string(answer) == "Y") {
      EXPECT_EQ(outcome, OptimiserOutcome::Kept);
      EXPECT_NEAR(DipoleLength(), 5.15 * ShownFactor(con), 5e-5);
      EXPECT_LT(ShownFactor(con), 1.0);
      EXPECT_FALSE(Model.ModelSaved);
    } else {
      EXPECT_EQ(outcome, OptimiserOutcome::Left);
      EXPECT_FLOAT_EQ(static_cast<float>(DipoleLength()), 5.15f);
      EXPECT_TRUE(Model.ModelSaved);
    }
  }
}

TEST_F(OptimiserScreens, AGlobalSearchForTheGainOfACutShowsItInEveryTable) {
  PacedConsole con;
  // Global, at most 12 evaluations, no time limit, seed 1.
  con.Type("{Ins}length:0:0.935,1{Enter}{Enter}{Ins}gain:29:theta=90{Enter}{Enter}"
           "G{BS}{BS}{BS}12{Enter}{Enter}{Enter}");
  con.TypeLater("N");
  OptimiserOutcome outcome = OptimiserOutcome::Kept;
  Run(con, outcome);
  EXPECT_EQ(outcome, OptimiserOutcome::Left);
  // The goals table, its hint whole on two rows, the progress and the end.
  EXPECT_TRUE(con.Showed("> max gain, cut theta = 90 at 29 MHz"));
  EXPECT_TRUE(con.Showed("gain:F:THETA,PHI|cuts|theta=T|phi=P fb:F:D efficiency:F:PERCENT"));
  EXPECT_TRUE(con.Showed("Forms (e.g. resonance:29): "));
  EXPECT_TRUE(con.Showed("12 evaluations, the evaluation limit reached"));
  const std::string& end = con.screensAtKeys.back();
  const size_t row = end.find("max gain, cut theta = 90 at 29 MHz");
  ASSERT_NE(row, std::string::npos) << end;
  const std::string line = end.substr(row, end.find('\n', row) - row);
  // The gain before and after.
  const size_t before = line.find(" dBi");
  ASSERT_NE(before, std::string::npos) << line;
  EXPECT_NE(line.find(" dBi", before + 1), std::string::npos) << line;
  EXPECT_FLOAT_EQ(static_cast<float>(DipoleLength()), 5.15f);
}

TEST_F(OptimiserScreens, AStepThatComputesForAWhileShowsHowFarItsDecksHaveCome) {
  SlowEngine engine;
  SlowClock con;
  // Global, 10 evaluations: the start, a generation of 5 (60 % of the 9
  // left), the polish.
  con.Type("{Ins}length:0:0.935,1{Enter}{Enter}{Ins}impedance:29:60,0{Enter}{Enter}"
           "G{BS}{BS}{BS}10{Enter}{Enter}{Enter}");
  con.TypeLater("N");
  OptimiserOutcome outcome = OptimiserOutcome::Kept;
  Run(con, outcome);
  EXPECT_TRUE(con.Showed("10 evaluations")) << con.screensAtKeys.back();
  bool start = false, generation = false;
  for (const std::string& row : con.stepRows) {
    start = start || row.rfind("Computing 1 evaluation: ", 0) == 0;
    generation = generation || row.rfind("Computing 5 evaluations at once: ", 0) == 0;
  }
  std::string seen;
  for (const std::string& row : con.stepRows) seen += row + "\n";
  EXPECT_TRUE(start) << seen;
  EXPECT_TRUE(generation) << seen;
}

TEST_F(OptimiserScreens, ADeckOfAnotherModelIsNotOptimised) {
  PacedConsole con;
  ConInstall(&con);
  BuildLongDipole();
  const std::string deck = DipoleDeck();
  Model.Elements[0].Nodes[1].y = 3;  // the model changed since
  EXPECT_EQ(OptimiseFromResults(deck, "dipole.nec", 29), OptimiserOutcome::NotOfModel);
  EXPECT_EQ(con.screensAtKeys.size(), 0u);
  ConInstall(nullptr);
}
