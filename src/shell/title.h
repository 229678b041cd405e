// The graphics title screen shown at start-up.
#pragma once

// False when graphics could not be opened: the failure line is then on the
// text screen and the program is to end.
bool ShowTitle();
