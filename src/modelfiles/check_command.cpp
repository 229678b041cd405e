/*
 * Runs the modelling checks on a model named on the command line and turns the findings into
 * printed text and an exit status. ParseCheckOption collects the arguments one by one,
 * CheckOptionsProblem judges them together afterwards, and RunCheckCommand does the work. The
 * loaded model passes through the global Model, from which the ground and the geometry plan are
 * then taken, so loading has to come first.
 */
#include "modelfiles/check_command.h"

#include <cstdlib>

#include "checks/checks.h"
#include "console/file_chooser.h"
#include "model/store.h"
#include "modelfiles/model_file_paths.h"
#include "segmentation/geometry_plan.h"

namespace {

constexpr long double LowestMegahertz = 0.000001L;  // the deck dialog's limits
constexpr long double HighestMegahertz = 1000000.0L;

// The number must run to the end of the text: for "14.2x" strtold stops at the x and the text is
// refused. NaN fails the range comparisons and infinity the upper limit.
bool ReadMegahertz(const std::string& text, long double& megahertz) {
  if (text.empty()) return false;
  char* end = nullptr;
  megahertz = std::strtold(text.c_str(), &end);
  return *end == '\0' && megahertz >= LowestMegahertz && megahertz <= HighestMegahertz;
}

// MODEL names the element file, the segment-length file beside it, or the
// path without extension.
ModelPath CheckedModel(const std::string& text) {
  std::string name = text;
  // Cuts the four characters of ".seg", so "dipole.seg" is split as "dipole".
  if (HasExtension(name, "seg")) name.resize(name.size() - 4);
  return SplitModelPath(name);
}

}  // namespace

bool ParseCheckOption(const std::string& argument, CheckOptions& options, std::string& problem) {
  if (argument.starts_with("--check=")) {
    options.ModelPath = argument.substr(8);
    if (options.ModelPath.empty()) problem = "--check needs a model.";
    return true;
  }
  if (argument.starts_with("--frequency=")) {
    long double megahertz = 0;
    if (ReadMegahertz(argument.substr(12), megahertz)) {
      options.Frequencies.push_back(megahertz);
    } else {
      problem = "--frequency takes MHz from 0.000001 to 1000000, not \"" + argument.substr(12) +
                "\".";
    }
    return true;
  }
  return false;
}

std::string CheckOptionsProblem(const CheckOptions& options) {
  if (!options.Frequencies.empty() && options.ModelPath.empty()) {
    return "--frequency goes with --check.";
  }
  return "";
}

int RunCheckCommand(const CheckOptions& options, std::ostream& out, std::ostream& err) {
  const ModelPath path = CheckedModel(options.ModelPath);
  std::string problem;
  if (!ReadModelFiles(path, problem)) {
    err << "korvanex: " << problem << ".\n";
    return 2;
  }
  if (Model.ElementCount <= 0) {
    err << "korvanex: " << ModelPathText(path) << " holds no element.\n";
    return 2;
  }
  CheckRequest request;
  request.Frequencies = options.Frequencies;
  // The ground the model's .elec gives, as its decks have it.
  const GroundRecord& ground = Model.Electrical.Ground;
  // The ground is coded as 0 for none, 1 for connected and -1 for isolated.
  request.Ground = ground.Kind == GroundKind::None ? 0 : ground.Connected ? 1 : -1;
  request.RealGround = ground.Kind == GroundKind::RealGround;
  const GeometryPlan plan = PlanGeometry(Model);
  const Findings findings = CheckModel(plan, request);
  out << ModelPathText(path) << ": " << plan.SegmentCount << " segments\n";
  if (findings.List.empty()) out << PassedText() << "\n";
  for (const Finding& f : findings.List) out << FindingText(f) << "\n";
  if (findings.PlateGrid) out << PlateGridText() << "\n";
  // Findings that are not errors are printed but leave the status at 0.
  return findings.Errors > 0 ? 1 : 0;
}
