#include "platform/files.h"
#include "shell/program.h"

int main() { return RunProgram(ProgramPath()); }
