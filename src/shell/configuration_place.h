// Where KORVANEX.CFG lives. A file beside the program (a portable copy, the
// build folder) is read and written there; otherwise the file is the user's
// $XDG_CONFIG_HOME/korvanex/KORVANEX.CFG (~/.config/korvanex when the
// variable is unset). Rescue copies go to the same directory.
#pragma once

#include <string>

#include "platform/files.h"

// The home directory of the user's password entry ("" without one).
std::string HomeOfPasswordEntry();
// Where UserConfigurationDirectory finds the home without HOME (tests put
// in an entry of their own).
inline std::string (*PasswordHome)() = HomeOfPasswordEntry;

// $XDG_CONFIG_HOME/korvanex when that is an absolute path, else
// $HOME/.config/korvanex, else the .config/korvanex folder of the home in
// the user's password entry; empty when none of them helps.
std::string UserConfigurationDirectory();

// Where the configuration of a program in `programDirectory` is read from:
// beside the program when a file is there (unless that directory cannot be
// written and the user's folder holds the copy written back), otherwise the
// user's folder.
std::string ConfigurationReadPlace(const std::string& programDirectory);
// Where it is written: beside the program when a file is there and the
// directory can be written; for a first run beside a
// program whose directory can be written and is no PREFIX/bin of an
// installed program, otherwise in the user's folder. Empty when there is
// no user's folder and the program is installed: an installed program
// never writes beside itself, so its settings cannot be kept.
std::string ConfigurationWritePlace(const std::string& programDirectory);

// Where a cluster's job directories go without --cluster-dir:
// $XDG_CACHE_HOME/korvanex/jobs (~/.cache/korvanex/jobs when the variable
// is unset); "" without a home directory.
std::string DefaultClusterJobDirectory();
