#include "console/screen.h"
// placeholder until the option chooser lands
void ChooseOption(int, std::string[], int16_t& choice, const std::string&) { choice = 4; }
