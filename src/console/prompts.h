// One-letter questions and small text helpers.
#pragma once

#include <cstdint>
#include <string>

// Writes " - (L1/L2/...)? " after the caller's question and returns the
// chosen upper-case letter; Enter gives the first (default) letter.
char AskKey(const std::string& letters);
// Waits for one key and discards it; an extended key goes as a whole.
void WaitForKey();
std::string IntToText(int32_t value);
// True when the path names an existing file that can be opened.
bool FileExists(const std::string& path);
