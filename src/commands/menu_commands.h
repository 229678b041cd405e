// The commands of the main menu's items that run a dialog of a lower layer
// (files, the NEC deck, the views) or combine several: each returns the
// item it suggests the menu offers next. The editing commands are declared
// in commands/commands.h and commands/element_editor.h.
#pragma once

#include "commands/menu_item.h"

MenuItem LoadModelCommand();
MenuItem SegmentLengthCommand();
MenuItem AddElementCommand();
MenuItem EditElementCommand();
MenuItem CheckSegmentsCommand();
MenuItem ViewElementCommand();
MenuItem ViewModelCommand();
MenuItem SaveModelCommand();
// After a deck written with control statements, offers to compute it.
MenuItem CreateNecFileCommand();
// Computes a deck chosen in the NEC directory and shows its results.
MenuItem ComputeWithNecCommand();
// Offers to save a changed model; EndProgram unless a save the user asked
// for did not happen (the model would be lost), which keeps the bar on Quit.
MenuItem QuitCommand();
