/*
 * Reports a full store, pausing so the message can be read.
 */
#include "commands/too_many.h"

#include "console/screen.h"
#include "terminal/console.h"

void ReportTooMany(const std::string& what) {
  ConTextColour(LightRed);
  ConWrite("# Too many " + what + "!");
  ConNewLine();
  Beep();
  ConDelay(1000);
}
