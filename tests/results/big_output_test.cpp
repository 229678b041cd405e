// Decks whose output runs to hundreds of megabytes: Esc on the progress
// screen is back within a second however large the output has grown, a
// deck whose output cannot fit in the temporary directory is refused with
// both figures, and a run that writes far more than its cards ask for is
// stopped.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "compute/nec_run.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/program_substitute.h"
#include "results/compute_screens.h"
#include "tests/support/console_fixture.h"
#include "tests/support/scoped_variable.h"

namespace {

using Clock = std::chrono::steady_clock;

// A dipole with a pattern at every degree of the sphere at each of
// `frequencies` frequencies: about 5 MB of output per frequency.
std::string SphereDeck(int frequencies, int patterns = 1) {
  std::string deck = "CM sphere\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 .001\nGE 0\nFR 0 " + std::to_string(frequencies) +
                     " 0 0 29 0.01\nEX 0 1 6 0 1 0\n";
  for (int i = 0; i < patterns; ++i) deck += "RP 0 181 361 1000 0 0 1 1\n";
  return deck + "EN\n";
}

long long OutputBytes(const std::string& directory) {
  long long bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (entry.is_regular_file() && entry.path().filename() == "deck.out") bytes += entry.file_size();
  }
  return bytes;
}

// Esc is pressed once nec2c's output has reached `bytes`.
class EscAtOutputSize : public MemoryConsole {
 public:
  EscAtOutputSize(std::string directory, long long bytes) : directory_(std::move(directory)), bytes_(bytes) {}
  bool KeyPressed(const TextScreen& screen) override {
    if (!pressed_ && OutputBytes(directory_) >= bytes_) {
      pressed_ = true;
      at = Clock::now();
      PushKey(KeyEsc);
    }
    return MemoryConsole::KeyPressed(screen);
  }
  Clock::time_point at;

 private:
  std::string directory_;
  long long bytes_;
  bool pressed_ = false;
};

class BigOutputTest : public ConsoleTest {
 protected:
  TempDir tmp;
  ScopedVariable tmpdir{"TMPDIR", tmp.Path().c_str()};
};

TEST_F(BigOutputTest, EscIsBackWithinASecondAfterHundredsOfMegabytes) {
  constexpr long long Grown = 200LL << 20;
  EscAtOutputSize console(tmp.Path(), Grown);
  ConInstall(&console);
  DeckComputation done;
  const bool ended = RunWithProgress(SphereDeck(100), "sphere.nec", done);
  const double seconds = std::chrono::duration<double>(Clock::now() - console.at).count();
  ConInstall(&con);
  EXPECT_FALSE(ended) << "Esc did not cancel: " << done.Message;
  EXPECT_LT(seconds, 1.0) << "from Esc to the menu";
  EXPECT_TRUE(std::filesystem::is_empty(tmp.Path())) << "the output is removed";
}

TEST_F(BigOutputTest, ADeckWhoseOutputCannotFitIsRefused) {
  DeckComputation done;
  EXPECT_TRUE(RunWithProgress(SphereDeck(30000, 20), "sphere.nec", done));
  EXPECT_EQ(done.Fault, RunFault::Refused);
  const std::string free = " free in " + tmp.Path() + ".";
  EXPECT_EQ(done.Message.rfind("The output of this deck would take about ", 0), 0u) << done.Message;
  EXPECT_NE(done.Message.find(" TB (its pattern, near-field and frequency cards), more than the "),
            std::string::npos)
      << done.Message;
  EXPECT_EQ(done.Message.substr(done.Message.size() - free.size()), free) << done.Message;
  EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
}

// The engine here writes 300 MB for a deck whose cards ask for a few KB.
TEST_F(BigOutputTest, ARunThatOutgrowsItsDeckIsStopped) {
  const std::string engine = tmp.File("engine");
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(engine, "#!/bin/sh\nhead -c 300000000 /dev/zero > \"$4\"\nsleep 300\n", error));
  chmod(engine.c_str(), 0755);
  ProgramSubstitute substitute(engine);
  ProcessInstall(&substitute);
  const DeckComputation done = ComputeDeckText(
      "CM small\nCE\nGW 1 11 0 0 -2.5 0 0 2.5 .001\nGE 0\nFR 0 1 0 0 29 0\nEX 0 1 6 0 1 0\nXQ\nEN\n");
  ProcessInstall(nullptr);
  EXPECT_EQ(done.Fault, RunFault::Refused);
  EXPECT_EQ(done.Message, "nec2c wrote more than 65 MB, far beyond what the deck's cards ask for: the run was stopped.");
  std::filesystem::remove(engine);
  EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
}

}  // namespace
