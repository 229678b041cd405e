// Directory and file-name prompts with the questions that keep them safe,
// the readability check of a directory and the free space of its disc.
#pragma once

#include <cstdint>
#include <string>

#include "console/screen.h"

// `directory` changes only when the field is left (with the text taken, or
// on Esc with the text edited), never while a missing one is refused.
TerminatingKey AskDirectory(std::string& directory);
// "WHAT cannot hold control characters ..." (a name that would break the
// deck's cards or the files listing it).
std::string ControlCharactersInNameText(const std::string& what);

// Which existing file AskFileName asks about: the name exactly as typed, or
// also one whose spelling differs only in case (a model's files are paired
// regardless of case).
enum class NameCase { Exact, Any };
TerminatingKey AskFileName(const std::string& directory, std::string& name,
                           const std::string& extension, NameCase match = NameCase::Exact);

// True when the directory can be read. When it cannot and `ask` is set, the
// fitting disc message, a beep and " - Try again" follow; Y checks again.
bool CheckDrive(const std::string& directory, bool ask);
// Free space of the disc holding the directory in thousands of bytes,
// rounded (0 when the system cannot tell).
int64_t FreeDiskSpace(const std::string& directory);

// The disc message for a system error number (errno) of a failed read; ""
// when none of the three messages fits.
std::string DiscMessage(int systemError);

// A failed file operation: "# " + message in light magenta with a beep,
// then "Press any key to proceed..." until a key. The caller's colours come
// back afterwards.
void ReportFileFault(const std::string& message);
