/*
 * Carries out one task given on the command line: import a deck, write a deck, count segments,
 * draw a picture or optimise. ParseBatchOption takes one argument at a time and fills a
 * BatchOptions, BatchOptionsProblem then judges the whole set, and RunBatchCommand picks the
 * runner by its Path. The runners share the global Model, so they load it first and apply options
 * or read from it afterwards. Results are reported on `out`, refusals and warnings on `err`, and
 * the number returned is the status.
 */
#include "commands/batch_command.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "commands/option_values.h"

#include "model/store.h"
#include "modelfiles/deck_import.h"
#include "modelfiles/model_file_paths.h"
#include "nec/control_statements.h"
#include "optimiser/option_forms.h"
#include "necimport/deck_reader.h"
#include "terminal/console.h"
#include "platform/files.h"
#include "graphics/framebuffer_png.h"
#include "graphics/graphics.h"
#include "graphics/graphics_memory_presenter.h"
#include "terminal/memory_console.h"
#include "segmentation/count.h"
#include "segmentation/segment.h"
#include "viewer/projection.h"
#include "viewer/view_state.h"

namespace {

constexpr int LongestComment = 255;  // characters, as the dialog's field holds

// One row serves both tables: in PathOptions it names the option that selects a path, in
// OwnedOptions the one or two paths an option may go with.
struct PathName {
  const char* Option;
  BatchPath Path;
  BatchPath Also = BatchPath::None;  // a second path the option goes with
};
// The names keep their "=", so a prefix test cannot take a longer option name for a shorter one;
// OptionName cuts it off for messages and comparisons.
constexpr PathName PathOptions[] = {
    {"--import=", BatchPath::Import},
    {"--deck=", BatchPath::Deck},
    {"--count=", BatchPath::Count},
    {"--picture=", BatchPath::Picture},
    {"--optimize=", BatchPath::Optimize},
};

// The options that go with one path only.
constexpr PathName OwnedOptions[] = {
    {"--length=", BatchPath::Import},
    {"--frequency=", BatchPath::Deck, BatchPath::Optimize},
    {"--source=", BatchPath::Deck, BatchPath::Optimize},
    {"--ground=", BatchPath::Deck, BatchPath::Optimize},
    {"--commas", BatchPath::Deck, BatchPath::Optimize},
    {"--comment=", BatchPath::Deck, BatchPath::Optimize},
    {"--view=", BatchPath::Picture},
    {"--vary=", BatchPath::Optimize},
    {"--goal=", BatchPath::Optimize},
    {"--method=", BatchPath::Optimize},
    {"--evaluations=", BatchPath::Optimize},
    {"--seed=", BatchPath::Optimize},
    {"--seconds=", BatchPath::Optimize},
    {ElectricalOptionNames[0], BatchPath::Deck, BatchPath::Optimize},
    {ElectricalOptionNames[1], BatchPath::Deck, BatchPath::Optimize},
    {ElectricalOptionNames[2], BatchPath::Deck, BatchPath::Optimize},
    {ElectricalOptionNames[3], BatchPath::Deck, BatchPath::Optimize},
};

// "--view=" as "--view".
std::string OptionName(const std::string& option) { return option.substr(0, option.find('=')); }

// Takes digits alone, so a sign, a blank or an empty text is refused. At most six digits keep
// std::stol from overflowing; the largest value is 999999. On refusal `value` is left as it was.
bool ReadWhole(const std::string& text, long& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6) {
    return false;
  }
  value = std::stol(text);
  return true;
}

// ELEMENT:SEGMENT[:REAL[,IMAG]], the voltage 1 + j0 when not given.
bool ReadSource(const std::string& text, Excitation& source) {
  // "3:12:1,0.5" is element 3, segment 12 and the voltage 1 + j0.5. The source is written after
  // all its parts have been read, so a refused text leaves it unchanged.
  const size_t first = text.find(':');
  if (first == std::string::npos) return false;
  const size_t second = text.find(':', first + 1);
  long element = 0, segment = 0;
  // The limits also serve the narrowing below: a segment up to 32767 fits the 16-bit field. Zero
  // passes here for both numbers.
  if (!ReadWhole(text.substr(0, first), element) || element >= MaxElements ||
      !ReadWhole(text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1), segment) ||
      segment > 32767) {
    return false;
  }
  long double real = 1, imaginary = 0;
  if (second != std::string::npos) {
    const std::string voltage = text.substr(second + 1);
    const size_t comma = voltage.find(',');
    // Without a comma, substr runs to the end of the text and the imaginary part stays 0.
    if (!ReadOptionNumber(voltage.substr(0, comma), real)) return false;
    if (comma != std::string::npos && !ReadOptionNumber(voltage.substr(comma + 1), imaginary)) return false;
  }
  source.Element = static_cast<uint8_t>(element);
  source.Segment = static_cast<int16_t>(segment);
  source.Real = static_cast<double>(real);
  source.Imaginary = static_cast<double>(imaginary);
  return true;
}

bool ReadView(const std::string& text, ModelViewDirection& view) {
  long double azimuth = 0, elevation = 0;
  // A single axis letter is kept as the letter; the angles looked up here only prove that it is
  // one, and are dropped.
  if (text.size() == 1 && AxisViewAngles(text[0], azimuth, elevation)) {
    view.Axis = text[0];
    return true;
  }
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  if (!ReadOptionNumber(text.substr(0, comma), view.Azimuth) ||
      !ReadOptionNumber(text.substr(comma + 1), view.Elevation)) {
    return false;
  }
  // An axis of 0 marks a view given by its two angles, and clears a letter left by an earlier
  // --view.
  view.Axis = 0;
  return true;
}

size_t CharacterCount(const std::string& utf8) {
  size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a character counts once by
  // its first byte: the two bytes C3 A9 make one character.
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

// True means that the option is known, not that its value is good: a bad value is told by
// `problem` alone, and some fields are set even then. The caller must look at both before it uses
// the options.
bool ParseValue(const std::string& argument, BatchOptions& o, std::string& problem) {
  const std::string value = argument.substr(argument.find('=') + 1);
  long double number = 0;
  if (argument.starts_with("--output=")) {
    o.Output = value;
    if (value.empty()) problem = "--output needs a file.";
  } else if (argument.starts_with("--length=")) {
    // Written as !(number > 0), the test refuses a NaN as well as zero and negative lengths.
    if (!ReadOptionNumber(value, number) || !(number > 0) || number > LongestSegmentLength) {
      problem = "--length takes a nominal segment length above 0 and at most 90 m, not \"" + value + "\".";
    }
    o.Length = static_cast<float>(number);
  } else if (argument.starts_with("--frequency=")) {
    if (!ReadOptionNumber(value, number) || number < LowestFrequency || number > HighestFrequency) {
      problem = "--frequency takes 0.000001 to 1000000 MHz, not \"" + value + "\".";
    }
    o.Answers.Frequency = number;
    // BatchOptionsProblem and TakeProposals go by this flag, not by the frequency's value.
    o.FrequencyGiven = true;
  } else if (argument.starts_with("--source=")) {
    ExcitationList& list = o.Answers.Sources;
    // A full list is refused first, because the next entry would lie past its end.
    if (list.Count == MaxExcitations) {
      problem = "at most " + std::to_string(MaxExcitations) + " sources.";
    } else if (!ReadSource(value, list.Entries[list.Count])) {
      problem = "--source takes ELEMENT:SEGMENT[:REAL[,IMAG]], not \"" + value + "\".";
    } else {
      // The source is read straight into the next free entry and counts from here on, so a refused
      // one is overwritten by the next.
      ++list.Count;
    }
  } else if (argument.starts_with("--ground=")) {
    // The codes are those TakeGround uses: 0 for no ground, 1 for connected, -1 for isolated.
    // ParseBatchOption offers the argument to ParseElectricalOption first, so a form accepted
    // there does not reach this test.
    if (value == "none") {
      o.Answers.Ground = 0;
    } else if (value == "connected") {
      o.Answers.Ground = 1;
    } else if (value == "isolated") {
      o.Answers.Ground = -1;
    } else {
      problem = "--ground takes none, connected, isolated or real:EPS,SIGMA[:reflection], not \"" + value + "\".";
    }
  } else if (argument.starts_with("--comment=")) {
    // The length is counted in characters rather than bytes, so accented text gets the same room
    // as plain text.
    if (value.find_first_of("\r\n") != std::string::npos || CharacterCount(value) > LongestComment) {
      problem = "--comment takes one line of at most 255 characters.";
    }
    o.Answers.Comment = value;
  } else if (argument.starts_with("--vary=")) {
    Variable variable;
    // ReadVariable is given `problem` to fill itself, and a variable it refuses is not added;
    // goals below work the same way.
    if (ReadVariable(value, variable, problem)) o.Optimise.Variables.push_back(variable);
  } else if (argument.starts_with("--goal=")) {
    Goal goal;
    if (ReadGoal(value, goal, problem)) o.Optimise.Goals.push_back(goal);
  } else if (argument.starts_with("--method=")) {
    if (!ReadMethod(value, o.Optimise.Settings.Method)) {
      problem = "--method takes local or global, not \"" + value + "\".";
    }
  } else if (argument.starts_with("--evaluations=")) {
    long count = 0;
    if (!ReadWhole(value, count) || count < 1 || count > 100000) {
      problem = "--evaluations takes 1 to 100000, not \"" + value + "\".";
    }
    o.Optimise.Settings.Evaluations = static_cast<int>(count);
  } else if (argument.starts_with("--seconds=")) {
    long seconds = 0;
    // The upper limit in the message comes from ReadWhole, which takes no more than six digits.
    if (!ReadWhole(value, seconds) || seconds < 1) {
      problem = "--seconds takes 1 to 999999 seconds, not \"" + value + "\".";
    }
    o.Optimise.Settings.Seconds = seconds;
  } else if (argument.starts_with("--seed=")) {
    // Nine digits reach 999999999, which fits in 32 bits. The checks come before std::stoul, which
    // throws on a text without digits.
    if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) {
      problem = "--seed takes a whole number of at most 9 digits, not \"" + value + "\".";
    } else {
      o.Optimise.Settings.Seed = static_cast<uint32_t>(std::stoul(value));
    }
  } else if (argument.starts_with("--view=")) {
    if (!ReadView(value, o.View)) {
      problem = "--view takes AZIMUTH,ELEVATION in degrees or one of x, y, z, X, Y, Z, not \"" + value + "\".";
    }
  } else {
    return false;
  }
  return true;
}

// The model named on the command line, in the store; false with the
// reason on `err`.
bool ReadModel(const std::string& subject, std::ostream& err) {
  // Callers stop when this fails, since what they do next reads the model in the store. The
  // reasons come without a full stop, which is added here.
  std::string problem;
  if (ReadModelFiles(SplitModelPath(subject), problem)) return true;
  err << "korvanex: " << problem << ".\n";
  return false;
}

bool WriteOutput(const std::string& path, const std::string& bytes, std::ostream& err) {
  std::string error;
  if (WriteFileReplacing(path, bytes, error)) return true;
  err << "korvanex: " << path << " cannot be written: " << error << ".\n";
  return false;
}

int RunImport(const BatchOptions& o, std::ostream& out, std::ostream& err) {
  DeckImportSummary summary;
  std::string problem;
  // The deck goes into the store first and is written from there, so the segment total and kept
  // items reported below are those of the model just written.
  if (!ImportDeckAsModel(o.Subject, o.Length, summary, problem)) {
    err << "korvanex: " << problem << ".\n";
    return 1;
  }
  const ModelPath model = SplitModelPath(o.Output);
  if (!WriteModelFiles(model, problem)) {
    err << "korvanex: " << problem << ".\n";
    return 1;
  }
  // Warnings are told once the model files are written; a failed import or write reports its
  // reason alone.
  for (const std::string& warning : summary.Warnings) {
    err << "korvanex: " << o.Subject << ": warning: " << warning << ".\n";
  }
  const bool elec = NeedsElectricalFile(Model);
  out << o.Subject << ": " << WiresText(summary.Wires);
  if (summary.Elements != summary.Wires) out << " as " << summary.Elements << " wire elements";
  // For a model "a" this reads "a.he and a.seg", or "a.he, a.seg and a.elec" when there is
  // electrical data to keep.
  out << " written as " << ModelPathText(model) << ".he" << (elec ? ", " : " and ")
      << ModelPathText(model) << ".seg" << (elec ? " and " + ModelPathText(model) + ".elec" : "")
      << ".\n"
      << "Nominal segment length " << Model.NominalSegmentLength << " m"
      << (o.Length > 0 ? "" : ", every wire keeping its segments") << ": the deck has "
      << summary.DeckSegments << " segments, the model " << SegmentTotal(Model) << ".\n"
      << GroundText(summary.Ground) << ".\n";
  const std::string kept = KeptItemsText(Model.Electrical);
  if (!kept.empty()) out << "Kept from its cards after GE: " << kept << ".\n";
  return 0;
}

// The deck's ground: the option's, else the model's own.
void TakeGround(const BatchOptions& o, PatternDeckAnswers& answers) {
  const GroundRecord& ground = Model.Electrical.Ground;
  // Three cases, tested in this order. A ground among the electrical options has been applied to
  // the model by now, so whether it is connected is read from there. A plain --ground has already
  // set the answers and is left alone. With neither, the model's own ground is taken.
  // ApplyElectricalOptions must therefore run first.
  if (o.Electrical.GroundGiven) {
    answers.Ground = ground.Connected ? 1 : -1;
    answers.RealGround = true;
  } else if (std::find(o.Given.begin(), o.Given.end(), "--ground") == o.Given.end()) {
    answers.Ground = ground.Kind == GroundKind::None ? 0 : ground.Connected ? 1 : -1;
    answers.RealGround = ground.Kind == GroundKind::RealGround;
  }
}

// The model's proposed frequency and sources where the options give none,
// said on standard error; false, said, when the model proposes none either.
bool TakeProposals(BatchOptions& o, std::ostream& err) {
  const ElectricalModel& e = Model.Electrical;
  if (!o.FrequencyGiven) {
    // Also true for a NaN, so a proposal has to be a real positive number to be used.
    if (!(e.ProposedMHz > 0)) {
      err << "korvanex: --deck needs --frequency=MHZ: " << o.Subject << " proposes no frequency.\n";
      return false;
    }
    o.Answers.Frequency = e.ProposedMHz;
    o.FrequencyGiven = true;
    err << "korvanex: " << o.Subject << ": the model's proposed frequency, " << e.ProposedMHz
        << " MHz, is used.\n";
  }
  // Sources are all or nothing: a single --source on the command line keeps all the proposed ones
  // out. The frequency is decided separately above.
  if (o.Answers.Sources.Count == 0) {
    if (e.SourceCount == 0) {
      err << "korvanex: --deck needs at least one --source=ELEMENT:SEGMENT: " << o.Subject
          << " proposes no source.\n";
      return false;
    }
    std::string named;
    ExcitationList& list = o.Answers.Sources;
    // Stops at the room in the list, so proposals beyond MaxExcitations are neither used nor named
    // in the message.
    for (int k = 0; k < e.SourceCount && list.Count < MaxExcitations; ++k) {
      const ProposedSource& s = e.Sources[k];
      list.Entries[list.Count++] = {static_cast<uint8_t>(s.At.Element), s.At.Segment, s.Real, s.Imaginary};
      // Builds the list for the message, such as "3:12, 4:1".
      named += (k == 0 ? "" : ", ") + std::to_string(s.At.Element) + ":" + std::to_string(s.At.Segment);
    }
    err << "korvanex: " << o.Subject << ": the model's proposed source" << (list.Count == 1 ? " " : "s ")
        << named << (list.Count == 1 ? " is" : " are") << " used.\n";
  }
  return true;
}

int RunDeck(const BatchOptions& given, std::ostream& out, std::ostream& err) {
  if (!ReadModel(given.Subject, err)) return 1;
  std::string refused;
  // The options change the model in the store, so they come after it is read and before the
  // proposals and the ground are taken from it.
  if (!ApplyElectricalOptions(given.Electrical, refused)) {
    err << "korvanex: " << refused << ".\n";
    return 2;
  }
  // The proposals are filled into a copy, as the caller's options are const.
  BatchOptions o = given;
  if (!TakeProposals(o, err)) return 2;
  TakeGround(given, o.Answers);
  // A problem stops the deck before anything is written, unlike the findings below.
  const std::string problem = PatternDeckProblem(o.Answers);
  if (!problem.empty()) {
    err << "korvanex: " << o.Subject << ": " << problem << ".\n";
    return 1;
  }
  // The dialog shows these findings and asks before it writes; here the
  // deck is written as asked and the findings go to standard error.
  for (const Finding& finding : PatternDeckFindings(o.Answers).List) {
    // Notes are left out; the graver findings are printed but do not change the status.
    if (finding.Level != Severity::Note) err << "korvanex: " << FindingText(finding) << "\n";
  }
  if (!WriteOutput(o.Output, PatternDeckText(o.Answers), err)) return 1;
  out << o.Output << " written.\n";
  return 0;
}

// As --deck prepares its model and answers; a model or options refused give 2.
int RunOptimize(const BatchOptions& given, std::ostream& out, std::ostream& err) {
  // An unreadable model gives 2 here, where --deck gives 1.
  if (!ReadModel(given.Subject, err)) return 2;
  std::string refused;
  if (!ApplyElectricalOptions(given.Electrical, refused)) {
    err << "korvanex: " << refused << ".\n";
    return 2;
  }
  BatchOptions o = given;
  // The model's proposals are not taken on this path: BatchOptionsProblem already asks for a
  // frequency and a source on the command line.
  TakeGround(given, o.Answers);
  return RunOptimiseCommand(o.Subject, o.Output, o.Answers, o.Optimise, out, err);
}

int RunCount(const BatchOptions& o, std::ostream& out, std::ostream& err) {
  if (!ReadModel(o.Subject, err)) return 1;
  // As "Check number of segments." reports it.
  out << "The total number of segments is " << SegmentTotal(Model) << "\n";
  return 0;
}

// The picture is drawn into the framebuffer of a presenter that only keeps
// frames; a console that only keeps text stands in for the terminal.
int RunPicture(const BatchOptions& o, std::ostream& out, std::ostream& err) {
  if (!ReadModel(o.Subject, err)) return 1;
  // An empty model is refused before the presenter and console are replaced, so this return has
  // nothing to put back.
  if (Model.ElementCount == 0) {
    err << "korvanex: " << o.Subject << " has no elements to show.\n";
    return 1;
  }
  MemoryPresenter presenter;
  presenter.Install();
  MemoryConsole quiet;
  // The console in use is remembered so that it can be put back; `quiet` is a local and must not
  // stay installed after this function returns.
  ConsoleDevice* const console = ConDevice();
  ConInstall(&quiet);
  const std::unique_ptr<ViewerState> viewer = std::make_unique<ViewerState>();
  const bool drawn = DrawModelView(*viewer, o.View, true);
  // The picture is encoded while the view is still open; CloseView follows.
  const std::string png = drawn ? EncodeFramebufferPng(GraphFramebuffer()) : "";
  if (drawn) CloseView(viewer->Scene, false);
  // The presenter and console are reset before `drawn` is tested, so a failed drawing puts them
  // back too, and its message comes after the real console has returned.
  SetPresenterOpener(nullptr);
  ConInstall(console);
  if (!drawn) {
    err << "korvanex: the picture could not be drawn.\n";
    return 1;
  }
  if (!WriteOutput(o.Output, png, err)) return 1;
  out << o.Output << " written.\n";
  return 0;
}

}  // namespace

// Returns false for an unknown argument alone. A known one with a bad value gives true and a text
// in `problem`, so the caller has to check both.
bool ParseBatchOption(const std::string& argument, BatchOptions& options, std::string& problem) {
  for (const PathName& path : PathOptions) {
    if (!argument.starts_with(path.Option)) continue;
    const std::string name = OptionName(path.Option);
    // A second path is still stored over the first; the text in `problem` is what makes the
    // command line refused.
    if (options.Path != BatchPath::None) {
      problem = "only one of --import, --deck, --optimize, --count and --picture at a time.";
    } else if (argument.size() == name.size() + 1) {
      problem = name + " needs a file.";
    }
    options.Path = path.Path;
    options.Subject = argument.substr(name.size() + 1);
    return true;
  }
  if (argument == "--commas") {
    options.Answers.Commas = true;
  } else if (!ParseElectricalOption(argument, options.Electrical, problem) &&
             !ParseValue(argument, options, problem)) {
    return false;
  }
  // The name is kept without its value, "--view=x" as "--view", and "--commas" whole.
  // BatchOptionsProblem and TakeGround look options up by these names; path options return earlier
  // and are not among them.
  options.Given.push_back(argument.substr(0, argument.find('=')));
  return true;
}

// The paths an option given without one goes with, as the refusal names them.
std::string PathsTaking(const std::string& name) {
  // Answered before the table, whose row for this option does not know of --check.
  if (name == "--frequency") return "--check, --deck or --optimize";
  for (const PathName& option : OwnedOptions) {
    if (OptionName(option.Option) != name) continue;
    for (const PathName& path : PathOptions) {
      // A row with a second path has --optimize there, so the text can name it outright:
      // "--source" gives "--deck or --optimize", while "--view" gives "--picture".
      if (path.Path == option.Path && option.Also != BatchPath::None) {
        return OptionName(path.Option) + " or --optimize";
      }
      if (path.Path == option.Path) return OptionName(path.Option);
    }
  }
  // Reached by options that no row owns, such as --output.
  return "--import, --deck or --picture";
}

// Meant for the complete command line, since it judges options against each other and their order
// does not matter. It returns the first problem it meets, or an empty text when the set can be
// run.
std::string BatchOptionsProblem(const BatchOptions& o) {
  if (o.Path == BatchPath::None) {
    return o.Given.empty() ? "" : o.Given.front() + " needs " + PathsTaking(o.Given.front()) + ".";
  }
  for (const std::string& name : o.Given) {
    for (const PathName& option : OwnedOptions) {
      // An option with one path has None as its second, which cannot match here because a missing
      // path returned above. Names without a row, such as --output, pass.
      if (OptionName(option.Option) == name && option.Path != o.Path && option.Also != o.Path) {
        return name + " does not go with this path.";
      }
    }
  }
  // Counting is settled before the test for --output, which the other paths need and this one
  // refuses.
  if (o.Path == BatchPath::Count) return o.Output.empty() ? "" : "--count writes no file: no --output.";
  if (o.Output.empty()) return "this path needs --output=FILE.";
  if (o.Path == BatchPath::Deck || o.Path == BatchPath::Optimize) {
    const std::string path = o.Path == BatchPath::Deck ? "--deck" : "--optimize";
    // --deck takes the model's proposed frequency and sources when none are
    // given; it can tell only once the model is read.
    if (o.Path == BatchPath::Optimize && !o.FrequencyGiven) return path + " needs --frequency=MHZ.";
    if (o.Path == BatchPath::Optimize && o.Answers.Sources.Count == 0) {
      return path + " needs at least one --source=ELEMENT:SEGMENT.";
    }
    if (std::string problem = ElectricalOptionsProblem(o.Electrical); !problem.empty()) return problem;
  }
  if (o.Path == BatchPath::Optimize) {
    // A --vary or --goal that could not be read was not added to its list, so an empty list here
    // means none was accepted.
    if (o.Optimise.Variables.empty()) return "--optimize needs at least one --vary.";
    if (o.Optimise.Goals.empty()) return "--optimize needs at least one --goal.";
  }
  return "";
}

int RunBatchCommand(const BatchOptions& options, std::ostream& out, std::ostream& err) {
  switch (options.Path) {
    case BatchPath::Import: return RunImport(options, out, err);
    case BatchPath::Deck: return RunDeck(options, out, err);
    case BatchPath::Count: return RunCount(options, out, err);
    case BatchPath::Picture: return RunPicture(options, out, err);
    case BatchPath::Optimize: return RunOptimize(options, out, err);
    // Without a path nothing is run and the status is 0.
    case BatchPath::None: break;
  }
  return 0;
}
