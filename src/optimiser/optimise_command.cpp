/*
 * Runs one optimisation without a screen: the answers become a deck, the deck and options a
 * prepared setup, and the search's best values go into the model, which is then written out. Each
 * stage needs the one before it, and a refusal ends the run with its reason on err. Status 2 means
 * that no search was started.
 */
#include "results/pieces_place.h"
#include "optimiser/optimise_command.h"

#include "compute/piece_runner.h"
#include "model/store.h"
#include "modelfiles/model_file_paths.h"
#include "optimiser/report_text.h"
#include "optimiser/search.h"
#include "optimiser/variables.h"

int RunOptimiseCommand(const std::string& model, const std::string& output, const PatternDeckAnswers& answers,
                       const OptimiseOptions& options, std::ostream& out, std::ostream& err) {
  std::string problem = PatternDeckProblem(answers);
  if (!problem.empty()) {
    err << "korvanex: " << model << ": " << problem << ".\n";
    return 2;
  }
  OptimisationSetup setup;
  setup.Variables = options.Variables;
  setup.Goals = options.Goals;
  setup.ReferenceOhms = Shell.ReferenceOhms;
  if (!PrepareSetup(PatternDeckText(answers), setup, problem)) {
    err << "korvanex: " << model << ": " << problem << ".\n";
    return 2;
  }
  const std::unique_ptr<PieceRunner> pieces = RunnerOfTheSetting(AvailableMemoryBytes());
  PieceRunner& runner = *pieces;
  SearchWatch watch;
  // Nothing on the command line stops the search early; it ends by its own settings.
  watch.Poll = [] { return true; };
  watch.Evaluated = [&](const SearchReport& report, const Evaluation& latest, const std::vector<long double>&) {
    err << "korvanex: " << EvaluationLine(report, latest) << "\n";
  };
  const SearchReport report = RunSearch(setup, options.Settings, runner, watch);
  err << "korvanex: " << report.Evaluations << " evaluations, " << SearchEndText(report.End) << ".\n";
  // The best values are applied to the model as it was at the start, and this happens even when
  // some goals were missed.
  if (!ApplyVariables(*setup.Start, setup.Variables, report.BestValues, problem)) {
    err << "korvanex: " << problem << ".\n";
    return 1;
  }
  Model.ModelSaved = false;
  const ModelPath written = SplitModelPath(output);
  if (!WriteModelFiles(written, problem)) {
    err << "korvanex: " << problem << ".\n";
    return 1;
  }
  for (const std::string& row : BeforeAfterRows(setup, report)) out << row << "\n";
  out << ModelPathText(written) << ".he and " << ModelPathText(written) << ".seg written.\n";
  // Reached with the files written, so a 1 from here means goals missed, not a failed write.
  return report.Best.AllMet ? 0 : 1;
}
