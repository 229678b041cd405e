/*
 * Pages through the pattern cuts of one computation as polar plots. Each pass of the loop builds a
 * PolarPlot from the chosen cut, the one-or-two switch and the scale, draws the whole picture and
 * waits for a key; keys only change those three values. Esc and a lost display both leave through
 * the same closing steps.
 */
#include "plots/pattern_view.h"

#include "console/key_help.h"

#include <vector>

#include "compute/results_text.h"
#include "console/screen.h"
#include "terminal/console.h"
#include "graphics/graphics.h"
#include "plots/picture_start.h"
#include "plots/polar_plot.h"
#include "viewer/graphics_start.h"

namespace {

PolarPlot PlotOf(const NecResults& results, const Computation& c, size_t cut, bool two,
                 RadialScale scale) {
  PolarPlot plot;
  plot.Scale = scale;
  // The plot keeps pointers to the cuts, so the results must outlive it.
  plot.Cuts.push_back(&c.Cuts[cut]);
  plot.Heading = "Pattern at " + FormatFrequency(c.FrequencyMHz);
  if (two && c.Cuts.size() > 1) {
    // The partner is the following cut, wrapping round: of three cuts, cut 2 is paired with cut 0.
    const PatternCut& other = c.Cuts[(cut + 1) % c.Cuts.size()];
    plot.Cuts.push_back(&other);
  }
  if (!results.Comment.empty()) plot.Comment = results.Comment[0];
  return plot;
}

}  // namespace

PictureOutcome ShowPatternPlots(const NecResults& results, size_t computation,
                                const std::string& deckName) {
  (void)deckName;
  static constexpr KeyHelpLine keys[] = {
      {"PgDn, PgUp, Down, Up", "the next or the previous pattern cut"},
      {"T", "two cuts together in two colours, or one"},
      {"L", "rings on the log scale or in linear dB"},
      {"Esc", "back to the results"},
  };
  KeyHelpScope help("The pattern plot", keys);
  PictureOutcome outcome;
  if (computation >= results.Computations.size()) return outcome;
  const Computation& c = results.Computations[computation];
  // The paging below divides by the number of cuts, so an empty list must not get that far.
  if (c.Cuts.empty()) return outcome;
  if (!OpenPicture(outcome)) return outcome;
  size_t cut = 0;
  bool two = false;
  RadialScale scale = RadialScale::Logarithmic;
  for (;;) {
    DrawPolarPlot(PlotOf(results, c, cut, two, scale));
    if (GraphDisplayLost()) break;
    int key = GraphReadKey();
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == KeyEsc) break;
    if (key == 'T') {
      // With a single cut the switch stays off.
      two = !two && c.Cuts.size() > 1;
    } else if (key == 'L') {
      scale = scale == RadialScale::Logarithmic ? RadialScale::LinearDb : RadialScale::Logarithmic;
    } else if (key == 0) {
      int code = GraphReadKey();
      if (code == ExtPgDn || code == ExtDown) cut = (cut + 1) % c.Cuts.size();
      // The size is added before 1 is taken off because size_t cannot go below 0: of three cuts, 0
      // leads to (0 + 3 - 1) % 3 = 2.
      if (code == ExtPgUp || code == ExtUp) cut = (cut + c.Cuts.size() - 1) % c.Cuts.size();
    }
  }
  GraphClose();
  ConTextMode();
  ReportGraphicsTroubles();
  return outcome;
}
