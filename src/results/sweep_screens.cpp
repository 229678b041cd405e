#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "compute/results_text.h"
#include "compute/sweep.h"
#include "console/entry.h"
#include "console/screen.h"
#include "model/store.h"
#include "platform/console.h"
#include "results/compute_screens.h"
#include "results/screen_rows.h"
#include "results/sweep_screens.h"

namespace {

constexpr int FirstTableRow = 6;
constexpr int LastTableRow = 21;
constexpr int PromptRow = 23;
constexpr int MessageRowNumber = 24;
constexpr long double LowestMHz = 0.000001L, HighestMHz = 1e6L;

// The lowest VSWR and the band, in words.
std::string LowestLine(const NecResults& sweep, const SweepFigures& f) {
  return Printed("Lowest VSWR %.3f at ", f.LowestVswr) +
         FormatFrequency(sweep.Computations[f.Lowest].FrequencyMHz);
}

std::string BandLine(const SweepFigures& f) {
  if (!f.BandGiven) return "VSWR <= 2 nowhere in the sweep";
  return Printed("VSWR <= 2 from %.4f to %.4f MHz, %.4f MHz wide", f.BandLowMHz, f.BandHighMHz,
                 f.BandHighMHz - f.BandLowMHz) +
         (f.BandOpenLow || f.BandOpenHigh ? " (to the sweep's end)" : "");
}

void DrawTablePage(const NecResults& sweep, const std::vector<std::string>& table,
                   const std::string& deckName, size_t page, size_t pages) {
  const long double reference = Shell.ReferenceOhms;
  ConClearScreen();
  std::string title = "NEC sweep: " + deckName;
  if (pages > 1) title += Printed("   page %zu of %zu", page + 1, pages);
  HeadingRow(1, title);
  if (!sweep.Comment.empty()) TextRow(3, LightGreen, sweep.Comment[0]);
  TextRow(4, White, Printed("%zu frequencies   Reference ", sweep.Computations.size()) + FormatOhms(reference));
  TextRow(FirstTableRow - 1, Yellow, SweepTableHeading(SweepHasGains(sweep)));
  const size_t rows = LastTableRow - FirstTableRow + 1;
  for (size_t i = 0; i < rows && page * rows + i < table.size(); ++i) {
    TextRow(FirstTableRow + static_cast<int>(i), LightCyan, table[page * rows + i]);
  }
  SweepFigures f = FigureSweep(sweep, reference);
  if (f.Given) {
    TextRow(LastTableRow + 1, White, LowestLine(sweep, f));
    TextRow(LastTableRow + 2, White, BandLine(f));
  }
  KeyHelpRow(pages > 1 ? "KEYS: <PgUp/PgDn> previous/next page; <Esc> Quit" : "KEYS: <Esc> Quit");
}

}  // namespace

void ShowSweepTable(const NecResults& sweep, const std::string& deckName, const std::string& message) {
  const size_t rows = LastTableRow - FirstTableRow + 1;
  std::vector<std::string> table = SweepTable(sweep, Shell.ReferenceOhms);
  const size_t pages = std::max<size_t>(1, (table.size() + rows - 1) / rows);
  size_t page = 0;
  std::string news = message;
  for (;;) {
    DrawTablePage(sweep, table, deckName, page, pages);
    if (!news.empty()) MessageRow(news);
    news.clear();
    int key = ConReadKey();
    if (key == KeyEsc) return;
    if (key != 0) {
      Beep();
      continue;
    }
    TurnPage(ConReadKey(), page, pages);
  }
}

bool AskSweepRequest(double centreMHz, SweepRequest& request) {
  long double start = centreMHz * 0.9L, stop = centreMHz * 1.1L;
  int32_t steps = 21;
  for (;;) {
    TextRow(PromptRow, Yellow, "");
    ConGotoXY(1, PromptRow);
    ConTextColour(Yellow);
    // An entry leaves the cursor inside its field: each label is written
    // after the field before it.
    ConWrite("Sweep from (MHz): ");
    const int startX = ConWhereX();
    if (ReadRealInRange(start, 10, 4, startX, PromptRow, MessageRowNumber, LowestMHz, HighestMHz).IsEsc())
      break;
    PlaceCursor(startX + 10, PromptRow, Yellow, Black);
    ConWrite(" to: ");
    const int stopX = ConWhereX();
    if (ReadRealInRange(stop, 10, 4, stopX, PromptRow, MessageRowNumber, LowestMHz, HighestMHz).IsEsc())
      break;
    PlaceCursor(stopX + 10, PromptRow, Yellow, Black);
    ConWrite(" steps: ");
    if (ReadIntegerInRange(steps, 3, ConWhereX(), PromptRow, MessageRowNumber, FewestSweepSteps,
                           MostSweepSteps).IsEsc())
      break;
    SweepRequest asked{start, stop, steps};
    std::string problem = SweepRequestProblem(asked);
    NormalColours();
    if (problem.empty()) {
      request = asked;
      TextRow(PromptRow, LightCyan, "");
      return true;
    }
    MessageRow(problem);
  }
  NormalColours();
  TextRow(PromptRow, LightCyan, "");
  return false;
}

void SweepFromResults(const std::string& deckText, const std::string& deckName, double centreMHz,
                      const ResultsPictures& pictures) {
  SweepRequest request;
  if (!AskSweepRequest(centreMHz, request)) return;
  DeckComputation done;
  if (!RunSweepWithProgress(deckText, request, deckName, done)) return;
  if (done.Fault != RunFault::None) {
    ReportComputeFault(deckName, done);
    return;
  }
  if (!pictures.Sweep) {
    ShowSweepTable(done.Results, deckName);
    return;
  }
  for (;;) {
    PictureOutcome shown = pictures.Sweep(done.Results, deckName);
    if (shown.End == PictureEnd::Closed) return;
    ShowSweepTable(done.Results, deckName, shown.Message);
    if (shown.End == PictureEnd::GraphicsFailed) return;
  }
}
