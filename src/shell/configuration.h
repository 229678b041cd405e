// The configuration file beside the program: model directory, NEC
// directory, graphics driver directory and the data-format letters.
#pragma once

#include <string>

// ProgramDirectory + "/KORVANEX.CFG".
std::string ConfigurationPath();
// Fills the four values of Shell from the file, or with the defaults when it
// cannot be read (silently). Needs Shell.ProgramDirectory.
void ReadConfiguration();
// The file's text: the four values, each line ended by CR LF.
std::string ConfigurationText();
// Writes the four values, each line ended by CR LF. On failure `error` says
// why.
bool WriteConfiguration(std::string& error);
