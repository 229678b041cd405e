#include "shell/title.h"
// placeholder until the title screen lands
void ShowTitle() {}
