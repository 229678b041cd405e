/*
 * Leads the user through an optimisation on a text screen: two tables of typed forms, the search
 * settings, a progress display and the question whether to keep the result. OptimiseFromResults
 * holds the setup, and the tables' callbacks fill it while EditTable handles the keys. During the
 * search, RunSearch calls back into RunWithProgressScreen's lambdas, which draw, read the keyboard
 * and ask for a stop. The global Model is copied at the beginning and put back after the search,
 * so the optimised values enter it only after a yes.
 */
#include "results/pieces_place.h"
#include "optimiser/optimiser_screens.h"

#include <cstdio>
#include <functional>
#include <vector>

#include "compute/piece_runner.h"
#include "console/entry.h"
#include "console/key_help.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "model/store.h"
#include "optimiser/option_forms.h"
#include "optimiser/report_text.h"
#include "optimiser/search.h"
#include "optimiser/variables.h"
#include "terminal/console.h"
#include "results/screen_rows.h"

namespace {

constexpr int HeadRow = 3;
constexpr int FirstRow = 4;
// A full table takes rows 4 to 19, which leaves rows 20 to 22 for the hint. More rows, or a hint
// longer than three lines, would overlap.
constexpr int MostRows = 16;
constexpr int HintRow = 22;
constexpr int PromptRow = 23;
constexpr int MessageRowNumber = 24;
constexpr int LastReportRow = 22;
constexpr int StepRow = 7;
constexpr int64_t SlowStep = 100;    // hundredths before a step's decks are shown
// Limits the redraws of a running step to four a second.
constexpr int64_t RedrawEvery = 25;  // hundredths

constexpr KeyHelpLine TableKeys[] = {
    {"Ins", "add a row: type its form on the prompt row"},
    {"Del", "remove the chosen row"},
    {"Up, Down", "choose a row"},
    {"Enter", "go on"},
    {"Esc", "back"},
};
constexpr KeyHelpLine ProgressKeys[] = {
    {"Esc", "stop the search and keep the best so far"},
};

// One table of forms: each row the form's text as the table shows it.
struct TableScreen {
  std::string Title;
  std::string Heading;
  std::string Hint;
  std::string Prompt;
  // Runs in step with the list behind the table: Read appends to that list when EditTable appends
  // a row here, so one index serves for both.
  std::vector<std::string> Rows;
  // Reads a form into the table's row text; false with the reason.
  std::function<bool(const std::string& form, std::string& row, std::string& problem)> Read;
  // Removes the entry of that index from the list behind the table; EditTable erases the row
  // itself.
  std::function<void(size_t)> Remove;
};

// The hint in rows of at most 80 columns, broken between forms.
std::vector<std::string> HintRows(const std::string& hint) {
  // Starts with one empty row so that back() is valid; an empty hint therefore gives one empty
  // row.
  std::vector<std::string> rows(1);
  size_t at = 0;
  while (at < hint.size()) {
    size_t end = hint.find(' ', at);
    if (end == std::string::npos) end = hint.size();
    const std::string word = hint.substr(at, end - at);
    // The extra 1 is the space before the word. A word longer than the screen gets a row of its
    // own and is not broken.
    if (!rows.back().empty() && rows.back().size() + 1 + word.size() > static_cast<size_t>(ScreenColumns)) {
      rows.emplace_back();
    }
    rows.back() += (rows.back().empty() ? "" : " ") + word;
    at = end + 1;
  }
  return rows;
}

void DrawTable(const TableScreen& t, int chosen) {
  ConClearScreen();
  HeadingRow(1, t.Title);
  TextRow(HeadRow, Yellow, t.Heading);
  for (int k = 0; k < static_cast<int>(t.Rows.size()); ++k) {
    TextRow(FirstRow + k, k == chosen ? White : LightCyan, (k == chosen ? "> " : "  ") + t.Rows[k]);
  }
  if (t.Rows.empty()) TextRow(FirstRow, LightCyan, "  (none yet: Ins adds one)");
  const std::vector<std::string> hint = HintRows(t.Hint);
  for (size_t k = 0; k < hint.size(); ++k) {
    // The hint is set from the bottom up: its last line stands on row 22, and of two lines the
    // first goes on row 21.
    TextRow(HintRow - static_cast<int>(hint.size() - 1 - k), LightGreen, hint[k]);
  }
  KeyHelpRow("KEYS: <Ins> add; <Del> remove; <Up/Down> choose; <Enter> go on; <Esc> back");
}

// Reads one form on the prompt row; false on Esc or an empty form.
bool AskForm(const std::string& prompt, std::string& form) {
  TextRow(PromptRow, Yellow, prompt);
  // The field begins in the column right after the prompt: the 10 characters of "Variable: " put
  // it in column 11.
  int x = static_cast<int>(prompt.size()) + 1;
  form.clear();
  const TerminatingKey key =
      EditLine(form, x, FieldRightEdge(PromptRow), PromptRow, White, Blue, Black, CharacterSet::Text, x);
  TextRow(PromptRow, LightCyan, "");
  return !key.IsEsc() && !form.empty();
}

// True when the user went on with at least one row.
bool EditTable(TableScreen& t) {
  KeyHelpScope help("Optimiser table", TableKeys);
  // Either the index of a present row or -1 for an empty table; deleting and moving below rely on
  // this.
  int chosen = t.Rows.empty() ? -1 : 0;
  std::string message;
  for (;;) {
    DrawTable(t, chosen);
    // Has to follow DrawTable, which clears the screen. The message is then dropped, so it stays
    // for one key press.
    if (!message.empty()) MessageRow(message);
    message.clear();
    const int key = ConReadKey();
    if (key == KeyEsc) return false;
    if (key == KeyEnter) {
      if (!t.Rows.empty()) return true;
      message = "Add a row first (Ins).";
      continue;
    }
    if (key != 0) {
      Beep();
      continue;
    }
    // A first key of 0 announces an extended key, whose code is the next one read.
    const int code = ConReadKey();
    if (code == ExtIns) {
      if (static_cast<int>(t.Rows.size()) == MostRows) {
        message = "The table holds " + std::to_string(MostRows) + " rows.";
        continue;
      }
      std::string form, row, problem;
      if (!AskForm(t.Prompt, form)) continue;
      // The callback has already stored the entry when it returns true, so the row must be added
      // here; on false both lists stay as they were.
      if (t.Read(form, row, problem)) {
        t.Rows.push_back(row);
        chosen = static_cast<int>(t.Rows.size()) - 1;
      } else {
        message = problem;
      }
    } else if (code == ExtDel && chosen >= 0) {
      t.Remove(static_cast<size_t>(chosen));
      t.Rows.erase(t.Rows.begin() + chosen);
      // Deleting the last row moves the choice up by one, and deleting the only row brings it to
      // -1.
      if (chosen >= static_cast<int>(t.Rows.size())) chosen = static_cast<int>(t.Rows.size()) - 1;
    } else if (code == ExtUp && chosen > 0) {
      --chosen;
    } else if (code == ExtDown && chosen + 1 < static_cast<int>(t.Rows.size())) {
      ++chosen;
    } else {
      Beep();
    }
  }
}

// Cuts a longer text to the width instead of letting it push the next column aside. A text that
// fills the width leaves no gap.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text.substr(0, width) : text + std::string(width - text.size(), ' ');
}

std::string Shortest(long double value) {
  char text[32];
  // Six significant digits without trailing zeros: 14.1750001 becomes 14.175, and 1234567 becomes
  // 1.23457e+06.
  std::snprintf(text, sizeof text, "%.6Lg", value);
  return text;
}

// False on Esc at one of the numbers. Values entered before that stay in settings, so the caller
// has to give up the run, not go on with them.
bool AskSettings(SearchSettings& settings) {
  ConGotoXY(1, PromptRow);
  ConTextColour(Yellow);
  ConWrite("Search (L)ocal from the model's values or (G)lobal over the bounds");
  settings.Method = AskKey("LG") == 'G' ? SearchMethod::Global : SearchMethod::Local;
  TextRow(PromptRow, Yellow, "Evaluations at most: ");
  int32_t evaluations = settings.Evaluations;
  // Column 22 follows the 21 characters of the prompt. The other two numbers are placed in the
  // same way, so a reworded prompt needs a new column.
  if (ReadIntegerInRange(evaluations, 6, 22, PromptRow, MessageRowNumber, 1, 100000).IsEsc()) return false;
  settings.Evaluations = evaluations;
  TextRow(PromptRow, Yellow, "Seconds at most (0: no limit): ");
  int32_t seconds = 0;
  if (ReadIntegerInRange(seconds, 6, 32, PromptRow, MessageRowNumber, 0, 999999).IsEsc()) return false;
  settings.Seconds = seconds;
  // The local search is not asked for a seed and keeps the one in settings.
  if (settings.Method == SearchMethod::Global) {
    TextRow(PromptRow, Yellow, "Seed: ");
    int32_t seed = static_cast<int32_t>(settings.Seed);
    if (ReadIntegerInRange(seed, 9, 7, PromptRow, MessageRowNumber, 0, 999999999).IsEsc()) return false;
    settings.Seed = static_cast<uint32_t>(seed);
  }
  return true;
}

void DrawProgress(const OptimisationSetup& setup, const SearchReport& report, const std::string& last,
                  int64_t hundredths) {
  LabelAndValue(3, "Done:", std::to_string(report.Evaluations) + " evaluations");
  LabelAndValue(4, "Best:", report.BestFound ? "score " + Shortest(report.Best.Score) : "none computed yet");
  LabelAndValue(5, "Elapsed:", std::to_string(hundredths / 100) + " s");
  TextRow(6, LightCyan, "  " + last);
  // Wipes the line DrawStep left, as the step it told of has ended.
  TextRow(StepRow, LightCyan, "");
  TextRow(8, Yellow, Padded("Goal", 41) + Padded("Best so far", 28) + "Met");
  int row = 9;
  // Rows 9 to 15 show the first seven goals; further ones still count in the search but are not
  // listed.
  for (size_t g = 0; g < setup.Goals.size() && row <= 15; ++g, ++row) {
    // Before a best is found the table shows "-" and "no", and the figures are not indexed.
    const bool given = report.BestFound && g < report.Best.Figures.size();
    TextRow(row, LightCyan,
            Padded(GoalName(setup.Goals[g]), 41) +
                Padded(given ? GoalFigureText(setup.Goals[g], report.Best.Figures[g]) : "-", 28) +
                (given && report.Best.Figures[g].Met ? "yes" : "no"));
  }
  // The increment leaves an empty row under the goals. With seven goals the heading is on row 17
  // and five variables fit on rows 18 to 22; with one goal eleven fit.
  TextRow(++row, Yellow, Padded("Variable", 41) + "Best so far");
  for (size_t k = 0; k < setup.Variables.size() && row < LastReportRow; ++k) {
    TextRow(++row, LightCyan,
            Padded(VariableName(setup.Variables[k]), 41) +
                (report.BestValues.size() > k ? VariableValueText(setup.Variables[k], report.BestValues[k]) : "-"));
  }
}

// A step that computes for a while (a generation, a large deck) shows how
// far its decks have come; on a cluster, also those waiting for a node.
void DrawStep(int evaluations, const PieceProgress& progress, int64_t stepHundredths, int64_t hundredths) {
  LabelAndValue(5, "Elapsed:", std::to_string(hundredths / 100) + " s");
  std::string text = "  Computing " + std::to_string(evaluations) +
                     (evaluations == 1 ? " evaluation: " : " evaluations at once: ") +
                     std::to_string(progress.PiecesDone) + " decks done";
  // A negative count leaves this part out.
  if (progress.Waiting >= 0) {
    text += ", " + std::to_string(progress.Waiting) + " waiting, " + std::to_string(progress.Computing) + " computing";
  }
  TextRow(StepRow, LightGreen, text + " (" + std::to_string(stepHundredths / 100) + " s)");
}

SearchReport RunWithProgressScreen(const OptimisationSetup& setup, const SearchSettings& settings,
                                   const std::string& deckName) {
  KeyHelpScope help("Optimising", ProgressKeys);
  ConClearScreen();
  HeadingRow(1, "Optimising: " + deckName);
  KeyHelpRow("KEYS: <Esc> stop and keep the best so far");
  const int64_t start = ConHundredths();
  const std::unique_ptr<PieceRunner> pieces = RunnerOfTheSetting(AvailableMemoryBytes());
  PieceRunner& runner = *pieces;
  bool stopped = false;
  // Above 0 from the Computing call until Evaluated sets it back; Poll draws the step line only in
  // between. The lambdas share these variables by reference, so they have to outlive RunSearch.
  int computing = 0;
  int64_t stepStarted = 0, drawn = 0;
  SearchWatch watch;
  watch.Computing = [&](int evaluations) {
    computing = evaluations;
    stepStarted = ConHundredths();
  };
  watch.Poll = [&] {
    const int64_t now = ConHundredths();
    // Only while a step's decks are with the runner (between Computing and
    // its evaluations' report).
    if (computing > 0 && now - stepStarted >= SlowStep && now - drawn >= RedrawEvery) {
      DrawStep(computing, runner.Progress(), now - stepStarted, now - start);
      drawn = now;
    }
    // Takes all waiting keys in one go, but stops at Esc so that later keys are left unread.
    while (!stopped && ConKeyPressed()) {
      const int key = ConReadKey();
      if (key == KeyEsc) {
        stopped = true;
      } else {
        // The second half of an extended key has to be read as well, or its code would be taken
        // for a key of its own.
        if (key == 0) ConReadKey();
        Beep();
      }
    }
    // False asks the search to end. Since stopped is not reset, each later poll gives the same
    // answer.
    return !stopped;
  };
  watch.Evaluated = [&](const SearchReport& report, const Evaluation& latest, const std::vector<long double>&) {
    computing = 0;
    DrawProgress(setup, report, EvaluationLine(report, latest), ConHundredths() - start);
  };
  // In seconds, the unit of the Seconds setting, whereas the console counts hundredths.
  watch.Clock = [] { return static_cast<double>(ConHundredths()) / 100; };
  return RunSearch(setup, settings, runner, watch);
}

bool AskKeep(const OptimisationSetup& setup, const SearchReport& report, const std::string& deckName) {
  ConClearScreen();
  HeadingRow(1, "Optimised: " + deckName);
  int row = HeadRow;
  const std::vector<std::string> rows = BeforeAfterRows(setup, report);
  // Ends at row 21, because the summary of the search stands on row 22; rows beyond that are not
  // shown.
  for (size_t k = 0; k < rows.size() && row <= LastReportRow - 1; ++k, ++row) {
    TextRow(row, k == 0 || rows[k].rfind("Variable", 0) == 0 ? Yellow : LightCyan, rows[k]);
  }
  TextRow(LastReportRow, LightGreen,
          std::to_string(report.Evaluations) + " evaluations, " + SearchEndText(report.End) + ", " +
              Shortest(static_cast<long double>(report.Seconds)) + " s.");
  // Without a computed best there is nothing to keep, so the reason is shown in place of the
  // question.
  if (!report.Best.Computed) {
    MessageRow("No evaluation could be computed: " + report.Best.Failure);
    KeyHelpRow("Press any key to proceed...");
    WaitForKey();
    return false;
  }
  ConGotoXY(1, PromptRow);
  ConTextColour(Yellow);
  ConWrite("Keep the optimised model");
  // When the best values are those of the start, keeping changes nothing, and N is put first among
  // the letters.
  const bool improved = report.BestValues != report.StartValues;
  return AskKey(improved ? "YN" : "NY") == 'Y';
}

}  // namespace

OptimiserOutcome OptimiseFromResults(const std::string& deckText, const std::string& deckName, double mhz) {
  OptimisationSetup setup;
  std::string problem;
  if (!SplitDeck(deckText, setup.Deck, problem) || !DeckIsOfModel(setup.Deck)) return OptimiserOutcome::NotOfModel;
  // A full copy: the variables are checked against it, their present values are read from it, and
  // it restores the model later.
  const ModelStore start = Model;
  const std::string frequency = Shortest(mhz);

  TableScreen variables;
  variables.Title = "Optimiser: variables of " + deckName;
  // The first column is 44 wide against 42 in the rows, since DrawTable puts a mark of two
  // characters before each row.
  variables.Heading = Padded("  Variable", 44) + Padded("Min", 12) + Padded("Max", 12) + "Now";
  variables.Hint = "Forms: length:E:MIN,MAX node:N:x|y|z:MIN,MAX spacing:E1-E2:x|y|z:MIN,MAX radius:E:MIN,MAX "
                   "load:I:R|L|C:MIN,MAX line:I:MIN,MAX";
  variables.Prompt = "Variable: ";
  variables.Read = [&](const std::string& form, std::string& row, std::string& why) {
    Variable v;
    if (!ReadVariable(form, v, why)) return false;
    why = VariableProblem(v, start);
    // VariableProblem gives a bare reason, so the form and the full stop are added here;
    // ReadVariable's own message is complete.
    if (!why.empty()) {
      why = form + ": " + why + ".";
      return false;
    }
    setup.Variables.push_back(v);
    row = Padded(VariableName(v), 42) + Padded(Shortest(v.Min), 12) + Padded(Shortest(v.Max), 12) +
          VariableValueText(v, StartValue(v, start));
    return true;
  };
  variables.Remove = [&](size_t k) { setup.Variables.erase(setup.Variables.begin() + static_cast<long>(k)); };

  TableScreen goals;
  goals.Title = "Optimiser: goals for " + deckName;
  goals.Heading = "  Goal (weight after @)";
  goals.Hint = "Forms (e.g. resonance:" + frequency +
               "): vswr:F1,F2,N:T impedance:F:R,X resonance:F gain:F:THETA,PHI|cuts|theta=T|phi=P fb:F:D "
               "efficiency:F:PERCENT";
  goals.Prompt = "Goal: ";
  goals.Read = [&](const std::string& form, std::string& row, std::string& why) {
    Goal g;
    if (!ReadGoal(form, g, why)) return false;
    // Refused while the goal is being typed, so the user can choose another before the search
    // starts.
    if (!setup.Deck.HasCuts && !GoalNeedsDeckCuts(g).empty()) {
      why = form + ": " + GoalNeedsDeckCuts(g) + ".";
      return false;
    }
    setup.Goals.push_back(g);
    row = GoalName(g);
    return true;
  };
  goals.Remove = [&](size_t k) { setup.Goals.erase(setup.Goals.begin() + static_cast<long>(k)); };

  SearchSettings settings;
  // Esc in the goals table returns to the variables with the rows of both tables kept; Esc in the
  // variables table leaves.
  for (;;) {
    if (!EditTable(variables)) return OptimiserOutcome::Left;
    if (EditTable(goals)) break;
  }
  if (!AskSettings(settings)) return OptimiserOutcome::Left;
  // Has to come before RunWithProgressScreen, which creates the runner from the setting.
  AskWherePiecesRun();
  setup.ReferenceOhms = Shell.ReferenceOhms;
  if (!PrepareSetup(deckText, setup, problem)) {
    MessageRow(problem + ".");
    WaitForKey();
    return OptimiserOutcome::Left;
  }
  const SearchReport report = RunWithProgressScreen(setup, settings, deckName);
  // Done before the question, so that each way out below without a yes leaves the model as it was.
  Model = start;
  if (!AskKeep(setup, report, deckName)) return OptimiserOutcome::Left;
  if (!ApplyVariables(start, setup.Variables, report.BestValues, problem)) {
    // Puts the whole model back in case some variables had been applied before the failure.
    Model = start;
    return OptimiserOutcome::Left;
  }
  Model.ModelSaved = false;
  return OptimiserOutcome::Kept;
}
