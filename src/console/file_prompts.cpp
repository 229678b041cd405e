#include "console/file_prompts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "console/entry.h"
#include "console/prompts.h"
#include "terminal/console.h"
#include "platform/control_characters.h"
#include "platform/files.h"

namespace {

// Removes the question's rows below the field (a long directory wraps the
// question onto more than one) and puts the cursor back at the field's
// first column in the caller's colours.
void CloseQuestion(int fieldX, int fieldY, int lastRow, TextColours callerColours) {
  for (int row = fieldY + 1; row <= std::max(lastRow, fieldY + 1); ++row) {
    ConGotoXY(1, fieldY + 1);
    ConDeleteRow();
  }
  ConGotoXY(fieldX, fieldY);
  ConSetColours(callerColours);
}

// Starts the question's row below the field in light magenta.
void OpenQuestion(int fieldY) {
  ConGotoXY(ConWhereX(), fieldY);
  ConTextColour(LightMagenta);
  ConNewLine();
}

// A name whose last part is empty or starts with a point gives a hidden
// file ("x/" + ".he" is x/.he), which no listing shows.
bool GivesHiddenFile(const std::string& name) {
  const size_t slash = name.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  return start == name.size() || name[start] == '.';
}

}  // namespace

std::string ControlCharactersInNameText(const std::string& what) {
  return what + " cannot hold control characters (a line end, Esc, ...).";
}

TerminatingKey AskDirectory(std::string& directory) {
  const int fieldX = ConWhereX();
  const int fieldY = ConWhereY();
  const TextColours callerColours = ConColours();
  const std::string startDirectory = CurrentDirectory();
  // The directory changes only once the field is left: one the user
  // refused to create is not remembered while the field is edited again.
  std::string typed = directory.empty() ? startDirectory : directory;

  TerminatingKey key;
  int faultRow = 0;  // the last row of a fault's message below the field
  auto showFault = [&](const std::string& message) {
    OpenQuestion(fieldY);
    ConWriteWrapped("# " + message);
    faultRow = ConWhereY();
    ConSetColours(callerColours);
    Beep();
  };
  for (;;) {
    ConGotoXY(fieldX, fieldY);
    key = ReadText(typed);
    if (key.IsEsc()) break;
    const bool controls = HoldsControlCharacters(typed);
    if (!controls && ChangeDirectory(typed)) break;
    const int why = errno;
    if (faultRow) CloseQuestion(fieldX, fieldY, faultRow, callerColours);
    faultRow = 0;
    if (controls) {
      showFault(ControlCharactersInNameText("A directory name"));
      continue;
    }
    if (why != ENOENT) {  // it is there, but no directory one can enter
      showFault(typed + " cannot be used: " + std::strerror(why) + ".");
      continue;
    }
    OpenQuestion(fieldY);
    ConWrite(typed + " does not exist.  Do you want to create it");
    char answer = AskKey("NY");
    CloseQuestion(fieldX, fieldY, ConWhereY(), callerColours);
    if (answer != 'Y') continue;
    std::string error;
    if (MakeDirectory(typed, error)) break;
    showFault(typed + " cannot be created: " + error + ".");
  }
  if (faultRow) CloseQuestion(fieldX, fieldY, faultRow, callerColours);
  // Esc keeps the edited text too, unless it would break the line of the
  // configuration file that remembers it.
  if (!key.IsEsc() || !HoldsControlCharacters(typed)) directory = typed;
  if (!directory.empty() && directory.back() == '/') directory.pop_back();
  ConGotoXY(1, fieldY + 1);
  ChangeDirectory(startDirectory);
  return key;
}

TerminatingKey AskFileName(const std::string& directory, std::string& name,
                           const std::string& extension, NameCase match) {
  const int fieldX = ConWhereX();
  const int fieldY = ConWhereY();
  const TextColours callerColours = ConColours();
  TerminatingKey key;
  int faultRow = 0;
  for (;;) {
    ConGotoXY(fieldX, fieldY);
    key = ReadText(name);
    if (faultRow) CloseQuestion(fieldX, fieldY, faultRow, callerColours);
    faultRow = 0;
    if (key.IsEsc()) break;
    if (GivesHiddenFile(name)) {
      Beep();
      continue;
    }
    if (HoldsControlCharacters(name)) {
      OpenQuestion(fieldY);
      ConWriteWrapped("# " + ControlCharactersInNameText("A file name"));
      faultRow = ConWhereY();
      ConSetColours(callerColours);
      Beep();
      continue;
    }
    const bool exists = match == NameCase::Any
                            ? !FindCompanionFile(directory, name, extension.substr(1)).empty()
                            : FileExists(directory + "/" + name + extension);
    if (!exists) break;
    OpenQuestion(fieldY);
    ConWrite("Do you want to write over old " + name);
    char answer = AskKey("NY");
    CloseQuestion(fieldX, fieldY, ConWhereY(), callerColours);
    if (answer == 'Y') break;
  }
  ConGotoXY(1, fieldY + 1);
  return key;
}
