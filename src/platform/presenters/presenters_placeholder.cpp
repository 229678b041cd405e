#include "platform/graphics_settings.h"
// placeholder until the graphics presenters land
void InstallGraphicsPresenters() {}
