// A scratch file (nec2c's deck in the run's own directory) is written once
// and never through a name that is already there, a link included.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/files.h"
#include "tests/support/console_fixture.h"

TEST(ScratchFile, WrittenOnceAndNeverOverAnExistingNameOrLink) {
  TempDir dir;
  std::string error, contents;
  ASSERT_TRUE(WriteScratchFile(dir.File("deck.nec"), "CM one\nEN\n", error)) << error;
  ASSERT_TRUE(ReadWholeFile(dir.File("deck.nec"), contents));
  EXPECT_EQ(contents, "CM one\nEN\n");

  EXPECT_FALSE(WriteScratchFile(dir.File("deck.nec"), "CM two\n", error));
  EXPECT_FALSE(error.empty());
  ASSERT_TRUE(ReadWholeFile(dir.File("deck.nec"), contents));
  EXPECT_EQ(contents, "CM one\nEN\n");

  ASSERT_EQ(symlink(dir.File("elsewhere").c_str(), dir.File("link.nec").c_str()), 0);
  EXPECT_FALSE(WriteScratchFile(dir.File("link.nec"), "CM three\n", error));
  EXPECT_FALSE(PathExists(dir.File("elsewhere")));
}
