#include "viewer/graphics_start.h"

#include <algorithm>

#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "graphics/graphics.h"

long double ScreenAspect = 0;

bool OpenGraphics() {
  if (!GraphOpen(Shell.GraphicsDriverDirectory)) return false;
  ScreenAspect = (static_cast<long double>(GraphMaxX()) + 1) * 0.826L / (GraphMaxY() + 1);
  // A model unit is ScreenAspect times fewer pixels up than across: shown
  // that many times higher than wide, a square stays square.
  GraphSetPixelAspect(ScreenAspect);
  return true;
}

std::string GraphicsFailureText() {
  std::string problem = GraphOpenProblem();
  return problem.empty() ? GraphicsFailureMessage : GraphicsFailureMessage + "\n# " + problem;
}

void ShowGraphicsFailureAtStartUp() {
  ConTextMode();
  ConWriteWrapped(GraphicsFailureText());
  ConNewLine();
  ConPresent();
}

void ReportGraphicsFailure() {
  TextColours saved = ConColours();
  ConTextMode();
  PlaceCursor(1, 24, LightRed, Black);
  ConWriteWrapped(GraphicsFailureText());
  Beep();
  ConDelay(1000);
  ConSetColours(saved);
}

namespace {

// One piece of news at the bottom of the text screen (as many rows as it
// takes, ending on row 24), with a beep, until a key.
void ShowUntilKey(const std::string& news) {
  const TextColours saved = ConColours();
  TextScreen measure;
  measure.SetWindow(1, 1, ScreenColumns - 1, ScreenRows);
  measure.WriteWrapped(news);
  const int rows = measure.CursorRow() - (measure.CursorColumn() == 1 ? 1 : 0);
  const int top = std::max(1, 25 - rows);
  ConTextBackground(Black);
  for (int row = top; row <= 24; ++row) FillRow(1, ScreenColumns - 1, row, U' ');
  // Short of the last column, so that the bottom row never scrolls.
  ConWindow(1, 1, ScreenColumns - 1, ScreenRows);
  PlaceCursor(1, top, LightMagenta, Black);
  ConWriteWrapped(news);
  ConWindow(1, 1, ScreenColumns, ScreenRows);
  Beep();
  WaitForKey();
  ConTextBackground(Black);
  for (int row = top; row <= 24; ++row) FillRow(1, ScreenColumns - 1, row, U' ');
  ConSetColours(saved);
}

}  // namespace

void ReportGraphicsTroubles() {
  if (GraphDisplayLost()) ShowUntilKey(LostDisplayMessage);
  for (const DamagedFont& font : GraphTakeDamagedFonts()) {
    ShowUntilKey("# The font file " + font.Path + " is damaged; " +
                 (font.SystemCopyUsed ? "the system's copy is used." : "the system has no copy either.") +
                 "  Press a key.");
  }
}
