#include "shell/title.h"

#include <cmath>

#include "console/screen.h"
#include "terminal/console.h"
#include "graphics/graphics.h"
#include "viewer/graphics_start.h"

namespace {

constexpr int64_t TitleHundredths = 250;
constexpr int64_t HundredthsPerDay = 24LL * 60 * 60 * 100;

// Vertical scale, in quarters, that keeps the letters' proportions for a
// horizontal scale of `quarters` on this screen.
int VerticalQuarters(int quarters) {
  return static_cast<int>(std::lround(1.6L * quarters * GraphMaxY() / GraphMaxX()));
}

int64_t HundredthsSince(int64_t start) {
  int64_t elapsed = ConHundredths() - start;
  return elapsed < 0 ? elapsed + HundredthsPerDay : elapsed;  // past midnight
}

}  // namespace

bool ShowTitle() {
  TextColours saved = ConColours();
  if (!OpenGraphics()) {
    ShowGraphicsFailureAtStartUp();
    return false;
  }
  int maxX = GraphMaxX(), maxY = GraphMaxY();

  GraphTextFont(TextFont::StrokedGothic);
  GraphJustify(HorizontalJustify::Centre);
  GraphCharSize(15, 4, VerticalQuarters(15), 4);
  GraphColour(Yellow);
  GraphText(maxX / 2, 0, "KORVANEX");

  GraphCharSize(5, 4, VerticalQuarters(5), 4);
  GraphColour(LightCyan);
  GraphText(maxX / 2, maxY / 2, "Version 4.00A");
  GraphText(maxX / 2, maxY / 2 + maxY / 8, "by the KORVANEX developers");

  GraphTextFont(TextFont::Bitmap8x8);
  GraphColour(White);
  GraphText(maxX / 2, maxY - 8, "The KORVANEX project: wire models of antennas for NEC");

  int64_t start = ConHundredths();
  while (!GraphKeyPressed() && HundredthsSince(start) <= TitleHundredths) ConDelay(10);
  // The key only ends the title; an extended key goes with its code.
  if (ConKeyPressed() && ConReadKey() == 0 && ConKeyPressed()) ConReadKey();

  GraphClose();
  ConTextMode();
  ConSetColours(saved);
  ReportGraphicsTroubles();
  return true;
}
