// Load and Save from the main menu of the whole program.
#include <gtest/gtest.h>

#include <fstream>

#include "model/store.h"
#include "platform/files.h"
#include "shell/program.h"
#include "tests/support/record_bytes.h"
#include "tests/support/program_script.h"
#include "tests/support/console_fixture.h"

namespace {

// Drives the whole program by typed keys over a small model on disk, then checks the saved bytes,
// the store and the screen. SetUp lays out the configuration and model files that RunProgram
// reads, and the key scripts count steps from wherever the menu highlight was left, so their order
// matters.
class ModelFilesProgramTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the program starts.
    std::ofstream(dir.File("KORVANEX.CFG"), std::ios::binary)
        << dir.Path() << "\r\n" << dir.Path() << "\r\n" << dir.Path() << "\r\nSC\r\n";
    std::ofstream(dir.File("ANT.he"), std::ios::binary)
        << WireRecord({0, 0, 0}, {0, 0, 1}, 0.002f, 0.002f) + PlateRecord({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    std::ofstream(dir.File("ANT.seg"), std::ios::binary) << SegmentLengthBytes(0.3f);
  }
  int Run(const std::string& menuKeys) {
    int status = -1;
    Drive(AfterTitle(menuKeys), [&] { status = RunProgram(dir.File("korvanex")); });
    return status;
  }
  std::string Read(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(dir.File(name), bytes)) << name;
    return bytes;
  }
  static std::string Times(const std::string& key, int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key;
    return keys;
  }

  TempDir dir;
};

TEST_F(ModelFilesProgramTest, LoadThenSaveUnderAnotherName) {
  // Load (item 1): the directory as configured, the only file; the menu
  // then stands on "View model.", one above "Save model.".
  const std::string load = "{Enter}{Enter}{Enter}";
  const std::string save = "{Down}{Enter}{Enter}COPY{Enter}";
  const std::string quit = "{Down}{Down}{Down}{Down}{Enter}";
  EXPECT_EQ(Run(load + save + quit), 0);
  EXPECT_EQ(Read("COPY.seg"), SegmentLengthBytes(0.3f));
  const std::string copy = Read("COPY.he");
  // Two records of 278 bytes, the wire and then the plate; the size must hold before the offsets
  // below are read.
  ASSERT_EQ(copy.size(), 2u * 278);
  EXPECT_EQ(Get16(copy, 278), 3);
  EXPECT_FLOAT_EQ(GetReal(copy, NodeOffset(1) + 8), 1);
  // The wire is 1 long with a segment length of 0.3, and 1 / 0.3 = 3.33 goes up to 4.
  EXPECT_EQ(static_cast<uint8_t>(copy[28]), 4) << "saved as segmented";
  EXPECT_EQ(Shell.ModelName, "COPY");
}

TEST_F(ModelFilesProgramTest, QuitAfterAMergeAsksToSave) {
  const std::string load = "{Enter}{Enter}{Enter}";
  const std::string merge = Times("{Up}", 11) + "{Enter}{Enter}{Enter}y";
  const std::string quit = Times("{Down}", 5) + "{Enter}";
  // The keys end at the save question, so RunProgram leaves by the exception and Run, which
  // expects a finished program, is not used. Merging the same file doubles its two elements to
  // four.
  con.Type(AfterTitle(load + merge + quit));
  EXPECT_THROW(RunProgram(dir.File("korvanex")), KeyScriptExhausted);
  EXPECT_EQ(Model.ElementCount, 4);
  EXPECT_NE(Screen().find("Model not saved. Save - (Y/N)? Y"), std::string::npos) << Screen();
}

}  // namespace
