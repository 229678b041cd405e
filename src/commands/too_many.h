// The message of a command that meets a capacity of the model store.
#pragma once

#include <string>

// "# Too many " + what + "!" in light red, a beep and a one-second pause.
void ReportTooMany(const std::string& what);
