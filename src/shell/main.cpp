#include <iostream>

#include "platform/files.h"
#include "graphics/graphics_settings.h"
#include "platform/processes.h"
#include "platform/temporary_directory.h"
#include "terminal/backend/terminal_console.h"
#include "terminal/backend/terminal_guard.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "shell/rescue.h"

namespace {

// A signal that ends the program: nec2c ends with what it started, its
// files go, the rescue copy is written.
void EndAbruptly() {
  EndChildProcessGroupsNow();
  RemoveTemporaryDirectoriesNow();
  WriteRescueOnAbruptEnd();
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  if (!HandleCommandLine(argc, argv, std::cout, std::cerr, status)) return status;
  InstallGraphicsPresenters();
  SetAbruptEndWork(EndAbruptly);
  TerminalConsole terminal;
  std::string problem;
  if (!terminal.Open(problem)) {
    std::cerr << "korvanex: " << problem << "\n";
    return 1;
  }
  ConInstall(&terminal);
  std::string farewell;
  status = RunProgram(ProgramPath(), &farewell);
  ConInstall(nullptr);
  terminal.Close();
  if (!farewell.empty()) std::cerr << farewell << "\n";
  return status;
}
