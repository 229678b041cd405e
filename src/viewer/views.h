// "View model." and "View a major element."
#pragma once

void ViewModel();
void ViewElement();
