/*
 * Runs the directory, file name and drive prompts on typed key scripts and an 80-column screen,
 * then checks the text handed back, the cells drawn, the colours and the cursor. The prompts work
 * from the cursor, so a test places it and usually writes the caller's question first. Drive takes
 * a prompt to its end; a script given to con.Type may run dry instead, and the KeyScriptExhausted
 * it raises leaves the open question or message on the screen to be read. The working directory
 * belongs to the whole process, so the fixture checks and restores it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "console/file_prompts.h"
#include "platform/files.h"
#include "tests/support/console_fixture.h"

namespace {

class FilePromptsTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    startDirectory = CurrentDirectory();
  }
  void TearDown() override {
    // A non-fatal expectation, so the restore below still runs when it fails and the next test
    // starts from the right directory.
    EXPECT_EQ(CurrentDirectory(), startDirectory) << "the working directory moved";
    ChangeDirectory(startDirectory);
    ConsoleTest::TearDown();
  }
  // The caller's question on row 3, then the prompt at the cursor; row 4
  // holds a line of the caller that the question's row must not disturb
  // before it is asked.
  TerminatingKey Directory(const std::string& keys, std::string& text) {
    PlaceCursor(1, 3, LightGreen, Black);
    ConWrite("Directory: ");
    TerminatingKey key;
    Drive(keys, [&] { key = AskDirectory(text); });
    return key;
  }

  TempDir dir;
  std::string startDirectory;
};

TEST_F(FilePromptsTest, AskDirectory) {
  const std::string missing = dir.File("new");
  // A trailing slash is dropped, which turns "/" into an empty string. Typing after a refusal
  // replaces the old text: in "missing, N then corrected" Enter raises the question, n goes back
  // to the field, and the path typed next stands alone.
  const struct {
    const char* what;
    std::string text;
    std::string keys;
    std::string result;
    bool esc;
    bool created;
  } cases[] = {
      {"existing, trailing slash", dir.Path() + "/", "{Enter}", dir.Path(), false, false},
      {"root", "/", "{Enter}", "", false, false},
      {"missing, Y creates", missing, "{Enter}y", missing, false, true},
      {"missing, Enter is N and keeps the text", missing + "/", "{Enter}{Enter}{Esc}", missing, true, false},
      {"missing, N then corrected", missing, "{Enter}n" + dir.Path() + "{Enter}", dir.Path(), false, false},
      {"Esc tests nothing", missing + "/", "{Esc}", missing, true, false},
      {"a control character is refused", missing, "{BS}\n{Enter}" + dir.Path() + "{Enter}", dir.Path(), false,
       false},
      {"Esc keeps no control character", dir.Path(), "x\x01{Esc}", dir.Path(), true, false},
  };
  for (const auto& c : cases) {
    // The case answered with y leaves this directory on disk, and the later cases need it missing
    // again; removing a path that is not there is no error.
    std::filesystem::remove(missing);
    ConClearScreen();
    std::string text = c.text;
    TerminatingKey key = Directory(c.keys, text);
    EXPECT_EQ(text, c.result) << c.what;
    EXPECT_EQ(key.IsEsc(), c.esc) << c.what;
    EXPECT_EQ(DirectoryExists(missing), c.created) << c.what;
    EXPECT_EQ(ConWhereX(), 1) << c.what;
    EXPECT_EQ(ConWhereY(), 4) << c.what;
    EXPECT_EQ(Row(4), std::string(80, ' ')) << c.what << ": the question's row is gone";
    EXPECT_EQ(ConColours().Foreground, LightGreen) << c.what;
  }
}

TEST_F(FilePromptsTest, AskDirectoryQuestionAndStartingText) {
  std::string text;
  PlaceCursor(1, 3, LightGreen, Black);
  ConWrite("Directory: ");
  con.Type("{Enter}");
  AskDirectory(text);
  EXPECT_EQ(text, startDirectory);
  // Column 12 is the first after the 11 characters of the question; a path of 20 characters is
  // expected in columns 12 to 31.
  EXPECT_EQ(Cells(3, 12, 11 + static_cast<int>(startDirectory.size())), startDirectory);

  text = dir.File("missing");
  ConClearScreen();
  PlaceCursor(1, 3, LightGreen, Black);
  ConWrite("Directory: ");
  con.Type("{Enter}");
  EXPECT_THROW(AskDirectory(text), KeyScriptExhausted);
  const std::string question = text + " does not exist.  Do you want to create it - (N/Y)? N";
  // The question wraps at column 80: one of 100 characters fills row 4 and leaves 20 for the start
  // of row 5.
  EXPECT_EQ(Row(4) + Row(5).substr(0, question.size() - 80), question);
  EXPECT_EQ(Cell(1, 4).Foreground, LightMagenta);
  ChangeDirectory(startDirectory);
}

TEST_F(FilePromptsTest, AskDirectoryReportsADirectoryThatCannotBeMade) {
  // The parents are missing as well, and creation does not make them, so y meets the system's "No
  // such file or directory".
  std::string text = dir.File("no/such/place");
  PlaceCursor(1, 3, LightGreen, Black);
  ConWrite("Directory: ");
  con.Type("{Enter}y");
  EXPECT_THROW(AskDirectory(text), KeyScriptExhausted);
  const std::string message = "# " + text + " cannot be created: No such file or directory.";
  EXPECT_EQ(Rows(4, 5).substr(0, message.size()), message);
  ChangeDirectory(startDirectory);
  // The field is offered again; a directory that exists ends it and the
  // message goes.
  ConClearScreen();
  PlaceCursor(1, 3, LightGreen, Black);
  ConWrite("Directory: ");
  // Enter and y fail a second time, which opens the field again; the existing path typed there
  // replaces the text and ends the prompt.
  Drive("{Enter}y" + dir.Path() + "{Enter}", [&] { AskDirectory(text); });
  EXPECT_EQ(text, dir.Path());
  EXPECT_EQ(Row(4), std::string(80, ' '));

  // A file where the directory should be is no directory to create.
  for (const std::string& file : {dir.File("plain"), dir.File("plain/sub")}) {
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // prompt looks. One name is the file itself, the other passes through it; neither raises the
    // create question, so no y is typed.
    std::ofstream(dir.File("plain")) << "x";
    text = file;
    ConClearScreen();
    PlaceCursor(1, 3, LightGreen, Black);
    ConWrite("Directory: ");
    con.Type("{Enter}");
    EXPECT_THROW(AskDirectory(text), KeyScriptExhausted);
    const std::string fault = "# " + file + " cannot be used: Not a directory.";
    EXPECT_EQ(Rows(4, 5).substr(0, fault.size()), fault) << file;
    ChangeDirectory(startDirectory);
  }
}

// A directory the user refused to create is not taken while the field is
// edited again (an abrupt end then remembers the directory before it), and
// a control character, which would break the line of the configuration
// file, is refused with a message.
TEST_F(FilePromptsTest, AskDirectoryTakesNoRefusedOrControlText) {
  std::string text = dir.Path();
  PlaceCursor(1, 3, LightGreen, Black);
  ConWrite("Directory: ");
  con.Type(dir.File("refused") + "{Enter}n");
  EXPECT_THROW(AskDirectory(text), KeyScriptExhausted);
  EXPECT_EQ(text, dir.Path());
  EXPECT_FALSE(DirectoryExists(dir.File("refused")));
  ChangeDirectory(startDirectory);

  ConClearScreen();
  PlaceCursor(1, 3, LightGreen, Black);
  ConWrite("Directory: ");
  con.ResetBeeps();
  con.Type("new\nline{Enter}");
  EXPECT_THROW(AskDirectory(text), KeyScriptExhausted);
  const std::string message = "# A directory name cannot hold control characters (a line end, Esc, ...).";
  EXPECT_EQ(Rows(4, 5).substr(0, message.size()), message);
  EXPECT_EQ(Cell(1, 4).Foreground, LightMagenta);
  EXPECT_EQ(con.Beeps(), 1);
  EXPECT_EQ(text, dir.Path());
  ChangeDirectory(startDirectory);
}

TEST_F(FilePromptsTest, AskFileName) {
  std::ofstream(dir.File("ANT.he")) << "x";
  // The prompt looks for the name plus ".he", so ANT meets ANT.he and raises the overwrite
  // question. Hidden names are judged by the last part of the path: an empty field would give
  // ".he" and "x/" would give "x/.he", while "../A" passes because A has no leading dot.
  const struct {
    const char* keys;
    std::string result;
    bool asked;
  } cases[] = {
      {"{Enter}", "NEW", false},
      {"ANT{Enter}y", "ANT", true},
      {"ANT{Enter}{Enter}B{Enter}", "B", true},
      {"ANT{Enter}n{Esc}", "ANT", true},
      {"ant{Enter}", "ant", false},  // names are case-sensitive
      {"{Esc}", "NEW", false},
      // No name that gives a hidden file no listing shows.
      {"{BS}{BS}{BS}{Enter}X{Enter}", "X", false},
      {"x/{Enter}X{Enter}", "X", false},
      {"..{Enter}X{Enter}", "X", false},
      {"sub/.A{Enter}X{Enter}", "X", false},
      {"../A{Enter}", "../A", false},
      // No control character, which would break the deck's CE card.
      {"out new\nline{Enter}X{Enter}", "X", false},
      {"A\x01{Enter}X{Enter}", "X", false},
  };
  for (const auto& c : cases) {
    ConClearScreen();
    std::string name = "NEW";
    PlaceCursor(1, 3, LightGreen, Black);
    ConWrite("Name: ");
    TerminatingKey key;
    con.ResetBeeps();
    Drive(c.keys, [&] { key = AskFileName(dir.Path(), name, ".he"); });
    EXPECT_EQ(name, c.result) << c.keys;
    EXPECT_EQ(ConWhereX(), 1) << c.keys;
    EXPECT_EQ(ConWhereY(), 4) << c.keys;
    EXPECT_EQ(Row(4), std::string(80, ' ')) << c.keys;
  }
  ConClearScreen();
  std::string name = "ANT";
  PlaceCursor(1, 3, LightGreen, Black);
  con.Type("A\nB{Enter}");
  EXPECT_THROW(AskFileName(dir.Path(), name, ".he"), KeyScriptExhausted);
  const std::string message = "# A file name cannot hold control characters (a line end, Esc, ...).";
  EXPECT_EQ(Rows(4, 5).substr(0, message.size()), message);
  EXPECT_EQ(Cell(1, 4).Foreground, LightMagenta);

  ConClearScreen();
  name = "ANT";
  // The cleared screen leaves the cursor at the top, so the field is on row 1 and the question on
  // row 2. N stands first as the default, so Enter alone overwrites nothing.
  con.Type("{Enter}");
  EXPECT_THROW(AskFileName(dir.Path(), name, ".he"), KeyScriptExhausted);
  EXPECT_EQ(Row(2).substr(0, 42), "Do you want to write over old ANT - (N/Y)?");
  EXPECT_EQ(Cell(1, 2).Foreground, LightMagenta);
}

TEST_F(FilePromptsTest, CheckDrive) {
  EXPECT_TRUE(CheckDrive(dir.Path(), true));
  EXPECT_EQ(con.Beeps(), 0);
  const std::string gone = dir.File("gone");
  // With false as the second argument a failed check is only returned: nothing is drawn and no
  // question waits for a key.
  EXPECT_FALSE(CheckDrive(gone, false));
  EXPECT_EQ(Row(1), std::string(80, ' '));

  PlaceCursor(1, 3, White, Black);
  ConWrite("Directory: " + gone);
  bool readable = true;
  // The first check fails, Enter takes the default Y and checks again, then n gives up. Two
  // failures make two beeps and two pairs of rows, 4 to 5 and 6 to 7, so the cursor ends on row 8.
  Drive("{Enter}n", [&] { readable = CheckDrive(gone, true); });
  EXPECT_FALSE(readable);
  EXPECT_EQ(con.Beeps(), 2);
  EXPECT_EQ(Row(4).substr(0, 28), "The disc drive is not ready.");
  EXPECT_EQ(Row(5).substr(0, 23), " - Try again - (Y/N)? Y");
  EXPECT_EQ(Row(6).substr(0, 28), "The disc drive is not ready.");
  EXPECT_EQ(Row(7).substr(0, 23), " - Try again - (Y/N)? N");
  EXPECT_EQ(Cell(1, 4).Foreground, LightMagenta);
  EXPECT_EQ(ConColours().Foreground, White);
  EXPECT_EQ(ConWhereX(), 1);
  EXPECT_EQ(ConWhereY(), 8);

  // Y checks again, and a directory that has appeared meanwhile passes.
  std::filesystem::create_directory(gone);
  EXPECT_TRUE(CheckDrive(gone, true));
}

TEST(DiscMessages, FitTheSystemError) {
  // An empty message marks an error that is no disc fault, such as denied access or lack of
  // memory.
  const struct {
    int error;
    const char* message;
  } cases[] = {
      {EIO, "The disc is at fault."},           {EROFS, "The disc is at fault."},
      {ENODEV, "The disc drive is malfunctioning."}, {ENOMEDIUM, "The disc drive is malfunctioning."},
      {ENOENT, "The disc drive is not ready."},  {ETIMEDOUT, "The disc drive is not ready."},
      {EACCES, ""},                              {ENOMEM, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DiscMessage(c.error), c.message) << c.error;
}

}  // namespace
