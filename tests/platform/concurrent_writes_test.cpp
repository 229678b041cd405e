// Two programs replacing one set of files at once, and a third looking
// at the directory the while, as the Load browser does: every round ends
// with one whole set on disc, both writes succeed, and nothing of them is
// left beside it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/console_fixture.h"

namespace {

constexpr int Rounds = 40;
const std::vector<std::string> Extensions = {"he", "seg", "elec"};

// The contents of one file of writer `writer`: big enough that two writes
// into one file would mix, and saying whose and which file it is.
std::string Contents(char writer, const std::string& extension, int round) {
  return std::string(1, writer) + extension + std::to_string(round) + std::string(40000, writer);
}

std::vector<FileToWrite> SetOf(const TempDir& dir, char writer, int round) {
  std::vector<FileToWrite> files;
  for (const std::string& extension : Extensions) {
    files.push_back({dir.File("m." + extension), Contents(writer, extension, round)});
  }
  return files;
}

// Each child waits on the pipe, so that all start together.
pid_t Start(int gate, const std::function<int()>& work) {
  const pid_t child = fork();
  if (child == 0) {
    char go;
    _exit(read(gate, &go, 1) == 1 ? work() : 3);
  }
  return child;
}

int ExitOf(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ConcurrentWrites, TwoWritersOfOneSetLeaveOneWholeSet) {
  TempDir dir;
  int mixed = 0, failed = 0, leftovers = 0;
  for (int round = 0; round < Rounds; ++round) {
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (char writer : {'A', 'B'}) {
      children.push_back(Start(gate[0], [&dir, writer, round] {
        std::string error;
        return WriteFilesReplacing(SetOf(dir, writer, round), error) ? 0 : 1;
      }));
    }
    const pid_t looker = Start(gate[0], [&dir] {
      for (int i = 0; i < 20; ++i) FinishInterruptedWrites(dir.Path());
      return 0;
    });
    close(gate[0]);
    ASSERT_EQ(write(gate[1], "ggg", 3), 3);
    close(gate[1]);
    for (pid_t child : children) failed += ExitOf(child) != 0;
    ASSERT_EQ(ExitOf(looker), 0);

    std::string first;
    ReadWholeFile(dir.File("m.he"), first);
    const char writer = first.empty() ? '?' : first[0];
    bool whole = true;
    for (const std::string& extension : Extensions) {
      std::string bytes;
      whole = whole && ReadWholeFile(dir.File("m." + extension), bytes) &&
              bytes == Contents(writer, extension, round);
    }
    mixed += !whole;
    leftovers += std::distance(std::filesystem::directory_iterator(dir.Path()), {}) != 3;
  }
  EXPECT_EQ(mixed, 0) << "rounds that left a set of two writers or a mixed file";
  EXPECT_EQ(failed, 0) << "writes that failed";
  EXPECT_EQ(leftovers, 0) << "rounds that left more than the three files";
}

}  // namespace
