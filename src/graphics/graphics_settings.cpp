/*
 * Holds the one settings object, created on the first call.
 */
#include "graphics/graphics_settings.h"

GraphicsSettings& GraphicsConfig() {
  static GraphicsSettings settings;
  return settings;
}
