/*
 * Reads the in-memory console's screen back as text, runs an action on scripted keys, and makes
 * and removes a test's temporary directory.
 */
#include "tests/support/console_fixture.h"

#include <unistd.h>

std::string ConsoleTest::Cells(int row, int x1, int x2) const {
  std::u32string text;
  for (int x = x1; x <= x2; ++x) {
    if (ConScreen().Cell(x, row).Char != WideCharTail) text += ConScreen().Cell(x, row).Char;
  }
  return EncodeUtf8(text);
}

std::string ConsoleTest::Rows(int first, int last) const {
  std::string text;
  for (int row = first; row <= last; ++row) {
    std::string line = Row(row);
    // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole row is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > first) text += ' ';
    text += line;
  }
  return text;
}

void ConsoleTest::Drive(const std::string& script, const std::function<void()>& action,
                        bool allowLeftoverKeys) {
  con.Type(script);
  try {
    action();
  } catch (const KeyScriptExhausted& e) {
    FAIL() << e.what();
  }
  if (!allowLeftoverKeys) {
    EXPECT_EQ(con.KeysLeft(), 0u) << "keys left over; screen:\n" << Screen();
  }
}

TempDir::TempDir() {
  char pattern[] = "/tmp/korvanex-test-XXXXXX";
  char* made = mkdtemp(pattern);
  path_ = made ? made : "/tmp";
}

TempDir::~TempDir() {
  std::error_code ignored;
  // After a failed mkdtemp path_ is the shared /tmp, which must not be removed.
  if (path_ != "/tmp") std::filesystem::remove_all(path_, ignored);
}
