// Where the configuration is read from and written to: beside the program
// when a file is there, otherwise in the user's configuration folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "model/store.h"
#include "platform/files.h"
#include "shell/configuration.h"
#include "shell/configuration_place.h"
#include "shell/rescue.h"
#include "tests/support/console_fixture.h"
#include "tests/support/scoped_variable.h"

namespace {

TEST(ConfigurationPlace, UserFolderFromTheEnvironment) {
  const struct {
    const char* Xdg;
    const char* Home;
    const char* Folder;
    const char* PasswordEntryHome = "/home/entry";
  } cases[] = {
      {"/x/config", "/home/u", "/x/config/korvanex"},
      {nullptr, "/home/u", "/home/u/.config/korvanex"},
      {"", "/home/u", "/home/u/.config/korvanex"},
      {"relative/config", "/home/u", "/home/u/.config/korvanex"},
      {nullptr, nullptr, "/home/entry/.config/korvanex"},
      {nullptr, "", "/home/entry/.config/korvanex"},
      {nullptr, nullptr, "", ""},
      {nullptr, nullptr, "", "/"},
      {nullptr, nullptr, "", "relative"},
  };
  for (const auto& c : cases) {
    ScopedVariable xdg("XDG_CONFIG_HOME", c.Xdg);
    ScopedVariable home("HOME", c.Home);
    static std::string entry;
    entry = c.PasswordEntryHome;
    PasswordHome = [] { return entry; };
    EXPECT_EQ(UserConfigurationDirectory(), c.Folder) << (c.Xdg ? c.Xdg : "(unset)") << " " << entry;
  }
  PasswordHome = HomeOfPasswordEntry;
}

TEST(ConfigurationPlace, BesideTheProgramOrInTheUserFolder) {
  const struct {
    const char* Name;
    // The name itself matters. With no file in either place, "build" is written beside the program
    // but "bin" is not, though both directories exist. A file already beside the program wins even
    // in "bin".
    const char* ProgramDirectory;  // made when it is not "none"
    bool Beside, InUserFolder;
    const char* Read;   // "beside" or "user"
    const char* Write;
  } cases[] = {
      {"a portable copy", "build", true, true, "beside", "beside"},
      {"a portable copy in a bin folder", "bin", true, false, "beside", "beside"},
      {"settings kept in the user folder", "build", false, true, "user", "user"},
      {"first run of a build", "build", false, false, "user", "beside"},
      {"first run of an installed program", "none", false, false, "user", "user"},
      {"first run of an installed program by root", "bin", false, false, "user", "user"},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so that no file of an earlier case is found.
    TempDir dir;
    const bool programDirectoryExists = std::string(c.ProgramDirectory) != "none";
    const std::string program = dir.File(c.ProgramDirectory);
    const std::string user = dir.File("config/korvanex");
    ScopedVariable xdg("XDG_CONFIG_HOME", dir.File("config").c_str());
    std::string error;
    if (programDirectoryExists) {
      ASSERT_TRUE(MakeDirectory(program, error)) << error;
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the places are asked for.
    if (c.Beside) std::ofstream(program + "/KORVANEX.CFG") << "x\n";
    if (c.InUserFolder) {
      ASSERT_TRUE(MakeDirectories(user, error)) << error;
      std::ofstream(user + "/KORVANEX.CFG") << "x\n";
    }
    auto place = [&](const std::string& which) {
      return (which == "beside" ? program : user) + "/KORVANEX.CFG";
    };
    EXPECT_EQ(ConfigurationReadPlace(program), place(c.Read)) << c.Name;
    EXPECT_EQ(ConfigurationWritePlace(program), place(c.Write)) << c.Name;
  }
}

// A portable copy whose directory the user cannot write: the settings go
// to the user's folder, and the next start reads them from there. Checked
// in a child that runs as an ordinary user, since root writes anywhere.
TEST(ConfigurationPlace, AReadOnlyPortableCopyIsFollowedByTheUsersFolder) {
  TempDir dir;
  const std::string program = dir.File("program");
  const std::string config = dir.File("config");
  std::string error;
  ASSERT_TRUE(MakeDirectory(program, error)) << error;
  ASSERT_TRUE(MakeDirectory(config, error)) << error;
  std::ofstream(program + "/KORVANEX.CFG") << "x\n";
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  // The file inside had to be written first, as an ordinary user cannot create it once the
  // directory is 0555. The other two modes let the child's user pass through the temporary
  // directory and create a folder in `config`.
  ASSERT_EQ(chmod(program.c_str(), 0555), 0);
  ASSERT_EQ(chmod(config.c_str(), 0777), 0);
  ScopedVariable xdg("XDG_CONFIG_HOME", config.c_str());
  const std::string beside = program + "/KORVANEX.CFG";
  const std::string user = config + "/korvanex/KORVANEX.CFG";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // Failed expectations in the child would not reach the parent, so each step has its own exit
  // code. _exit skips the destructors, which would otherwise clean up the parent's directory.
  if (child == 0) {
    // The group goes first: once the user is no longer root, the process may not change it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    if (DirectoryWritable(program)) _exit(11);
    if (ConfigurationReadPlace(program) != beside) _exit(12);
    if (ConfigurationWritePlace(program) != user) _exit(13);
    std::string made;
    if (!MakeDirectories(config + "/korvanex", made)) _exit(14);
    std::ofstream(user) << "y\n";
    // Both files exist now and the user's one is read, unlike the portable copy in the table
    // above, whose directory can be written.
    if (ConfigurationReadPlace(program) != user) _exit(15);
    if (ConfigurationWritePlace(program) != user) _exit(16);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Restored before the remaining assertions can leave the test, since removing the file needs a
  // writable directory.
  chmod(program.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no ordinary user, 11: writable, 12-13: first start, "
                                       "14: no folder, 15-16: next start";
}

class ConfigurationFileTest : public ConsoleTest {};

// An installed program: the folder is made at exit, the next start reads it.
TEST_F(ConfigurationFileTest, WrittenToTheUserFolderAndReadBack) {
  TempDir dir;
  ScopedVariable xdg("XDG_CONFIG_HOME", dir.File("config").c_str());
  Shell.ProgramDirectory = dir.File("usr/bin");  // none: cannot be written
  ReadConfiguration();
  // With no file in either place, both directories start as the current one.
  EXPECT_EQ(Shell.ModelDirectory, CurrentDirectory());
  EXPECT_EQ(Shell.NecDirectory, CurrentDirectory());
  Shell.ModelDirectory = dir.File("models");
  std::string error;
  ASSERT_TRUE(WriteConfiguration(error)) << error;
  EXPECT_TRUE(RegularFileExists(dir.File("config/korvanex/KORVANEX.CFG")));
  // Cleared so that the value checked below can only have come from the file.
  Shell.ModelDirectory.clear();
  ReadConfiguration();
  EXPECT_EQ(Shell.ModelDirectory, dir.File("models"));
}

// An installed program run without HOME (root's cron, a service) writes
// its settings into the home of the password entry; with no home at all it
// keeps none and says so, and its rescue copies go to the model directory:
// never a file beside the program.
TEST_F(ConfigurationFileTest, AnInstalledProgramWithoutHomeNeverWritesBesideItself) {
  TempDir dir;
  ScopedVariable xdg("XDG_CONFIG_HOME", nullptr);
  ScopedVariable home("HOME", nullptr);
  std::string error;
  ASSERT_TRUE(MakeDirectories(dir.File("usr/bin"), error)) << error;
  Shell.ProgramDirectory = dir.File("usr/bin");  // root can write it
  Shell.ModelDirectory = dir.File("models");
  static std::string entry;
  PasswordHome = [] { return entry; };

  entry = dir.File("home");
  ReadConfiguration();
  Shell.ModelDirectory = dir.File("models");
  ASSERT_TRUE(WriteConfiguration(error)) << error;
  EXPECT_TRUE(RegularFileExists(dir.File("home/.config/korvanex/KORVANEX.CFG")));
  EXPECT_EQ(RescueDirectory(), dir.File("home/.config/korvanex"));

  entry = "";
  EXPECT_FALSE(WriteConfiguration(error));
  EXPECT_EQ(error, "HOME is not set and the user has no home directory, so the settings cannot be kept");
  EXPECT_EQ(RescueDirectory(), dir.File("models"));
  EXPECT_FALSE(PathExists(dir.File("usr/bin/KORVANEX.CFG")));
  PasswordHome = HomeOfPasswordEntry;
}

}  // namespace
