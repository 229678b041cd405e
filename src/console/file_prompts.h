// Directory and file-name prompts with the questions that keep them safe.
#pragma once

#include <string>

#include "console/screen.h"

TerminatingKey AskDirectory(std::string& directory);
TerminatingKey AskFileName(const std::string& directory, std::string& name,
                           const std::string& extension);
