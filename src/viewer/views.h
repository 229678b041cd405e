// "View model." and "View a major element."
#pragma once

// Each runs its view until Esc; false when graphics could not be opened
// (the failure was shown on the text screen and the model is as it was).
bool ViewModel();
bool ViewElement();
