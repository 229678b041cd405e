#include "console/file_prompts.h"
// placeholder until the file prompts land
TerminatingKey AskDirectory(std::string&) { return {}; }
TerminatingKey AskFileName(const std::string&, std::string&, const std::string&) { return {}; }
