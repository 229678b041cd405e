#include "compute/nec_output_parser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <unordered_map>

#include "compute/pattern_summary.h"

namespace {

// None also stands for tables that are recognised but not read; their rows are dropped.
enum class Section {
  None,
  Comments,
  Segmentation,
  Environment,
  InputParameters,
  Currents,
  PowerBudget,
  Pattern,
  Isolation,
};

// A line of blanks or form feeds alone becomes empty, which Line treats as the end of a block.
std::string_view Trim(std::string_view line) {
  size_t start = line.find_first_not_of(" \t\r\f");
  if (start == std::string_view::npos) return {};
  size_t end = line.find_last_not_of(" \t\r\f");
  return line.substr(start, end - start + 1);
}

bool Contains(std::string_view line, std::string_view word) {
  return line.find(word) != std::string_view::npos;
}

// The numbers at the start of a line, up to `capacity` of them; stops at
// the first word that is not a number.
int ReadNumbers(std::string_view line, double* numbers, int capacity) {
  // Row readers compare the returned count with the number of columns they need, which is how
  // column titles are skipped. Two figures printed without a gap, as in "-1.25-6.5", stop the
  // reading before the first of them, so such a row falls short and is dropped.
  int count = 0;
  const char* at = line.data();
  const char* end = at + line.size();
  while (count < capacity) {
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r')) ++at;
    if (at == end) break;
    double value;
    auto [next, fault] = std::from_chars(at, end, value);
    // "inf" and "nan" are read by from_chars but are no figure of nec2c.
    if (fault != std::errc() || !std::isfinite(value) ||
        (next < end && *next != ' ' && *next != '\t' && *next != '\r')) {
      break;
    }
    numbers[count++] = value;
    at = next;
  }
  return count;
}

double F(double value) { return value; }

// `word` is `lower` in either case.
bool SameLetters(std::string_view word, std::string_view lower) {
  if (word.size() != lower.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(word[i])) != lower[i]) return false;
  }
  return true;
}

// True for a row where nec2c printed "NAN", "-nan", "INF" or the like in
// place of a figure.
bool HoldsNoNumber(std::string_view line) {
  for (size_t at = 0; at < line.size();) {
    at = line.find_first_not_of(" \t\r", at);
    if (at == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t\r", at);
    std::string_view word = line.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) word.remove_prefix(1);
    if (SameLetters(word.substr(0, word.find('(')), "nan") || SameLetters(word, "inf") ||
        SameLetters(word, "infinity")) {
      return true;
    }
    if (end == std::string_view::npos) break;
    at = end;
  }
  return false;
}

// What a section's rows hold, in the words of the results.
const char* FiguresOf(Section section) {
  switch (section) {
    case Section::InputParameters: return "impedance";
    case Section::Currents: return "currents";
    case Section::PowerBudget: return "power budget";
    case Section::Pattern: return "radiation pattern";
    case Section::Isolation: return "coupling";
    default: return nullptr;
  }
}

// A count or number of the output as an int; a value no int holds (only in
// a damaged output) becomes 0.
int Whole(double value) {
  // The fraction is cut off, and the limits keep the cast within the range of an int, outside
  // which it would be undefined.
  return value >= -1e9 && value <= 1e9 ? static_cast<int>(value) : 0;
}

// The number after the first colon: "TOTAL SEGMENTS USED: 11   ..." -> 11.
int CountAfterColon(std::string_view text) {
  double number[1];
  // The callers pass lines that start with a label ending in a colon. Reading stops after one
  // number, so text behind it does no harm.
  size_t colon = text.find(':');
  return ReadNumbers(text.substr(colon + 1), number, 1) == 1 ? Whole(number[0]) : 0;
}

// nec2c's own error lines, and the console's messages of an aborted run.
bool IsErrorLine(std::string_view text) {
  // Must come before the general test for "ERROR", which would match this line too and end the
  // reading. CouplingRow then records the pair without figures.
  if (Contains(text, "**ERROR** COUPLING")) return false;  // one figure, not the run
  return Contains(text, "ERROR") || Contains(text, "FAULTY DATA CARD") ||
         Contains(text, "DATA FAULT") || Contains(text, "CHECK DATA") ||
         Contains(text, "aborting") || Contains(text, "segmentation fault") ||
         Contains(text, "MAY NOT BE USED") || Contains(text, "NO SEGMENT HAS AN ITAG") ||
         Contains(text, "IMPROPER LOAD TYPE");
}

// The headings that tell how far a run has come, the furthest first.
struct StageHeading {
  const char* Heading;
  const char* Text;
};
constexpr StageHeading Stages[] = {
    {"TOTAL RUN TIME", "finishing"},
    {"ISOLATION DATA", "computing the coupling"},
    {"RADIATION PATTERNS", "computing the radiation pattern"},
    {"POWER BUDGET", "computing the radiation pattern"},
    {"CURRENTS AND LOCATION", "writing the currents"},
    {"ANTENNA INPUT PARAMETERS", "writing the input parameters"},
    {"MATRIX TIMING", "solving for the currents"},
    {"FREQUENCY :", "filling and factoring the matrix"},
    {"SEGMENTATION DATA", "reading the structure"},
    {"COORDINATES MUST BE INPUT IN", "reading the structure"},
};

// A line longer than any of nec2c's is kept only this far, so that no
// damaged output can make the reader hold much of it.
constexpr size_t LongestLine = 4096;

}  // namespace

class NecOutputReader::Lines {
 public:
  void Add(std::string_view text) {
    while (!text.empty() && !stopped_) {
      size_t end = text.find('\n');
      if (end == std::string_view::npos) {
        pending_.append(text.substr(0, LongestLine - std::min(LongestLine, pending_.size())));
        return;
      }
      if (pending_.empty()) {
        Read(text.substr(0, end));
      } else {
        pending_.append(text.substr(0, std::min(end, LongestLine - std::min(LongestLine, pending_.size()))));
        Read(pending_);
        pending_.clear();
      }
      text.remove_prefix(end + 1);
    }
  }

  NecResults End() {
    // nec2c ends its last line without a line end. A line cut short by a
    // cancelled run only adds to a record that is not complete.
    if (!stopped_ && !pending_.empty()) Read(pending_);
    pending_.clear();
    stopped_ = true;
    Finish();
    return std::move(results_);
  }

  // The line still being written counts too: nec2c ends its last one
  // without a line end.
  std::string StageText() const {
    StageSoFar stage = stage_;
    if (!stopped_) Follow(Trim(pending_), stage);
    if (!stage.Heading) return "starting";
    std::string text = stage.Heading->Text;
    if (stage.FrequencyGiven) {
      char at[40];
      std::snprintf(at, sizeof at, " at %.3f MHz", stage.FrequencyMHz);
      text += at;
    }
    return text;
  }
  long long SegmentsUsed() const { return segmentsUsed_; }
  int InputTables() const { return inputTables_; }

 private:
  // Reading stops at an error that continues on no further line.
  void Read(std::string_view line) {
    Line(line);
    if (!results_.Error.empty() && !errorContinues_) stopped_ = true;
  }

  struct StageSoFar {
    const StageHeading* Heading = nullptr;
    bool FrequencyGiven = false;
    double FrequencyMHz = 0;
  };

  // Pattern and current rows start with a digit or a sign and never carry
  // a stage.
  static void Follow(std::string_view text, StageSoFar& stage) {
    if (text.empty() || (text[0] >= '0' && text[0] <= '9') || text[0] == '.' ||
        (text[0] == '-' && text.size() > 1 && text[1] != '-')) {
      return;
    }
    for (const StageHeading& heading : Stages) {
      if (!Contains(text, heading.Heading)) continue;
      stage.Heading = &heading;
      break;
    }
    size_t frequency = text.find("FREQUENCY :");
    if (frequency != std::string_view::npos) {
      double value[1];
      stage.FrequencyGiven = ReadNumbers(text.substr(frequency + 11), value, 1) == 1;
      if (stage.FrequencyGiven) stage.FrequencyMHz = value[0];
    }
  }

  std::string pending_;  // the start of a line whose end is still to come
  bool stopped_ = false;
  StageSoFar stage_;
  long long segmentsUsed_ = -1;
  int inputTables_ = 0;

  NecResults results_;
  Section section_ = Section::None;
  bool finished_ = false;
  bool errorContinues_ = false;
  std::string lastCard_;
  std::string errorCard_;  // the card read last before the error
  PatternCut* cut_ = nullptr;
  bool patternHeaderSeen_ = false;
  bool noNumberSeen_ = false;  // a row held NaN or infinity
  std::unordered_map<int, size_t> segmentIndex_;
  // Computations nec2c has gone past: it read a card or began another
  // frequency after them.
  size_t finishedComputations_ = 0;

  Computation& Current() {
    // Rows that arrive before any frequency line still get a computation to go into.
    if (results_.Computations.empty()) results_.Computations.emplace_back();
    return results_.Computations.back();
  }

  void Line(std::string_view raw) {
    std::string_view text = Trim(raw);
    Follow(text, stage_);
    if (text.empty()) {
      EndOfBlock();
      return;
    }
    if (errorContinues_) {
      results_.Error += " " + std::string(text);
      errorContinues_ = false;
      return;
    }
    if (IsErrorLine(text)) {
      results_.Error = std::string(text);
      results_.ErrorFromNec = true;
      // "GEOMETRY DATA CARD ERROR:" and the like name the card in the next
      // line.
      errorContinues_ = text.back() == ':' || text.back() == '-' || text.ends_with("CARD ERROR");
      // An error that names a segment needs no card; one that names a tag
      // ("NO SEGMENT HAS AN ITAG OF 1") does.
      if (!Contains(text, "SEGMENT") || Contains(text, "ITAG")) errorCard_ = lastCard_;
      return;
    }
    if (text.starts_with("---") || text.starts_with("-----")) {
      if (Heading(text)) return;
    }
    if (text.starts_with("DATA CARD No:")) {
      finishedComputations_ = results_.Computations.size();
      Card(text);
      return;
    }
    if (text.starts_with("TOTAL RUN TIME")) {
      finished_ = true;
      return;
    }
    if (text.starts_with("TOTAL SEGMENTS USED:")) {
      results_.SegmentCount = CountAfterColon(text);
      segmentsUsed_ = results_.SegmentCount;
      return;
    }
    if (text.starts_with("TOTAL PATCHES USED:")) {
      results_.PatchCount = CountAfterColon(text);
      return;
    }
    if (text.starts_with("FREQUENCY :") || text.starts_with("FREQUENCY:")) {
      Frequency(text);
      return;
    }
    if (const char* figures = FiguresOf(section_); figures && HoldsNoNumber(text)) {
      NoFigures(figures);
      return;
    }
    switch (section_) {
      case Section::Comments: results_.Comment.emplace_back(text); break;
      case Section::Segmentation: SegmentRow(text); break;
      case Section::Environment:
        if (Current().Environment.empty()) Current().Environment = std::string(text);
        break;
      case Section::InputParameters: SourceRow(text); break;
      case Section::Currents: CurrentRow(text); break;
      case Section::PowerBudget: PowerRow(text); break;
      case Section::Pattern: PatternRow(text); break;
      case Section::Isolation: CouplingRow(text); break;
      case Section::None: break;
    }
  }

  // A section heading; false for the column headings that start with dashes.
  bool Heading(std::string_view text) {
    Section next;
    if (Contains(text, "COMMENTS")) {
      next = Section::Comments;
    } else if (Contains(text, "SEGMENTATION DATA")) {
      next = Section::Segmentation;
    } else if (Contains(text, "ANTENNA INPUT PARAMETERS")) {
      next = Section::InputParameters;
      ++inputTables_;
      // A second table of sources at the same frequency belongs to a new
      // excitation: a computation of its own.
      if (!results_.Computations.empty() && !Current().Sources.empty()) {
        Computation excitation;
        excitation.FrequencyMHz = Current().FrequencyMHz;
        excitation.Environment = Current().Environment;
        results_.Computations.push_back(excitation);
      }
    } else if (Contains(text, "CURRENTS AND LOCATION")) {
      next = Section::Currents;
    } else if (Contains(text, "POWER BUDGET")) {
      next = Section::PowerBudget;
    } else if (Contains(text, "RADIATION PATTERNS")) {
      next = Section::Pattern;
      cut_ = nullptr;
      patternHeaderSeen_ = false;
    } else if (Contains(text, "ISOLATION DATA")) {
      next = Section::Isolation;
    } else if (Contains(text, "ANTENNA ENVIRONMENT")) {
      next = Section::Environment;
    } else if (Contains(text, "COORDINATES MUST BE INPUT IN") || Contains(text, "FREQUENCY") ||
               Contains(text, "MATRIX TIMING") || Contains(text, "IMPEDANCE LOADING") ||
               Contains(text, "PATCH") || Contains(text, "EXCITATION") ||
               Contains(text, "NETWORK DATA") || Contains(text, "NEAR ") ||
               Contains(text, "CHARGE DENSITIES") || Contains(text, "RECEIVING") ||
               Contains(text, "INPUT IMPEDANCE DATA") || Contains(text, "MULTIPLE WIRE")) {
      next = Section::None;
    } else {
      return false;
    }
    section_ = next;
    return true;
  }

  void NoFigures(const std::string& figures) {
    noNumberSeen_ = true;
    std::vector<std::string>& missing = Current().NotComputed;
    for (const std::string& m : missing)
      if (m == figures) return;
    missing.push_back(figures);
  }

  void EndOfBlock() {
    // The comments end at the first blank line after them; a pattern's
    // table ends at its blank line.
    if (section_ == Section::Comments && !results_.Comment.empty()) section_ = Section::None;
    // Blank lines between the heading and the first point do not close the section, because cut_
    // is still null there.
    if (section_ == Section::Pattern && patternHeaderSeen_ && cut_) section_ = Section::None;
  }

  void Card(std::string_view text) {
    // "DATA CARD No:   3 RP   0 ..." -> "card 3 (RP)"
    double number[1];
    // The label is 13 characters long. For the example above, lastCard_ becomes "data card 3, RP",
    // which Finish may add to an error message.
    std::string_view rest = Trim(text.substr(13));
    if (ReadNumbers(rest, number, 1) == 1) {
      size_t space = rest.find(' ');
      std::string_view mnemonic = space == std::string_view::npos ? "" : Trim(rest.substr(space)).substr(0, 2);
      lastCard_ = "data card " + std::to_string(Whole(number[0])) + ", " +
                  std::string(mnemonic);
    }
    // A card closes the open table; rows are ignored until the next known heading.
    section_ = Section::None;
  }

  void Frequency(std::string_view text) {
    size_t colon = text.find(':');
    double value[1];
    if (ReadNumbers(Trim(text.substr(colon + 1)), value, 1) != 1) return;
    finishedComputations_ = results_.Computations.size();
    Computation next;
    next.FrequencyMHz = F(value[0]);
    results_.Computations.push_back(next);
    section_ = Section::None;
  }

  void SegmentRow(std::string_view text) {
    // No, X, Y, Z, length, alpha, beta, radius, I-, I, I+, tag
    double n[12];
    if (ReadNumbers(text, n, 12) != 12) return;
    SegmentGeometry s;
    s.Number = Whole(n[0]);
    s.X = F(n[1]);
    s.Y = F(n[2]);
    s.Z = F(n[3]);
    s.Length = F(n[4]);
    s.Alpha = F(n[5]);
    s.Beta = F(n[6]);
    s.Radius = F(n[7]);
    s.Before = Whole(n[8]);
    s.After = Whole(n[10]);
    s.Tag = Whole(n[11]);
    segmentIndex_[s.Number] = results_.Segments.size();
    results_.Segments.push_back(s);
  }

  void SourceRow(std::string_view text) {
    double n[11];
    if (ReadNumbers(text, n, 11) != 11) return;
    SourceParameters s;
    s.Tag = Whole(n[0]);
    s.Segment = Whole(n[1]);
    // Each complex quantity takes two columns, the real part first.
    s.Voltage = {F(n[2]), F(n[3])};
    s.Current = {F(n[4]), F(n[5])};
    s.Impedance = {F(n[6]), F(n[7])};
    s.Admittance = {F(n[8]), F(n[9])};
    s.Power = F(n[10]);
    Current().Sources.push_back(s);
  }

  void CurrentRow(std::string_view text) {
    // seg, tag, x, y, z (wavelengths), length, real, imaginary, magnitude, phase
    double n[10];
    if (ReadNumbers(text, n, 10) != 10) return;
    SegmentCurrent c;
    c.Segment = Whole(n[0]);
    c.Tag = Whole(n[1]);
    // The positions printed in this table are in wavelengths, so those of the segmentation table
    // are used instead. A segment missing there keeps the default position.
    auto found = segmentIndex_.find(c.Segment);
    if (found != segmentIndex_.end()) {
      const SegmentGeometry& g = results_.Segments[found->second];
      c.X = g.X;
      c.Y = g.Y;
      c.Z = g.Z;
    }
    c.Current = {F(n[6]), F(n[7])};
    c.Magnitude = F(n[8]);
    c.Phase = F(n[9]);
    Current().Currents.push_back(c);
  }

  void PowerRow(std::string_view text) {
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) return;
    double value[1];
    if (ReadNumbers(Trim(text.substr(equals + 1)), value, 1) != 1) return;
    PowerBudget& p = Current().Power;
    std::string_view name = text.substr(0, equals);
    if (Contains(name, "INPUT POWER")) {
      p.Input = F(value[0]);
    } else if (Contains(name, "RADIATED POWER")) {
      p.Radiated = F(value[0]);
    } else if (Contains(name, "STRUCTURE LOSS")) {
      p.StructureLoss = F(value[0]);
    } else if (Contains(name, "NETWORK LOSS")) {
      p.NetworkLoss = F(value[0]);
    } else if (Contains(name, "EFFICIENCY")) {
      p.Efficiency = F(value[0]);
      // Set by the efficiency line alone, so a budget that breaks off before it stays marked as
      // not given.
      p.Given = true;
    }
  }

  void PatternRow(std::string_view text) {
    double n[5];
    if (ReadNumbers(text, n, 5) != 5) {
      if (Contains(text, "DEGREES")) patternHeaderSeen_ = true;
      return;
    }
    PatternPoint p{Hundredths(n[0]), Hundredths(n[1]), Hundredths(n[2]), Hundredths(n[3]), Hundredths(n[4])};
    std::vector<PatternCut>& cuts = Current().Cuts;
    if (cut_ && !cut_->Points.empty()) {
      const PatternPoint& last = cut_->Points.back();
      bool sameTheta = last.Theta == p.Theta, samePhi = last.Phi == p.Phi;
      bool continues = cut_->Points.size() == 1 ? (sameTheta != samePhi)
                                                : (cut_->PhiVaries ? sameTheta : samePhi);
      if (continues && cut_->Points.size() == 1) {
        cut_->PhiVaries = sameTheta;
        cut_->FixedAngle = sameTheta ? p.Theta : p.Phi;
      }
      if (!continues) {
        // A finished cut gives back its spare room: a large pattern's
        // points are most of the record.
        cut_->Points.shrink_to_fit();
        cut_ = nullptr;
      }
    }
    if (!cut_) {
      cuts.emplace_back();
      cut_ = &cuts.back();
      // A single point is a cut at constant phi until a second one tells.
      cut_->FixedAngle = p.Phi;
    }
    cut_->Points.push_back(p);
  }

  void CouplingRow(std::string_view text) {
    double n[11];
    int count = ReadNumbers(text, n, 11);
    // Six numbers identify the two segments, and the other five are the figures. A row with fewer
    // than 11 is kept only when it carries the error mark, and then Given stays unset.
    if (count < 6) return;
    CouplingFigure c;
    c.Tag1 = Whole(n[0]);
    c.Segment1 = Whole(n[1]);
    c.Number1 = Whole(n[2]);
    c.Tag2 = Whole(n[3]);
    c.Segment2 = Whole(n[4]);
    c.Number2 = Whole(n[5]);
    if (count == 11) {
      c.Given = true;
      c.MaxCoupling = F(n[6]);
      c.LoadImpedance = {F(n[7]), F(n[8])};
      c.InputImpedance = {F(n[9]), F(n[10])};
    } else if (!Contains(text, "**ERROR**")) {
      return;
    }
    Current().Coupling.push_back(c);
  }

  void Finish() {
    for (Computation& computation : results_.Computations) {
      for (PatternCut& cut : computation.Cuts) SummarisePatternCut(cut);
    }
    if (!results_.Error.empty()) {
      if (!errorCard_.empty()) results_.Error += " (after " + errorCard_ + ")";
      results_.Computations.resize(std::min(finishedComputations_, results_.Computations.size()));
      results_.Partial = !results_.Computations.empty();
      return;
    }
    if (!finished_) {
      results_.Error = results_.Comment.empty() && results_.Segments.empty()
                           ? "The output holds no results of NEC."
                           : "The output ends before NEC finished: the run was cut short.";
      return;
    }
    if (noNumberSeen_ && !HoldsAnyFigure()) {
      results_.Error =
          "nec2c computed no figures: its output holds NAN (not a number) where they belong. "
          "This may come from wires that lie on one another or cross, a wire too thin or too "
          "short for its segments, or a value on a card that is out of range (NAN, or near "
          "1E308).";
      return;
    }
    results_.Complete = true;
  }

  bool HoldsAnyFigure() const {
    for (const Computation& c : results_.Computations) {
      if (!c.Sources.empty() || !c.Currents.empty() || c.Power.Given || !c.Cuts.empty() ||
          !c.Coupling.empty()) {
        return true;
      }
    }
    return false;
  }
};

NecOutputReader::NecOutputReader() : lines_(std::make_unique<Lines>()) {}
NecOutputReader::~NecOutputReader() = default;
NecOutputReader::NecOutputReader(NecOutputReader&&) noexcept = default;
NecOutputReader& NecOutputReader::operator=(NecOutputReader&&) noexcept = default;

void NecOutputReader::Add(std::string_view text) { lines_->Add(text); }
NecResults NecOutputReader::Finish() { return lines_->End(); }
std::string NecOutputReader::Stage() const { return lines_->StageText(); }
long long NecOutputReader::SegmentsUsed() const { return lines_->SegmentsUsed(); }
int NecOutputReader::InputTables() const { return lines_->InputTables(); }

NecResults ParseNecOutput(std::string_view output) {
  NecOutputReader reader;
  reader.Add(output);
  return reader.Finish();
}

std::string RunStageFromOutput(std::string_view output) {
  NecOutputReader reader;
  reader.Add(output);
  return reader.Stage();
}
