// Every error the modelling-rule checks report, run through nec2c: the deck fails there
// or gives a result that shows it is meaningless.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "platform/files.h"
#include "checks/checks.h"
#include "nec/card_layout.h"
#include "nec/control_statements.h"
#include "nec/excitation_selection.h"
#include "nec/geometry_cards.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"
#include "tests/support/check_models.h"
#include "tests/support/test_models.h"
#include "tests/support/console_fixture.h"

namespace {

SourceChoice Source(int element, int segment) {
  // The segment is looked up in a plan of the present store, so the wires have to be added before
  // this is called. The result carries both numberings: the model's element and segment, and the
  // NEC tag and segment they are written as.
  const NecSegment at = LocateWireSegment(PlanGeometry(Model), element, segment);
  return {static_cast<int16_t>(element), static_cast<int16_t>(segment), at.Tag, at.Segment};
}

// The deck the writer's card functions give for the model in the store:
// geometry, ground, one computation (coupling, or a pattern cut), EN.
std::string DeckText(int ground, const ComputationChoice& computation) {
  // One plan serves the geometry, coupling and excitation cards, so the tags and segments on the
  // control cards refer to the wires just written.
  const GeometryPlan plan = PlanGeometry(Model);
  Deck deck;
  deck.Layout = CommaLayout();
  deck.Text = "CM\r\nCE\r\n";
  WriteGeometryCards(deck, plan);
  WriteFlagCard(deck, "GE", ground);
  if (ground != 0) WriteFlagCard(deck, "GN", 1);
  WriteFlagCard(deck, "PT", -1);
  WriteFrequencyCard(deck, computation.Megahertz);
  ExcitationList list;
  for (const SourceChoice& s : computation.Sources) {
    list.Entries[list.Count++] = {static_cast<uint8_t>(s.Element), s.Segment, 1.0, 0.0};
  }
  // For coupling, CP comes first and each source is then driven alone with an XQ of its own,
  // because NEC works out coupling from runs with one port excited at a time. Otherwise all EX
  // cards stand together and the pattern card starts a single run. An empty source list writes
  // neither, so nothing is computed.
  if (computation.Coupling) {
    WriteCouplingCards(deck, plan, list);
    for (int k = 0; k < list.Count; ++k) {
      WriteExcitationCard(deck, plan, list, k);
      WriteFlagCard(deck, "XQ", 0);
    }
  } else if (list.Count > 0) {
    for (int k = 0; k < list.Count; ++k) WriteExcitationCard(deck, plan, list, k);
    // Over ground the cut stops at the horizon: theta runs from 0 to 90 in steps of one degree
    // instead of to 180.
    WritePhiCutCard(deck, ground == 0 ? 180 : 90, 0);
  }
  WriteMnemonic(deck, "EN");
  EndCard(deck);
  return deck.Text;
}

// A number after `label` in nec2c's output, such as "INPUT POWER   =".
bool Figure(const std::string& output, const std::string& label, double& value) {
  std::smatch match;
  // The label goes into the expression as it is, so it must hold no characters special to a regex.
  // Only numbers in exponent form match; for a nan the function returns false and value keeps what
  // it had.
  if (!std::regex_search(output, match, std::regex(label + " *(-?[0-9.]+E[-+][0-9]+)"))) {
    return false;
  }
  value = std::stod(match[1]);
  return true;
}

// The rows of nec2c's segmentation data: segment number, tag, and the
// segments joined to its two ends (0: a free end).
struct EngineSegment {
  int Number, Before, After, Tag;
};
std::vector<EngineSegment> SegmentationRows(const std::string& output) {
  std::vector<EngineSegment> rows;
  // The table is cut out first so that rows of later tables cannot match. Without a following data
  // card, to is npos and the cut runs to the end.
  const size_t from = output.find("SEGMENTATION DATA");
  const size_t to = output.find("DATA CARD No:", from);
  if (from == std::string::npos) return rows;
  const std::string table = output.substr(from, to - from);
  // After the segment number seven numeric columns are skipped. Then come the joined segment
  // before, the segment's own number again, which is not captured, the joined segment after, and
  // the tag.
  const std::regex row(
      "\\n *([0-9]+)(?: +-?[0-9.]+){7} +(-?[0-9]+) +[0-9]+ +(-?[0-9]+) +([0-9]+)");
  for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) {
    rows.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]),
                    std::stoi((*it)[4])});
  }
  return rows;
}

// The figures of the first source row of nec2c's input parameters: the
// voltage, current, impedance and admittance (real and imaginary), power.
std::vector<double> SourceRow(const std::string& output) {
  std::vector<double> figures;
  const size_t at = output.find("ANTENNA INPUT PARAMETERS");
  if (at == std::string::npos) return figures;
  std::smatch match;
  const std::string rest = output.substr(at);
  if (!std::regex_search(rest, match, std::regex("\\n +[0-9]+ +[0-9]+ +([^\\n]*)"))) return figures;
  const std::string row = match[1];
  // nan and inf are matched too, so that such a figure still takes its place and the ones after it
  // keep their index.
  const std::regex number("-?[0-9.]+E[-+][0-9]+|-?nan|-?inf", std::regex::icase);
  for (std::sregex_iterator it(row.begin(), row.end(), number), none; it != none; ++it) {
    figures.push_back(std::stod(it->str()));
  }
  return figures;
}
// Counted from 0, voltage takes 0 and 1, current 2 and 3, impedance 4 and 5, admittance 6 and 7,
// which puts the resistance at 4 and the power at 8.
constexpr int ResistanceFigure = 4;
constexpr int PowerFigure = 8;

struct EngineCase {
  const char* Name;
  std::function<CheckRequest()> Build;
  Rule Kind;
  // What in nec2c's run shows the deck to be wrong, and that it does.
  const char* Shows;
  std::function<bool(const EngineRun&)> Verdict;
};

ComputationChoice Pattern(std::vector<SourceChoice> sources, long double mhz = 29) {
  return {mhz, false, std::move(sources)};
}

const EngineCase EngineCases[] = {
    {"segments of 37 wavelengths",
     [] {
       StartModel();
       AddDipole(0);
       return CheckRequest{{123456}, 0, {Pattern({Source(0, 9)}, 123456)}};
     },
     Rule::LongForWavelength, "negative input power",
     [](const EngineRun& run) {
       double power = 0;
       return Figure(run.Output, "INPUT POWER   =", power) && power < 0;
     }},
    {"segments half a radius long",
     [] { StartModel(); AddDipole(0, 0.6f); return CheckRequest{{29}, 0, {Pattern({Source(0, 9)})}}; },
     Rule::ThinWire, "a half-wave dipole's resistance below 10 ohms",
     [](const EngineRun& run) {
       const std::vector<double> row = SourceRow(run.Output);
       return row.size() > ResistanceFigure && row[ResistanceFigure] < 10;
     }},
    {"wire ending inside another's segment",
     [] {
       StartModel();
       AddWire({-0.45f, 0, 1}, {0.45f, 0, 1}, 0.001f, 0.001f);
       // This wire starts at (0, 0, 1), the midpoint of the first wire and the middle of a segment
       // there. NEC joins wires only at segment ends, so its first row has 0 in Before.
       AddWire({0, 0, 1}, {0, 0, 0.1f}, 0.001f, 0.001f);
       return CheckRequest{{29}, 0, {Pattern({Source(1, 2)})}};
     },
     Rule::EndOnSpan, "a free end on the wire's first segment",
     [](const EngineRun& run) {
       for (const EngineSegment& s : SegmentationRows(run.Output)) {
         if (s.Tag == 1) return s.Before == 0;
       }
       return false;
     }},
    {"wires crossing between their nodes",
     [] {
       StartModel();
       AddWire({-0.45f, 0, 1}, {0.45f, 0, 1}, 0.001f, 0.001f);
       AddWire({0, -0.45f, 1}, {0, 0.45f, 1}, 0.001f, 0.001f);
       return CheckRequest{{29}, 0, {Pattern({Source(0, 2)})}};
     },
     Rule::Crossing, "no segment of one wire joined to the other",
     [](const EngineRun& run) {
       const std::vector<EngineSegment> rows = SegmentationRows(run.Output);
       if (rows.size() != 6) return false;
       for (const EngineSegment& s : rows) {
         for (int joined : {s.Before, s.After}) {
           // Joined numbers carry a sign and start at 1, hence abs and the minus 1 for the row.
           // The demand for six rows, three per wire, comes first so that an unreadable table is
           // not taken for proof.
           if (joined != 0 && rows[std::abs(joined) - 1].Tag != s.Tag) return false;
         }
       }
       return true;
     }},
    {"dipole running below the ground",
     [] { StartModel(); AddDipole(1.5f); return CheckRequest{{29}, 1, {Pattern({Source(0, 9)})}}; },
     Rule::BelowGround, "nec2c's refusal",
     [](const EngineRun& run) {
       return run.ExitStatus != 0 && run.Output.find("EXTENDS BELOW GROUND") != std::string::npos;
     }},
    {"wire in the plane of a connected ground",
     [] {
       StartModel();
       AddWire({-2.5844f, 0, 0}, {2.5844f, 0, 0}, 0.001f, 0.001f);
       return CheckRequest{{29}, 1, {Pattern({Source(0, 9)})}};
     },
     Rule::InGroundPlane, "nec2c's refusal",
     [](const EngineRun& run) {
       return run.ExitStatus != 0 && run.Output.find("LIES IN GROUND PLANE") != std::string::npos;
     }},
    {"wire and its reversed copy fed on one NEC segment",
     [] {
       StartModel();
       AddDipole(5);
       AddWire(Model.Elements[0].Nodes[1], Model.Elements[0].Nodes[0], 0.001f, 0.001f);
       return CheckRequest{{29}, 0, {Pattern({Source(0, 9), Source(1, 9)})}};
     },
     Rule::SameSourceSegment, "an input power twice the one source's power",
     [](const EngineRun& run) {
       double total = 0;
       const std::vector<double> row = SourceRow(run.Output);
       // Both sources fall on the one wire that is written, so the total is about twice the power
       // in the first row; the limit of 1.5 leaves room for rounding.
       return Figure(run.Output, "INPUT POWER   =", total) && row.size() > PowerFigure &&
              total > 1.5 * row[PowerFigure];
     }},
    {"coupling with one segment",
     [] {
       StartModel();
       AddDipole(5);
       return CheckRequest{{29}, 0, {{29, true, {Source(0, 9)}}}};
     },
     Rule::CouplingNeedsTwo, "isolation data without a coupling figure",
     [](const EngineRun& run) {
       // The heading has to be there, or a run that never reached the coupling would count as
       // proof.
       const size_t at = run.Output.find("ISOLATION DATA");
       return at != std::string::npos &&
              !std::regex_search(run.Output.substr(at), std::regex("\\n +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+ +-?[0-9.]+ "));
     }},
    {"no computation with a source",
     [] { StartModel(); AddDipole(5); return CheckRequest{{29}, 0, {Pattern({})}}; },
     Rule::NoSource, "no input parameters computed",
     [](const EngineRun& run) {
       // The zero exit status tells a deck that ran without a source from one that failed earlier.
       return run.ExitStatus == 0 && run.Output.find("ANTENNA INPUT PARAMETERS") == std::string::npos;
     }},
};

class EngineConfirms : public ::testing::TestWithParam<EngineCase> {};

TEST_P(EngineConfirms, TheErrorFoundIsWrongInNec2c) {
  const EngineCase& c = GetParam();
  // Build comes first because it fills the store that both PlanGeometry here and DeckText below
  // read.
  const CheckRequest request = c.Build();
  const Findings findings = CheckModel(PlanGeometry(Model), request);
  bool found = false;
  for (const Finding& f : findings.List) found = found || (f.Kind == c.Kind && f.Level == Severity::Error);
  ASSERT_TRUE(found) << "the checks do not call it an error";

  TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteFileReplacing(dir.File("deck.nec"), DeckText(request.Ground, request.Computations[0]), error));
  const EngineRun run = RunEngine(dir.File("deck.nec"));
  EXPECT_TRUE(c.Verdict(run)) << "nec2c does not show " << c.Shows << ":\n" << run.Output;
}

INSTANTIATE_TEST_SUITE_P(Rules, EngineConfirms, ::testing::ValuesIn(EngineCases),
                         [](const auto& test) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // so "another's" turns into another_s. The cast is needed because
                           // isalnum is undefined for negative char values.
                           std::string name;
                           for (const char* p = test.param.Name; *p; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

}  // namespace
