// Main-menu commands that edit the model; each returns the item it suggests
// the menu offers next.
#pragma once

#include "commands/menu_item.h"

// Suggests "View model." after a deletion.
MenuItem DeleteCommand();
// Suggests only what the segment-length dialog does, when it had to run.
MenuItem EditMajorNode();
MenuItem TranslateElements();
MenuItem RotateElements();
MenuItem MirrorElements();
