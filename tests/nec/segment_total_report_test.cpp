// The segment total as the deck dialog and "Check number of segments." show it.
#include <gtest/gtest.h>

#include "nec/segment_total_report.h"
#include "tests/support/plate_fixtures.h"
#include "tests/support/console_fixture.h"

namespace {

class SegmentTotalReportTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    Model.NominalSegmentLength = 0.3f;
  }
};

TEST_F(SegmentTotalReportTest, ReportShowsTheTotalInLightCyan) {
  ASSERT_TRUE(PrepareModel({Rectangle(1, 2)}));
  ConGotoXY(1, 3);
  CountSegments(White);
  EXPECT_EQ(Row(3).substr(0, 34), "The total number of segments is 67");
  EXPECT_EQ(Cell(1, 3).Foreground, White);
  EXPECT_EQ(Cell(33, 3).Foreground, LightCyan);
  EXPECT_EQ(ConColours().Foreground, White);
  EXPECT_EQ(ConWhereY(), 4);
}

}  // namespace
