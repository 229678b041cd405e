#include "plots/sweep_view.h"

#include "console/screen.h"
#include "model/store.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "plots/picture_start.h"
#include "plots/sweep_plot.h"
#include "viewer/graphics_start.h"

PictureOutcome ShowSweepPlot(const NecResults& sweep, const std::string& deckName) {
  PictureOutcome outcome;
  if (!OpenPicture(outcome)) return outcome;
  DrawSweepPlot(sweep, deckName, static_cast<long double>(Shell.ReferenceOhms));
  for (;;) {
    if (GraphDisplayLost()) break;
    int key = GraphReadKey();
    if (key == KeyEsc) break;
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == 'T' || key == 'S' || key == 'E') {
      outcome.End = key == 'T' ? PictureEnd::TableAsked : key == 'S' ? PictureEnd::SmithAsked : PictureEnd::TouchstoneAsked;
      break;
    }
    if (key == 0) GraphReadKey();
  }
  GraphClose();
  ConTextMode();
  ReportGraphicsTroubles();
  return outcome;
}
