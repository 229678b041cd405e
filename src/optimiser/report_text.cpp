/*
 * Lays out a search's report as fixed-width text. Rows are built from padded cells, first the
 * goals and then the variables, with figures and names worded by the option forms' functions; a
 * separate one-line form follows a running search.
 */
#include "optimiser/report_text.h"

#include <cstdio>

#include "optimiser/option_forms.h"

namespace {

// The widths add up to 41 + 17 + 17 = 75, so with "Met" or "yes" a goal row takes 78 columns.
constexpr size_t NameWidth = 41;
constexpr size_t FigureWidth = 17;

// Text that fills the width is cut to leave one blank, so neighbouring columns never touch: 17
// characters in a 17-wide cell lose the last.
std::string Cell(const std::string& text, size_t width) {
  if (text.size() >= width) return text.substr(0, width - 1) + " ";
  return text + std::string(width - text.size(), ' ');
}

std::string Score(double score) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", score);
  return text;
}

std::string FigureOf(const Goal& goal, const Evaluation& evaluation, size_t g) {
  if (!evaluation.Computed || g >= evaluation.Figures.size()) return "failed";
  return GoalFigureText(goal, evaluation.Figures[g]);
}

}  // namespace

std::vector<std::string> BeforeAfterRows(const OptimisationSetup& setup, const SearchReport& report) {
  std::vector<std::string> rows;
  rows.push_back(Cell("Goal", NameWidth) + Cell("Before", FigureWidth) + Cell("After", FigureWidth) + "Met");
  for (size_t g = 0; g < setup.Goals.size(); ++g) {
    const Goal& goal = setup.Goals[g];
    const bool met = report.Best.Computed && g < report.Best.Figures.size() && report.Best.Figures[g].Met;
    rows.push_back(Cell(GoalName(goal), NameWidth) + Cell(FigureOf(goal, report.Start, g), FigureWidth) +
                   Cell(FigureOf(goal, report.Best, g), FigureWidth) + (met ? "yes" : "no"));
  }
  rows.push_back("");
  rows.push_back(Cell("Variable", NameWidth) + Cell("Before", FigureWidth) + "After");
  // StartValues and BestValues must each hold an entry for every variable, in the setup's order.
  for (size_t k = 0; k < setup.Variables.size(); ++k) {
    const Variable& v = setup.Variables[k];
    rows.push_back(Cell(VariableName(v), NameWidth) + Cell(VariableValueText(v, report.StartValues[k]), FigureWidth) +
                   VariableValueText(v, report.BestValues[k]));
  }
  return rows;
}

// For example "evaluation 12: score 0.0312, best 0.01".
std::string EvaluationLine(const SearchReport& report, const Evaluation& latest) {
  std::string line = "evaluation " + std::to_string(report.Evaluations) + ": ";
  line += latest.Computed ? "score " + Score(latest.Score) : "failed (" + latest.Failure + ")";
  if (report.BestFound) line += ", best " + Score(report.Best.Score);
  return line;
}
