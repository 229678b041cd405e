// The README's first model, key for key, from the title to its computed
// impedance: the deck written by "Create input file for NEC." is computed
// at once when the user answers Y.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "shell/program.h"
#include "tests/support/paced_console.h"
#include "tests/support/program_script.h"
#include "tests/support/console_fixture.h"

namespace {

class ReadmeWalkTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ConInstall(&paced);
    NormalColours();
  }
  // The deck dialog empties the keyboard before it returns: the answer to
  // the question after it comes as a later batch.
  PacedConsole paced;
  TempDir dir;
};

TEST_F(ReadmeWalkTest, FirstModelToItsComputedImpedance) {
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(dir.File("KORVANEX.CFG"),
                                 dir.Path() + "\r\n" + dir.Path() + "\r\n" + dir.Path() + "\r\nSC\r\n",
                                 error));
  const std::string keys =
      // 2. Specify nominal segment length.
      "{Down}{Enter}0.46{Enter}"
      // 3. Add a major element: a wire from z = -2.5 to 2.5, radius 1 mm.
      "{Enter}{Enter}{Tab}{Tab}-2.5{Down}2.5{Esc}0.001{Enter}0.001{Enter}"
      // 4. Check number of segments.
      "{Up}{Enter}{Enter}"
      // 6. Save model (the bar below View model.).
      "{Down}{Down}{Down}{Enter}{Enter}dipole{Enter}"
      // 7. Create input file for NEC.
      "{Down}{Enter}{Enter}{Enter}{Enter}{Enter}Half-wave dipole{Enter}{Enter}{Enter}29{Enter}R"
      "{Up}{Up}{Up}{Up}{Up}{Ins}{Enter}{Enter}{Esc}{Enter}{Enter}{Enter}{Enter}N";
  paced.Type(AfterTitle(keys));
  paced.TypeLater("{Enter}");  // Compute it with NEC now: Y

  EXPECT_THROW(RunProgram(dir.File("korvanex")), KeyScriptExhausted);
  // The question stands at the start of its own row.
  EXPECT_TRUE(paced.Showed("|Compute it with NEC now - (Y/N)? "));
  EXPECT_NE(Row(1).find("NEC results: dipole.nec"), std::string::npos) << Screen();
  EXPECT_EQ(Row(4).rfind("Half-wave dipole", 0), 0u) << Screen();
  EXPECT_EQ(Row(7).rfind(" tag 0, segment 6 (NEC segment 6):", 0), 0u) << Screen();
  EXPECT_EQ(Row(8).rfind("          71.93 - j0.73 ohms          1.44       0.180", 0), 0u)
      << Screen();
}

}  // namespace
