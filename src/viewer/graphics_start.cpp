#include "viewer/graphics_start.h"

#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "platform/graphics.h"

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

void ReportLostDisplay() {
  TextColours saved = ConColours();
  PlaceCursor(1, 24, LightMagenta, Black);
  FillRow(1, ScreenColumns - 1, 24, U' ');
  ConGotoXY(1, 24);
  ConWrite(LostDisplayMessage);
  Beep();
  WaitForKey();
  FillRow(1, ScreenColumns - 1, 24, U' ');
  ConSetColours(saved);
}
