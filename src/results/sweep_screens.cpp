/*
 * Asks for a frequency sweep, runs it and shows it as pictures or as a paged table.
 * SweepFromResults ties the steps together: it looks up the deck's last sweep for the proposals,
 * asks, remembers the answer, computes, and then moves between the plot, the Smith chart and the
 * table until the user leaves. The remembered sweeps and the reference impedance live in the
 * shell, so they outlast a single call. The table also serves as the fallback when there is no
 * plot or the graphics fail.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "compute/results_text.h"
#include "compute/sweep.h"
#include "compute/touchstone.h"
#include "console/key_help.h"
#include "console/prompts.h"
#include "platform/files.h"
#include "console/entry.h"
#include "console/screen.h"
#include "model/store.h"
#include "terminal/console.h"
#include "results/compute_screens.h"
#include "results/screen_rows.h"
#include "results/sweep_screens.h"
#include "results/pieces_place.h"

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
  // The open-end note tells the reader that the band reaches an end of the sweep and so may extend
  // beyond it.
  return Printed("VSWR <= 2 from %.4f to %.4f MHz, %.4f MHz wide", f.BandLowMHz, f.BandHighMHz,
                 f.BandHighMHz - f.BandLowMHz) +
         (f.BandOpenLow || f.BandOpenHigh ? " (to the sweep's end)" : "");
}

void DrawTablePage(const NecResults& sweep, const std::vector<std::string>& table,
                   const std::string& deckName, size_t page, size_t pages, bool touchstone) {
  const long double reference = Shell.ReferenceOhms;
  ConClearScreen();
  std::string title = "NEC sweep: " + deckName;
  if (pages > 1) title += Printed("   page %zu of %zu", page + 1, pages);
  HeadingRow(1, title);
  if (!sweep.Comment.empty()) TextRow(3, LightGreen, sweep.Comment[0]);
  TextRow(4, White, Printed("%zu frequencies   Reference ", sweep.Computations.size()) + FormatOhms(reference));
  TextRow(FirstTableRow - 1, Yellow, SweepTableHeading(SweepHasGains(sweep)));
  const size_t rows = LastTableRow - FirstTableRow + 1;
  // A page holds rows 6 to 21, so 16 frequencies. In a table of 40, page index 2 starts at entry
  // 32 and stops after 8 rows, when the table runs out.
  for (size_t i = 0; i < rows && page * rows + i < table.size(); ++i) {
    TextRow(FirstTableRow + static_cast<int>(i), LightCyan, table[page * rows + i]);
  }
  SweepFigures f = FigureSweep(sweep, reference);
  // Without figures rows 22 and 23 stay blank, as the screen was cleared above.
  if (f.Given) {
    TextRow(LastTableRow + 1, White, LowestLine(sweep, f));
    TextRow(LastTableRow + 2, White, BandLine(f));
  }
  std::string keys = pages > 1 ? "KEYS: <PgUp/PgDn> previous/next page; " : "KEYS: ";
  if (touchstone) keys += "<E>xport .s1p; ";
  KeyHelpRow(keys + "<F1> help; <Esc> Quit");
}

}  // namespace

void ShowSweepTable(const NecResults& sweep, const std::string& deckName, const std::string& message,
                    const std::string& deckPath) {
  const size_t rows = LastTableRow - FirstTableRow + 1;
  // Built once for all pages, because nothing in the loop below changes the sweep or the
  // reference.
  std::vector<std::string> table = SweepTable(sweep, Shell.ReferenceOhms);
  // Rounds up: 40 rows give (40 + 15) / 16 = 3 pages. An empty table still counts as one page, so
  // its headings are shown.
  const size_t pages = std::max<size_t>(1, (table.size() + rows - 1) / rows);
  static constexpr KeyHelpLine keys[] = {
      {"PgDn, PgUp, Down, Up", "the next or the previous page of frequencies"},
      {"E", "export the sweep as a Touchstone .s1p file beside the deck (when the table offers it)"},
      {"Esc", "back"},
  };
  KeyHelpScope help("The sweep table", keys);
  size_t page = 0;
  std::string news = message;
  for (;;) {
    DrawTablePage(sweep, table, deckName, page, pages, !deckPath.empty());
    if (!news.empty()) MessageRow(news);
    news.clear();
    int key = ConReadKey();
    if (key == KeyEsc) return;
    // Export needs the deck's path, as the file's name is derived from it. Without a path E falls
    // through and beeps.
    if ((key == 'e' || key == 'E') && !deckPath.empty()) {
      news = WriteTouchstoneBeside(sweep, deckPath);
      continue;
    }
    if (key != 0) {
      Beep();
      continue;
    }
    TurnPage(ConReadKey(), page, pages);
  }
}

// `request` carries the proposals in and the answer out. Steps above 0 mark a remembered sweep;
// otherwise the range proposed is 10 percent either side of the centre with 21 steps, so 14 MHz
// gives 12.6 to 15.4. Esc in a number field returns false and leaves `request` untouched.
bool AskSweepRequest(double centreMHz, SweepRequest& request, bool offerPattern) {
  const bool remembered = request.Steps > 0;
  long double start = remembered ? request.StartMHz : centreMHz * 0.9L;
  long double stop = remembered ? request.StopMHz : centreMHz * 1.1L;
  int32_t steps = remembered ? request.Steps : 21;
  // A refused request comes round again with the numbers just typed as the new proposals, and the
  // problem is shown on the message row meanwhile.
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
    const int stepsX = ConWhereX();
    if (ReadIntegerInRange(steps, 3, stepsX, PromptRow, MessageRowNumber, FewestSweepSteps,
                           MostSweepSteps).IsEsc())
      break;
    SweepRequest asked{start, stop, steps};
    std::string problem = SweepRequestProblem(asked);
    if (problem.empty() && offerPattern) {
      // Each step then computes the pattern too: it costs time, so no is
      // proposed unless this deck's last sweep kept it.
      PlaceCursor(stepsX + 3, PromptRow, Yellow, Black);
      ConWrite(" gain and F/B");
      asked.KeepPattern = AskKey(remembered && request.KeepPattern ? "YN" : "NY") == 'Y';
    }
    // Asked only once the numbers are accepted, so a refused request does not repeat this
    // question. It reuses the same prompt row, which is why it comes last.
    if (problem.empty()) AskWherePiecesRun();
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

namespace {

// The run's last sweep of the deck at `deckPath`; Steps 0 when none.
SweepRequest RememberedFor(const std::string& deckPath) {
  for (const RememberedSweep& r : Shell.Sweeps) {
    // Unused slots have an empty deck name and are skipped, so an empty path cannot match one of
    // them.
    if (!r.Deck.empty() && r.Deck == deckPath) return {r.StartMHz, r.StopMHz, r.Steps, r.KeepPattern};
  }
  return {};
}

// Keeps the list with the latest sweep first and one entry to a deck. With slots A, B, C, D,
// remembering C again gives C, A, B, D, while a new deck E gives E, A, B, C and drops D.
void Remember(const std::string& deckPath, const SweepRequest& request) {
  int at = RememberedSweeps - 1;
  for (int i = 0; i < RememberedSweeps; ++i) {
    if (Shell.Sweeps[i].Deck == deckPath) {
      at = i;
      break;
    }
  }
  // Runs from the back to the front, since the other direction would copy the first entry over all
  // the others up to `at`.
  for (int i = at; i > 0; --i) Shell.Sweeps[i] = Shell.Sweeps[i - 1];
  Shell.Sweeps[0] = {deckPath, static_cast<double>(request.StartMHz), static_cast<double>(request.StopMHz),
                     request.Steps, request.KeepPattern};
}

}  // namespace

std::string WriteTouchstoneBeside(const NecResults& sweep, const std::string& deckPath) {
  const std::string path = TouchstonePathFor(deckPath);
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path serves as the
  // name.
  const std::string name = path.substr(path.rfind('/') + 1);
  std::string error;
  if (!WriteFileReplacing(path, TouchstoneText(sweep, Shell.ReferenceOhms, deckPath.substr(deckPath.rfind('/') + 1)),
                          error)) {
    return "The Touchstone file " + name + " could not be written: " + error;
  }
  return "Written: " + path + " (S11 against " + FormatOhms(Shell.ReferenceOhms) + ").";
}

void SweepFromResults(const std::string& deckText, const std::string& deckName, double centreMHz,
                      const ResultsPictures& pictures, const std::string& deckPath) {
  // A deck without a file is remembered by its name instead.
  const std::string key = deckPath.empty() ? deckName : deckPath;
  SweepRequest request = RememberedFor(key);
  if (!AskSweepRequest(centreMHz, request, DeckHasPattern(deckText))) return;
  // Remembered before the run, so a cancelled or failed sweep still supplies the proposals next
  // time.
  Remember(key, request);
  DeckComputation done;
  // False means that the user cancelled, and there is nothing to report. A sweep that could not
  // start returns true and is caught by the fault check below.
  if (!RunSweepWithProgress(deckText, request, deckName, done)) return;
  if (done.Fault != RunFault::None) {
    ReportComputeFault(deckName, done);
    return;
  }
  if (!pictures.Sweep) {
    ShowSweepTable(done.Results, deckName, "", deckPath);
    return;
  }
  // The plot and the Smith chart lead to each other; Esc on the chart goes
  // back to the plot, Esc on the plot ends the sweep.
  bool smith = false;
  for (;;) {
    // Both pictures draw the same results, so switching between them computes nothing again.
    PictureOutcome shown = smith && pictures.Smith ? pictures.Smith(done.Results, deckName)
                                                   : pictures.Sweep(done.Results, deckName);
    switch (shown.End) {
      case PictureEnd::Closed:
        if (!smith) return;
        smith = false;
        break;
      case PictureEnd::SmithAsked: smith = true; break;
      case PictureEnd::TouchstoneAsked:
        // The outcome of the write becomes the message above the table's keys. `smith` is not
        // changed here, so Esc in the table returns to the picture the user came from.
        ShowSweepTable(done.Results, deckName,
                       deckPath.empty() ? "This deck has no file to write beside." : WriteTouchstoneBeside(done.Results, deckPath),
                       deckPath);
        break;
      case PictureEnd::TableAsked: ShowSweepTable(done.Results, deckName, shown.Message, deckPath); break;
      // Returns after the table instead of looping, because another turn would only try the
      // graphics again.
      case PictureEnd::GraphicsFailed: ShowSweepTable(done.Results, deckName, shown.Message, deckPath); return;
    }
  }
}
