#include "plots/sweep_view.h"

#include "console/key_help.h"
#include "console/screen.h"
#include "model/store.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "plots/picture_start.h"
#include "plots/sweep_plot.h"
#include "viewer/graphics_start.h"

PictureOutcome ShowSweepPlot(const NecResults& sweep, const std::string& deckName) {
  static constexpr KeyHelpLine keys[] = {
      {"T", "the table of the numbers of every frequency"},
      {"Esc", "back to the results"},
  };
  KeyHelpScope help("The sweep plot", keys);
  PictureOutcome outcome;
  if (!OpenPicture(outcome)) return outcome;
  DrawSweepPlot(sweep, deckName, static_cast<long double>(Shell.ReferenceOhms));
  for (;;) {
    if (GraphDisplayLost()) break;
    int key = GraphReadKey();
    if (key == KeyEsc) break;
    if (key == 't' || key == 'T') {
      outcome.End = PictureEnd::TableAsked;
      break;
    }
    if (key == 0) GraphReadKey();
  }
  GraphClose();
  ConTextMode();
  ReportGraphicsTroubles();
  return outcome;
}
