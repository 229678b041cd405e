// The configuration file (configuration_place.h says where it lives): model
// directory, NEC directory, graphics driver directory, the data-format
// letters, the reference impedance in ohms (a fifth line older files
// lack) and where sweep pieces compute (a sixth: "local", "slurm" or
// "slurm:PARTITION").
#pragma once

#include <string>

// Where the file is written at exit; empty when the settings cannot be
// kept anywhere (configuration_place.h).
std::string ConfigurationPath();
// Why, in plain words, when ConfigurationPath is empty.
std::string NoSettingsPlaceText();
// Fills the six values of Shell from the file, or with the defaults when it
// cannot be read (silently). Needs Shell.ProgramDirectory.
void ReadConfiguration();
// The file's text: the six values, each line ended by CR LF.
std::string ConfigurationText();
// Writes the six values, making the folder when it is missing. On failure
// (or with no place to keep them) `error` says why.
bool WriteConfiguration(std::string& error);
