// The sweep's three fields on the results screen's prompt row: each field
// keeps its figures while the next one is asked.
#include <gtest/gtest.h>

#include "results/sweep_screens.h"
#include "tests/support/console_fixture.h"
#include "tests/support/shot_console.h"

namespace {

class SweepPromptTest : public ConsoleTest {};

TEST_F(SweepPromptTest, TheProposedRangeStaysReadableWhileItIsAsked) {
  ShotConsole shots;
  ConInstall(&shots);
  shots.Type("{Enter}{Enter}{Enter}");
  SweepRequest request;
  ASSERT_TRUE(AskSweepRequest(29.0, request));
  EXPECT_NEAR(static_cast<double>(request.StartMHz), 26.1, 1e-9);
  EXPECT_NEAR(static_cast<double>(request.StopMHz), 31.9, 1e-9);
  EXPECT_EQ(request.Steps, 21);
  ASSERT_FALSE(shots.shots.empty());
  // The screen while the steps are asked.
  EXPECT_EQ(shots.shots.back().RowText(23).rfind("Sweep from (MHz):    26.1000 to:    31.9000 steps:  21", 0),
            0u)
      << shots.shots.back().RowText(23);
}

}  // namespace
