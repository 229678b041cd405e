#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/store.h"
#include "platform/files.h"
#include "shell/program.h"
#include "shell/rescue.h"
#include "tests/support/program_script.h"
#include "tests/support/console_fixture.h"
#include "tests/support/scoped_variable.h"

namespace {

// From the empty menu: L = 0.3 m, then a wire from (1, 0, 0) to (1, 0, 2).
const std::string AddAWire =
    "{Down}{Down}{Enter}{Enter}{Enter}"
    "1{Tab}0{Tab}0{Down}2{ShiftTab}0{ShiftTab}1{Esc}"
    "{Enter}{Enter}";

class RescueTest : public ConsoleTest {
 protected:
  std::string Read(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(dir.File(name), bytes)) << name;
    return bytes;
  }
  TempDir dir;
};

// The program is ended abruptly (as its signal handler does it) with an
// unsaved wire and a model directory chosen in the run: the wire is kept
// as a rescue copy beside the configuration file, never over another file,
// the configuration keeps the directory, and the next start says where the
// copies are.
TEST_F(RescueTest, AnAbruptEndKeepsTheModelAndTheDirectoriesAndTheNextStartSaysWhere) {
  const std::string models = dir.File("models");
  std::filesystem::create_directory(models);
  std::ofstream(dir.File("unnamed.rescue.seg")) << "mine";
  con.Type(AfterTitle("{Enter}" + models + "{Enter}n" + AddAWire));
  EXPECT_THROW(RunProgram(dir.File("korvanex")), KeyScriptExhausted);
  ASSERT_EQ(Model.ElementCount, 1) << Screen();
  WriteRescueOnAbruptEnd();
  WriteRescueOnAbruptEnd();

  EXPECT_FALSE(std::filesystem::exists(dir.File("unnamed.rescue.he")));
  EXPECT_EQ(Read("unnamed.rescue.seg"), "mine");
  for (const char* base : {"unnamed.rescue-2", "unnamed.rescue-3"}) {
    EXPECT_EQ(Read(std::string(base) + ".he").size(), 278u) << base;
    EXPECT_EQ(Read(std::string(base) + ".seg").size(), 4u) << base;
  }
  EXPECT_EQ(Read("KORVANEX.CFG").substr(0, models.size() + 2), models + "\r\n");
  EXPECT_EQ(FindRescueCopies(),
            (std::vector<std::string>{dir.File("unnamed.rescue-2.he"), dir.File("unnamed.rescue-3.he")}));

  // A saved model needs no copy: only the configuration is written.
  Model.ModelSaved = true;
  KeepRescueSnapshot();
  WriteRescueOnAbruptEnd();
  EXPECT_FALSE(std::filesystem::exists(dir.File("unnamed.rescue-4.he")));

  ConInstall(&con);
  ResetModelStore();
  con.Type(AfterTitle(""));
  EXPECT_THROW(RunProgram(dir.File("korvanex")), KeyScriptExhausted);
  EXPECT_EQ(Row(1).rfind("Rescue copies of models that were not saved when KORVANEX ended abruptly", 0), 0u)
      << Screen();
  EXPECT_NE(Rows(1, ScreenRows).find("  " + dir.File("unnamed.rescue-2.he")), std::string::npos) << Screen();
  EXPECT_NE(Rows(1, ScreenRows).find("  " + dir.File("unnamed.rescue-3.he")), std::string::npos) << Screen();
  EXPECT_NE(Rows(1, ScreenRows).find("Load each with \"Load a model.\""), std::string::npos) << Screen();
}

// An installed program (its directory cannot be written) on its first run:
// the copy and the configuration go to the user's folder, made for them.
TEST_F(RescueTest, AnInstalledProgramKeepsTheCopyInTheUsersFolder) {
  ScopedVariable xdg("XDG_CONFIG_HOME", dir.File("config").c_str());
  // The run starts here, so a copy that misses the folder stays in `dir`.
  const std::string before = CurrentDirectory();
  ASSERT_TRUE(ChangeDirectory(dir.Path()));
  con.Type(AfterTitle(AddAWire));
  EXPECT_THROW(RunProgram(dir.File("usr/bin/korvanex")), KeyScriptExhausted);
  WriteRescueOnAbruptEnd();
  ASSERT_TRUE(ChangeDirectory(before));
  ASSERT_EQ(Model.ElementCount, 1) << Screen();
  EXPECT_EQ(Read("config/korvanex/unnamed.rescue.he").size(), 278u);
  EXPECT_TRUE(std::filesystem::exists(dir.File("config/korvanex/KORVANEX.CFG")));
}

}  // namespace

// The rescue copy of a model with a load carries its .elec; one without
// any electrical item has none.
TEST_F(RescueTest, TheCopyOfALoadedModelHoldsItsLoads) {
  con.Type(AfterTitle("{Enter}" + dir.Path() + "{Enter}n" + AddAWire));
  EXPECT_THROW(RunProgram(dir.File("korvanex")), KeyScriptExhausted);
  ASSERT_EQ(Model.ElementCount, 1) << Screen();
  WriteRescueOnAbruptEnd();
  EXPECT_TRUE(std::filesystem::exists(dir.File("unnamed.rescue.he")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("unnamed.rescue.elec")));

  Model.Electrical.Loads[0] = {LoadKind::Series, {0, 4, 7}, 0, 2e-6f, 0, 0};
  Model.Electrical.LoadCount = 1;
  KeepRescueSnapshot();
  WriteRescueOnAbruptEnd();
  EXPECT_EQ(Read("unnamed.rescue-2.elec"),
            "KORVANEX electrical model, version 1\nload 0 4/7 series R=0 L=2e-06 C=0\n");
  EXPECT_EQ(Read("unnamed.rescue-2.he").size(), 278u);
}
