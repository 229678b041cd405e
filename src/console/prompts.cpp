/*
 * Asks one-letter questions and waits for keys on the text console. Each waiting function
 * registers its key help in a scope object before reading, so the help lasts as long as the wait.
 * An extended key arrives as 0 followed by its code, so both loops read in pairs. The remaining
 * functions are thin wrappers.
 */
#include "console/prompts.h"

#include "console/key_help.h"
#include "console/screen.h"
#include "terminal/codepage.h"
#include "terminal/console.h"
#include "platform/files.h"

// `letters` must be non-empty and upper case: typed letters are folded to capitals before the
// search, so a small one in the list could never be matched by typing it.
char AskKey(const std::string& letters) {
  std::string answers;
  for (char letter : letters) answers += (answers.empty() ? "" : ", ") + std::string(1, letter);
  const std::string enter = "gives " + letters.substr(0, 1) + ", the letter shown";
  const KeyHelpLine lines[] = {
      {answers, "answer the question (small letters too)"},
      {"Enter", enter},
      {"Esc, other keys", "beep: the question waits for one of its letters"},
  };
  KeyHelpScope help("A question", lines);
  TextColours saved = ConColours();
  ConWrite(" - (");
  for (size_t i = 0; i < letters.size(); ++i) {
    if (i > 0) ConWrite("/");
    ConWrite(std::string(1, letters[i]));
  }
  ConWrite(")? ");
  ConTextColour(LightCyan);
  // Back onto the default letter, even when writing it wrapped the line.
  int x = ConWhereX();
  int y = ConWhereY();
  ConWrite(std::string(1, letters[0]));
  ConGotoXY(x, y);
  char answer = 0;
  for (;;) {
    int key = ConReadKey();
    // An extended key is refused with one beep, its code included: the
    // code of Down (80) must not answer "P".
    if (key == 0) {
      Beep();
      ConReadKey();
      continue;
    }
    // Folds by the ASCII distance of 32: 'p' (112) becomes 'P' (80).
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == KeyEnter) {
      answer = letters[0];
      break;
    }
    // The range test comes before the cast, so a key outside ASCII cannot turn into one of the
    // letters by narrowing.
    if (key > 0 && key < 128 && letters.find(static_cast<char>(key)) != std::string::npos) {
      answer = static_cast<char>(key);
      break;
    }
    Beep();
  }
  ConWrite(std::string(1, answer));
  ConSetColours(saved);
  return answer;
}

void WaitForKey() {
  constexpr KeyHelpLine lines[] = {{"any key", "goes on"}};
  KeyHelpScope help("A message", lines);
  if (ConReadKey() == 0) ConReadKey();
}

std::string IntToText(int32_t value) { return std::to_string(value); }

bool FileExists(const std::string& path) { return RegularFileExists(path); }
