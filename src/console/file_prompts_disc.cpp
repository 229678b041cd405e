/*
 * Tells the user about failed disc and file operations in the console, and converts free space to
 * thousands of bytes. CheckDrive takes its wording from DiscMessage and repeats the read until it
 * succeeds or the user declines; both it and ReportFileFault give the caller's colours back.
 */
#include <cerrno>

#include "console/file_prompts.h"
#include "console/prompts.h"
#include "terminal/console.h"
#include "platform/files.h"

std::string DiscMessage(int systemError) {
  switch (systemError) {
    case EIO:
    case EROFS:
    case EBADMSG:
    case EUCLEAN:
      return "The disc is at fault.";
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EMEDIUMTYPE:
      return "The disc drive is malfunctioning.";
    case ENOENT:
    case ENOTDIR:
    case ESTALE:
    case ETIMEDOUT:
    case ENOTCONN:
    case EHOSTDOWN:
    case EAGAIN:
      return "The disc drive is not ready.";
    default:
      return "";
  }
}

bool CheckDrive(const std::string& directory, bool ask) {
  for (;;) {
    int error = DirectoryReadError(directory);
    if (error == 0) return true;
    if (!ask) return false;
    const TextColours callerColours = ConColours();
    if (ConWhereX() != 1) ConNewLine();
    ConTextColour(LightMagenta);
    std::string message = DiscMessage(error);
    // An error without a fitting message still gets the beep and the question.
    if (!message.empty()) {
      ConWrite(message);
      ConNewLine();
    }
    Beep();
    ConWrite(" - Try again");
    char answer = AskKey("YN");
    ConNewLine();
    ConSetColours(callerColours);
    if (answer != 'Y') return false;
  }
}

int64_t FreeDiskSpace(const std::string& directory) {
  int64_t bytes = FreeSpaceBytes(directory);
  if (bytes < 0) return 0;
  // Rounds half up: 1499 bytes give 1 and 1500 give 2.
  return (bytes + 500) / 1000;
}

void ReportFileFault(const std::string& message) {
  const TextColours callerColours = ConColours();
  if (ConWhereX() != 1) ConNewLine();
  ConTextColour(LightMagenta);
  ConWriteWrapped("# " + message);
  ConNewLine();
  Beep();
  // Restored before the prompt, so only the fault itself is in light magenta.
  ConSetColours(callerColours);
  ConWrite("Press any key to proceed...");
  WaitForKey();
  ConNewLine();
}
