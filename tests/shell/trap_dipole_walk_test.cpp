// The trap dipole built from an empty menu: the wire in the element editor,
// its two traps in "Edit loads, lines and ground.", its deck written and
// computed, and a sweep on which both bands are resonant.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/files.h"
#include "shell/program.h"
#include "tests/support/paced_console.h"
#include "tests/shell/keys_after_each_round.h"
#include "tests/support/program_script.h"
#include "tests/support/console_fixture.h"

namespace {

class TrapDipoleWalkTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ConInstall(&paced);
    NormalColours();
  }
  void TearDown() override {
    ProcessInstall(nullptr);
    ConsoleTest::TearDown();
  }
  PacedConsole paced;
  TempDir dir;
};

std::string Times(const std::string& keys, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += keys;
  return all;
}

TEST_F(TrapDipoleWalkTest, BothBandsAreResonantOnTheSweep) {
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(dir.File("KORVANEX.CFG"),
                                 dir.Path() + "\r\n" + dir.Path() + "\r\n" + dir.Path() + "\r\nSC\r\n",
                                 error));
  const std::string keys =
      // Specify nominal segment length: 0.5 m.
      "{Down}{Enter}0.5{Enter}"
      // Add a major element: a wire from y = -8.25 to 8.25 m, radius 1 mm.
      "{Enter}{Enter}{Tab}-8.25{Down}8.25{Esc}0.001{Enter}0.001{Enter}"
      // Edit loads, lines and ground (four below "View a major element."):
      // two parallel traps of 4.7 uH and 27 pF on segments 7 and 27.
      "{Down}{Down}{Down}{Down}{Enter}"
      "{Ins}L{Enter}2{Tab}{Enter}0{Tab}{Enter}7{Tab}{Tab}{Enter}4.7e-6{Tab}{Enter}2.7e-11{Enter}"
      "{Ins}L{Enter}2{Tab}{Enter}0{Tab}{Enter}27{Tab}{Tab}{Enter}4.7e-6{Tab}{Enter}2.7e-11{Enter}{Esc}"
      // Create input file for NEC.: the deck "trap" at 7.55 MHz, fed on
      // segment 17, the two default cuts.
      "{Enter}{Enter}{Enter}trap{Enter}{Enter}Trap dipole{Enter}{Enter}{Enter}7.55{Enter}R" +
      Times("{Up}", 16) + "{Ins}{Enter}{Enter}{Esc}{Enter}{Enter}{Enter}{Enter}N";
  paced.Type(AfterTitle(keys));
  // Compute it: Y; once computed, a sweep from 7 to 15 MHz in 17 steps,
  // and once swept, its table.
  paced.TypeLater("{Enter}");
  KeysAfterEachRound rounds{paced};
  rounds.Scripts = {"W7{Enter}15{Enter}17{Enter}N", "T"};  // N: no gain and F/B at each step
  ProcessInstall(&rounds);

  EXPECT_THROW(RunProgram(dir.File("korvanex")), KeyScriptExhausted);
  std::string deck;
  ASSERT_TRUE(ReadWholeFile(dir.File("trap.nec"), deck)) << Screen();
  EXPECT_NE(deck.find("LD  1    0    7    7         0   4.7E-06   2.7E-11"), std::string::npos) << deck;
  EXPECT_NE(deck.find("LD  1    0   27   27         0   4.7E-06   2.7E-11"), std::string::npos) << deck;
  // The results of the deck, as the README shows them.
  EXPECT_TRUE(paced.Showed(" tag 0, segment 17 (NEC segment 17):"));
  EXPECT_TRUE(paced.Showed("          61.65 + j3.79 ohms          1.25       0.110"));
  ASSERT_NE(Row(1).find("NEC sweep: trap.nec"), std::string::npos) << Screen();
  // The reactance changes sign from - to + once near each band.
  std::vector<double> rising;
  double lastFrequency = 0, lastReactance = 0;
  for (int row = 6; row <= 21; ++row) {
    std::istringstream fields(Row(row));
    double frequency = 0, resistance = 0, reactance = 0;
    int tag = 0, segment = 0;
    if (!(fields >> frequency >> tag >> segment >> resistance >> reactance)) continue;
    if (lastFrequency > 0 && lastReactance < 0 && reactance > 0) rising.push_back(frequency);
    lastFrequency = frequency;
    lastReactance = reactance;
  }
  ASSERT_EQ(rising.size(), 2u) << Screen();
  EXPECT_EQ(rising[0], 8.0);   // resonant between 7.5 and 8 MHz
  EXPECT_EQ(rising[1], 14.5);  // and between 14 and 14.5 MHz
}

}  // namespace
