// Inside tmux: what the terminal outside it is, and tmux's passthrough of
// escape sequences to it.
#pragma once

#include <string>

struct TmuxOuterTerminal {
  bool InsideTmux = false;
  std::string TerminalName;  // the outer terminal's type, as tmux knows it
  bool PassthroughAllowed = false;
};

// Asks the tmux server of this pane (waiting at most half a second).
TmuxOuterTerminal AskTmuxForOuterTerminal();
// Escape sequences (each ending with ESC \\) wrapped one by one so that tmux
// hands them on unchanged.
std::string TmuxPassthrough(const std::string& sequences);
