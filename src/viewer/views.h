// "View model." and "View a major element."
#pragma once

struct ViewerState;

// Each runs its view until Esc; false when graphics could not be opened
// (the failure was shown on the text screen and the model is as it was).
// `viewer` is the state of this one view; the caller owns it.
bool ViewModel(ViewerState& viewer);
bool ViewElement(ViewerState& viewer);
