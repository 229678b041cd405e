// Start-up in its order, the menu, and the configuration written at exit.
#include "shell/program.h"

#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "terminal/console.h"
#include "platform/files.h"
#include "shell/configuration.h"
#include "shell/rescue.h"
#include "shell/title.h"
#include "viewer/graphics_start.h"

namespace {

// The program's directory; a path without any directory part (or none at
// all) means the program was found in the current directory.
std::string ProgramDirectoryOf(const std::string& programPath) {
  if (programPath.find('/') == std::string::npos) return CurrentDirectory();
  return DirectoryOf(programPath);
}

// The model has been offered for saving already; what is lost here is only
// the directories and the data-format answer of this run, and the user
// should know that before the program is gone.
void ReportConfigurationNotWritten(const std::string& error) {
  ConTextBackground(Black);
  ConClearScreen();
  ConTextColour(LightMagenta);
  const std::string path = ConfigurationPath();
  ConWriteWrapped(path.empty() ? "# " + error + "."
                               : "# The settings could not be written to " + path + ": " + error + ".");
  ConNewLine();
  ConWrite("The directories and the data format of this run will not be remembered.");
  ConNewLine();
  NormalColours();
  ConWrite("Press any key...");
  WaitForKey();
}

}  // namespace

int RunProgram(const std::string& programPath, std::string* farewell) {
  NormalColours();
  NoteForNextMenu("");
  ResetModelStore();
  Shell.ProgramDirectory = ProgramDirectoryOf(programPath);
  ReadConfiguration();
  if (!ShowTitle()) {
    if (farewell) *farewell = GraphicsFailureText();
    return 0;
  }
  ReportRescueCopies();
  Model.ModelSaved = true;
  Model.CurrentElement = 0;
  Model.SegmentLengthGiven = false;
  Shell.ModelName.clear();
  MenuChoice = MenuItem::LoadModel;
  // Whenever the program waits for the user, what an abrupt end would lose
  // is taken down for the rescue copy.
  ConOnKeyWait(KeepRescueSnapshot);
  RunMenuLoop();
  ConOnKeyWait(nullptr);
  std::string error;
  if (!WriteConfiguration(error)) {
    ReportConfigurationNotWritten(error);
    return 1;
  }
  return 0;
}
