// Help on every screen that waits for keys: F1 (and "?" where no text is
// being typed) shows the keys of the screen as text, and Esc returns to the
// screen exactly as it was. A screen says what its keys are with one
// KeyHelpScope for as long as it waits for them:
//
//   constexpr KeyHelpLine LoadsKeys[] = {
//       {"Tab, Enter", "next field"},
//       {"Esc", "back to the menu"},
//   };
//   KeyHelpScope help("Loads, lines and ground", LoadsKeys);
//
// The title heads the screen's part of the page. Scopes nest: the page
// lists the innermost first (a question asked on a table), then the screens
// around it, as many as fit.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One row of a screen's key table: the keys, and what they do.
struct KeyHelpLine {
  std::string_view Keys;
  std::string_view Does;
};

class KeyHelpScope {
 public:
  // `title` and `lines` must outlive the scope (string literals and
  // constant tables do).
  KeyHelpScope(std::string_view title, std::span<const KeyHelpLine> lines);
  ~KeyHelpScope();
  KeyHelpScope(const KeyHelpScope&) = delete;
  KeyHelpScope& operator=(const KeyHelpScope&) = delete;

 private:
  KeyHelpScope* outer_;
  std::string_view title_;
  std::span<const KeyHelpLine> lines_;
  friend struct KeyHelpPages;
};

// While alive, "?" is a character the screen takes (a text field): only F1
// asks for help.
class QuestionMarkTyped {
 public:
  explicit QuestionMarkTyped(bool typed = true);
  ~QuestionMarkTyped();
  QuestionMarkTyped(const QuestionMarkTyped&) = delete;
  QuestionMarkTyped& operator=(const QuestionMarkTyped&) = delete;

 private:
  bool typed_;
};

// While alive, F1 and "?" reach the caller as keys: for a screen that polls
// for keys while it works, and shows its help itself (ShowKeyHelp) so that
// the reader never waits for a key after the help.
class HelpKeysToCaller {
 public:
  HelpKeysToCaller();
  ~HelpKeysToCaller();
  HelpKeysToCaller(const HelpKeysToCaller&) = delete;
  HelpKeysToCaller& operator=(const HelpKeysToCaller&) = delete;
};

// The help page of the screens now waiting, as shown (rows of text, at most
// 23); for tests and for screens that show it by a key of their own.
std::vector<std::string> KeyHelpPage();
// Shows the help page of the screens now waiting until Esc, on the text
// screen or, while graphics is open, over the picture; then puts back
// what was shown.
void ShowKeyHelp();
