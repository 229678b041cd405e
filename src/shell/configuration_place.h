// Where KORVANEX.CFG lives. A file beside the program (a portable copy, the
// build folder) is read and written there; otherwise the file is the user's
// $XDG_CONFIG_HOME/korvanex/KORVANEX.CFG (~/.config/korvanex when the
// variable is unset). Rescue copies go to the same directory.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/korvanex when that is an absolute path, else
// $HOME/.config/korvanex; empty when neither variable helps.
std::string UserConfigurationDirectory();

// Where the configuration of a program in `programDirectory` is read from:
// beside the program when a file is there (unless that directory cannot be
// written and the user's folder holds the copy written back), otherwise the
// user's folder.
std::string ConfigurationReadPlace(const std::string& programDirectory);
// Where it is written: beside the program when a file is there and the
// directory can be written; for a first run beside a
// program whose directory can be written and is no PREFIX/bin of an
// installed program, otherwise in the user's folder.
std::string ConfigurationWritePlace(const std::string& programDirectory);

// Makes the directory and any missing parents (mode 0700 for those made);
// true when it exists afterwards.
bool MakeDirectories(const std::string& directory, std::string& error);
