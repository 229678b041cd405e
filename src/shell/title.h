// The graphics title screen shown at start-up.
#pragma once

void ShowTitle();
