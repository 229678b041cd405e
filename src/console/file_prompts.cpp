#include "console/file_prompts.h"

#include "console/entry.h"
#include "console/prompts.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

// Removes the question's row below the field and puts the cursor back at
// the field's first column in the caller's colours.
void CloseQuestion(int fieldX, int fieldY, TextColours callerColours) {
  ConGotoXY(1, fieldY + 1);
  ConDeleteRow();
  ConGotoXY(fieldX, fieldY);
  ConSetColours(callerColours);
}

// Starts the question's row below the field in light magenta.
void OpenQuestion(int fieldY) {
  ConGotoXY(ConWhereX(), fieldY);
  ConTextColour(LightMagenta);
  ConNewLine();
}

}  // namespace

TerminatingKey AskDirectory(std::string& directory) {
  const int fieldX = ConWhereX();
  const int fieldY = ConWhereY();
  const TextColours callerColours = ConColours();
  const std::string startDirectory = CurrentDirectory();
  if (directory.empty()) directory = startDirectory;

  TerminatingKey key;
  bool faultShown = false;  // a failed creation's message stands below the field
  for (;;) {
    ConGotoXY(fieldX, fieldY);
    key = ReadText(directory);
    if (key.IsEsc() || ChangeDirectory(directory)) break;
    if (faultShown) CloseQuestion(fieldX, fieldY, callerColours);
    OpenQuestion(fieldY);
    ConWrite(directory + " does not exist.  Do you want to create it");
    char answer = AskKey("NY");
    CloseQuestion(fieldX, fieldY, callerColours);
    faultShown = false;
    if (answer != 'Y') continue;
    std::string error;
    if (MakeDirectory(directory, error)) break;
    OpenQuestion(fieldY);
    ConWrite("# " + directory + " cannot be created: " + error + ".");
    ConSetColours(callerColours);
    Beep();
    faultShown = true;
  }
  if (faultShown) CloseQuestion(fieldX, fieldY, callerColours);
  if (!directory.empty() && directory.back() == '/') directory.pop_back();
  ConGotoXY(1, fieldY + 1);
  ChangeDirectory(startDirectory);
  return key;
}

TerminatingKey AskFileName(const std::string& directory, std::string& name,
                           const std::string& extension) {
  const int fieldX = ConWhereX();
  const int fieldY = ConWhereY();
  const TextColours callerColours = ConColours();
  TerminatingKey key;
  for (;;) {
    ConGotoXY(fieldX, fieldY);
    key = ReadText(name);
    if (key.IsEsc() || !FileExists(directory + "/" + name + extension)) break;
    OpenQuestion(fieldY);
    ConWrite("Do you want to write over old " + name);
    char answer = AskKey("NY");
    CloseQuestion(fieldX, fieldY, callerColours);
    if (answer == 'Y') break;
  }
  ConGotoXY(1, fieldY + 1);
  return key;
}
