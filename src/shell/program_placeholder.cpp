#include "shell/program.h"
// placeholder until the shell lands
int RunProgram(const std::string&) { return 0; }
