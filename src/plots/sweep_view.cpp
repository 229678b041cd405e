/*
 * Shows a sweep picture and turns the key that ends it into a PictureOutcome. ShowSweepPlot and
 * ShowSmithChart share one loop and differ only in the drawing function, the key help and whether
 * S is taken.
 */
#include "plots/sweep_view.h"

#include "console/key_help.h"
#include "console/screen.h"
#include "model/store.h"
#include "terminal/console.h"
#include "graphics/graphics.h"
#include "plots/picture_start.h"
#include "plots/smith_chart.h"
#include "plots/sweep_plot.h"
#include "viewer/graphics_start.h"

namespace {

constexpr KeyHelpLine SweepPlotKeys[] = {
    {"T", "the table of the numbers of every frequency"},
    {"S", "the Smith chart of the sweep"},
    {"E", "export the sweep as a Touchstone .s1p file"},
    {"Esc", "back to the results"},
};
constexpr KeyHelpLine SmithChartKeys[] = {
    {"T", "the table of the numbers of every frequency"},
    {"E", "export the sweep as a Touchstone .s1p file"},
    {"Esc", "back to the sweep plot"},
};

// A sweep's picture until a key ends it; S is taken only where the Smith
// chart is offered.
PictureOutcome ShowSweepPicture(void (*draw)(const NecResults&, const std::string&, long double),
                                const NecResults& sweep, const std::string& deckName, bool smithKey) {
  KeyHelpScope help(smithKey ? "The sweep plot" : "The Smith chart",
                    smithKey ? std::span<const KeyHelpLine>(SweepPlotKeys) : std::span<const KeyHelpLine>(SmithChartKeys));
  PictureOutcome outcome;
  // When opening fails, the outcome goes back as OpenPicture left it, and nothing is drawn or
  // closed.
  if (!OpenPicture(outcome)) return outcome;
  draw(sweep, deckName, static_cast<long double>(Shell.ReferenceOhms));
  for (;;) {
    // A lost display ends the picture as Esc does, without setting an outcome.
    if (GraphDisplayLost()) break;
    int key = GraphReadKey();
    if (key == KeyEsc) break;
    // Folds small letters to capitals, so 't' and 'T' both ask for the table.
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == 'T' || key == 'E' || (key == 'S' && smithKey)) {
      outcome.End = key == 'T' ? PictureEnd::TableAsked : key == 'S' ? PictureEnd::SmithAsked : PictureEnd::TouchstoneAsked;
      break;
    }
    // After a 0 the next code is read and dropped, so that it is not taken for a letter.
    if (key == 0) GraphReadKey();
  }
  // Text mode must be back before the troubles are reported.
  GraphClose();
  ConTextMode();
  ReportGraphicsTroubles();
  return outcome;
}

}  // namespace

PictureOutcome ShowSweepPlot(const NecResults& sweep, const std::string& deckName) {
  return ShowSweepPicture(DrawSweepPlot, sweep, deckName, true);
}

PictureOutcome ShowSmithChart(const NecResults& sweep, const std::string& deckName) {
  return ShowSweepPicture(DrawSmithChart, sweep, deckName, false);
}
