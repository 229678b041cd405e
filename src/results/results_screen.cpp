/*
 * Shows the results of a NEC run one computation to a page and leads from there to the pictures,
 * the sweep and the optimiser. Each turn of the main loop builds the page's lines afresh from the
 * results and the shell's reference impedance, draws them, and acts on one key. An action
 * therefore only changes the page, the reference or the pending message and lets the next turn
 * show the effect. Which keys work depends on the callbacks in `pictures` and on whether there is
 * a deck text, and the key row is built from the same conditions.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "compute/pattern_summary.h"
#include "compute/reflection.h"
#include "compute/results_text.h"
#include "console/key_help.h"
#include "console/entry.h"
#include "console/screen.h"
#include "model/store.h"
#include "terminal/console.h"
#include "results/compute_screens.h"
#include "results/screen_rows.h"
#include "results/sweep_screens.h"

namespace {

constexpr int FirstBodyRow = 3;
constexpr int LastBodyRow = 22;
constexpr int PromptRow = 23;
constexpr int MessageRowNumber = 24;

struct Line {
  int Colour;
  std::string Text;
};

// Text already as wide as the column is returned whole, so a long value pushes the rest of its row
// to the right instead of losing characters.
std::string Padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string Angle(double degrees) { return Printed("%.2f deg", degrees); }

// The body of one computation's page, top to bottom.
std::vector<Line> PageLines(const NecResults& results, const Computation& c, long double reference,
                            const ResultsNotes& notes) {
  std::vector<Line> lines;
  std::string heading = "Frequency " + FormatFrequency(c.FrequencyMHz);
  if (!c.Environment.empty()) heading += "   " + c.Environment;
  heading += "   Reference " + FormatOhms(reference);
  lines.push_back({White, heading});
  if (!results.Comment.empty()) lines.push_back({LightGreen, results.Comment[0]});
  for (const std::string& warning : notes.Warnings) {
    for (const std::string& row : WrappedRows("Warning: " + warning + ".", 78)) {
      lines.push_back({LightMagenta, row});
    }
  }
  lines.push_back({LightCyan, ""});
  if (!c.NotComputed.empty()) lines.push_back({LightMagenta, NotComputedText(c) + "."});
  if (!c.Sources.empty()) {
    lines.push_back({Yellow, " Source    Impedance                   VSWR  Reflection  Input power"});
    for (const SourceParameters& s : c.Sources) {
      // The name has a row to itself, so its length cannot shift the figures below it out of their
      // columns.
      lines.push_back({LightCyan, " " + SourceName(results, s) + ":"});
      lines.push_back({LightCyan, std::string(10, ' ') +
                                      Padded(FormatImpedance(s.Impedance), 26) +
                                      Printed("%6s", FormatVswr(s.Impedance, reference).c_str()) +
                                      Printed("%12s", FormatReflection(s.Impedance, reference).c_str()) +
                                      "  " + FormatWatts(s.Power)});
    }
  }
  if (c.Power.Given) {
    lines.push_back({Yellow, "Power budget (structure loss: wire, loads; network loss: lines, networks):"});
    lines.push_back({LightCyan, " input " + FormatWatts(c.Power.Input) + ", radiated " +
                                    FormatWatts(c.Power.Radiated) + ", structure loss " +
                                    FormatWatts(c.Power.StructureLoss)});
    lines.push_back({LightCyan, " efficiency " + FormatPercent(c.Power.Efficiency) +
                                    ", network loss " + FormatWatts(c.Power.NetworkLoss)});
  }
  if (!c.Cuts.empty()) {
    // Over a ground the elevation of a maximum (its take-off angle) says
    // more than its theta.
    const bool ground = OverGround(c);
    if (!PatternMaximumLine(c).empty()) lines.push_back({White, PatternMaximumLine(c)});
    lines.push_back({Yellow, ground ? "Pattern cut             Max gain   Take-off    Phi         F/B       -3 dB"
                                    : "Pattern cut             Max gain   Theta       Phi         F/B       -3 dB"});
    for (const PatternCut& cut : c.Cuts) {
      std::string row = Padded(" " + CutName(cut), 22);
      // A maximum gain of -999 dB or lower stands for a cut without radiation. Its angles,
      // front-to-back ratio and beamwidth are then not printed.
      if (cut.MaxGain <= -999.0) {
        row += "no radiation";
      } else {
        // The column widths here follow the heading above: 22 for the name, 10 for the gain and 2
        // blanks, then 12, 12 and 10. Change the two together.
        row += Printed("%10s", FormatGain(cut.MaxGain).c_str()) + "  " +
               Padded(Angle(ground ? TakeOffAngle(cut.MaxTheta) : cut.MaxTheta), 12) +
               Padded(Angle(cut.MaxPhi), 12) +
               Padded(cut.FrontToBackGiven ? Printed("%.2f dB", cut.FrontToBack) : "-", 10) +
               (cut.BeamwidthGiven ? Printed("%.1f deg", cut.Beamwidth) : "-");
      }
      lines.push_back({LightCyan, row});
    }
  }
  if (!c.Coupling.empty()) {
    lines.push_back({Yellow, "Maximum coupling:"});
    for (const CouplingFigure& f : c.Coupling) lines.push_back({LightCyan, " " + CouplingLine(f)});
  }
  if (!notes.Stopped.empty()) {
    lines.push_back({Yellow, "NEC stopped after these results:"});
    // 76 characters and the indent of 2 come to 78, the width to which the warnings are wrapped.
    for (const std::string& row : WrappedRows(notes.Stopped, 76)) lines.push_back({LightCyan, "  " + row});
  }
  return lines;
}

// The keys of the results screen: those of the pictures there are.
std::string KeyHelp(bool pages, const ResultsPictures& pictures, bool sweep) {
  std::string help = pages ? "KEYS: <PgUp/Dn>; <R>ef" : "KEYS: <R>ef. impedance";
  if (pictures.Pattern) help += "; <P>attern";
  if (pictures.Currents) help += "; <C>urrents";
  if (sweep) help += "; s<W>eep";
  help += "; <F1> help; <Esc> Quit";
  // The optimiser's key where the row holds it, its name shortened if need
  // be; F1 lists it always.
  if (sweep && pictures.Optimise) {
    std::string shorter = help;
    // 16 is the length of the text being replaced; the two must change together. With pages the
    // short form is already there and nothing is found.
    if (const size_t at = shorter.find("<R>ef. impedance"); at != std::string::npos) shorter.replace(at, 16, "<R>ef");
    const size_t keys = shorter.find("; <F1>");
    // The longer name is tried first, so the short one is used only when the full one does not
    // fit.
    for (const char* name : {"; <O>ptimise", "; <O>pt"}) {
      const std::string offered = shorter.substr(0, keys) + name + shorter.substr(keys);
      // 79 is what row 25 can hold, since its last cell is never written.
      if (offered.size() <= 79) return offered;
    }
  }
  return help;
}

constexpr KeyHelpLine ResultsKeys[] = {
    {"PgDn, PgUp, Down, Up", "the next or the previous frequency (one page each)"},
    {"R", "the reference impedance that VSWR and reflection are figured against"},
    {"P", "the radiation pattern as polar plots"},
    {"C", "the currents on the wire frame, coloured by magnitude"},
    {"W", "a frequency sweep of this deck and its VSWR plot"},
    {"O", "the optimiser: vary the model until goals are met (decks written from the model)"},
    {"Esc", "back to the menu"},
};

// `page` must be a valid index into the computations, as it is not checked here.
void DrawPage(const NecResults& results, size_t page, const std::string& deckName,
              const ResultsPictures& pictures, bool sweep, const ResultsNotes& notes) {
  ConClearScreen();
  std::string title = "NEC results: " + deckName;
  if (results.Computations.size() > 1) {
    title += Printed("   page %zu of %zu", page + 1, results.Computations.size());
  }
  HeadingRow(1, title);
  std::vector<Line> lines =
      PageLines(results, results.Computations[page], static_cast<long double>(Shell.ReferenceOhms), notes);
  const size_t room = LastBodyRow - FirstBodyRow + 1;
  // When the lines outnumber the 20 rows, the last row gives way to a count that includes the line
  // it displaces. With 25 lines, 19 are shown and the note says 25 - 20 + 1 = 6 more.
  for (size_t i = 0; i < lines.size() && i < room; ++i) {
    bool last = i + 1 == room && lines.size() > room;
    TextRow(FirstBodyRow + static_cast<int>(i), last ? LightMagenta : lines[i].Colour,
            last ? Printed("... %zu more lines: korvanex --compute=DECK prints them all",
                           lines.size() - room + 1)
                 : lines[i].Text);
  }
  KeyHelpRow(KeyHelp(results.Computations.size() > 1, pictures, sweep));
}

// Asks the reference impedance on the prompt row; Esc keeps the old one.
void AskReference() {
  ConGotoXY(1, PromptRow);
  ConTextColour(Yellow);
  ConWrite("Reference impedance (ohms): ");
  // The entry works on a copy, so leaving with Esc cannot touch the setting. The value kept is
  // shared with the sweep table and the Touchstone export, which read it from the shell as well.
  long double ohms = Shell.ReferenceOhms;
  TerminatingKey key = ReadRealInRange(ohms, 10, ReferenceDecimals, ConWhereX(), PromptRow,
                                       MessageRowNumber, LowestReferenceOhms, HighestReferenceOhms);
  if (!key.IsEsc()) Shell.ReferenceOhms = static_cast<float>(ohms);
  NormalColours();
}

}  // namespace

// Returns true only when the optimiser's callback does, which ends this screen at once. Esc and
// results without computations both return false.
bool ShowResultsScreen(const NecResults& results, const std::string& deckName,
                       const ResultsPictures& pictures, const std::string& deckText,
                       const ResultsNotes& notes, const std::string& deckPath) {
  // The loop indexes the computations by `page` without further checks, so it needs at least one.
  if (results.Computations.empty()) return false;
  KeyHelpScope help("The results screen", ResultsKeys);
  // An empty deck text switches off both the sweep and the optimiser, as each has to compute from
  // the deck.
  const bool sweep = !deckText.empty();
  size_t page = 0;
  // Shown under the page once: a failed picture, or that nec2c stopped.
  std::string message =
      notes.Stopped.empty() ? "" : "NEC stopped on a card: the computations it finished are shown.";
  for (;;) {
    DrawPage(results, page, deckName, pictures, sweep, notes);
    if (!message.empty()) MessageRow(message);
    // Cleared before the key is handled, so that an action can leave a new message for the next
    // drawing.
    message.clear();
    int key = ConReadKey();
    // Only the letters a to z are folded; the 0 that announces an extended key passes unchanged.
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == KeyEsc) return false;
    if (key == 'O' && sweep && pictures.Optimise) {
      // The page's frequency goes along with the deck. When the callback returns false, whatever
      // it put in `message` appears under the redrawn page.
      if (pictures.Optimise(deckText, deckName, results.Computations[page].FrequencyMHz, message)) return true;
      continue;
    }
    if (key == 'R') {
      AskReference();
      continue;
    }
    if (key == 'W' && sweep) {
      SweepFromResults(deckText, deckName, results.Computations[page].FrequencyMHz, pictures, deckPath);
      continue;
    }
    if (key == 'C' && pictures.Currents) {
      // Both the wire segments and this page's currents are needed for the picture; without either
      // one the user gets a message instead of an empty drawing.
      if (results.Segments.empty() || results.Computations[page].Currents.empty()) {
        message = "This computation has no currents on wire segments.";
      } else {
        message = pictures.Currents(results, page, deckName).Message;
      }
      continue;
    }
    if (key == 'P' && pictures.Pattern) {
      if (results.Computations[page].Cuts.empty()) {
        message = "This computation has no radiation pattern.";
      } else {
        message = pictures.Pattern(results, page, deckName).Message;
      }
      continue;
    }
    // Letters whose picture or sweep is not offered fail their conditions above and end here too,
    // with a beep.
    if (key != 0) {
      Beep();
      continue;
    }
    // The first read gave 0, so this one fetches the extended key's code.
    TurnPage(ConReadKey(), page, results.Computations.size());
  }
}
