// The rescue copy: when the program is ended abruptly (the terminal closed,
// SIGTERM, a crash) with a model that is not saved, the model is written as
// a rescue copy and the configuration file is rewritten; the next start
// says where the copy is.
#pragma once

#include <string>
#include <vector>

// Where rescue copies go: beside the configuration file. (The model
// directory is used when this one cannot be written.)
std::string RescueDirectory();

// Takes down, in normal code, everything WriteRescueOnAbruptEnd writes: the
// unsaved model's two files, the names to write them under and the
// configuration file. Called whenever the program waits for a key.
void KeepRescueSnapshot();

// Writes what the last snapshot holds: the unsaved model as NAME.rescue.he
// and NAME.rescue.seg, with NAME.rescue.elec when it has loads, lines, a
// material or a ground (NAME.rescue-2... when those exist: never over any
// file), and the configuration file. Only async-signal-safe calls, so that
// the handler of an ending signal can call it.
void WriteRescueOnAbruptEnd();

// The rescue copies (their ".he" files as paths) in the rescue directory and
// the model directory.
std::vector<std::string> FindRescueCopies();
// At start-up: when there are rescue copies, a screen says where they are
// and how to take them back; it waits for a key.
void ReportRescueCopies();
