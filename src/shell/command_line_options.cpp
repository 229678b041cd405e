/*
 * One constant table describes the command line's options, and both functions below scan it from
 * top to bottom. The lookup takes a bare name and gives back a row, whose Path tells the caller
 * which parser reads the value; the value itself is neither split off nor checked here. The help
 * writer turns the same rows into two columns, leaving out those without help text. Nothing
 * changes the table while the program runs, so the calls may come in any order and the rows handed
 * out stay valid.
 */
#include "shell/command_line_options.h"

namespace {

// Row order is the order of the help, and a name may have several rows: --graphics has four and
// --ground two, for different forms of the value. A lookup stops at the first of them, so rows
// that share a name must share a Path, as these do. A row with "" for its help, such as --output,
// is still found by name and only stays out of the help; the synopsis of an option like --import
// shows it instead. Help and Value are read without a null test, so "none" must be written as "".
constexpr CommandLineOption Options[] = {
    {"--graphics", "window", OptionPath::Program, "show graphics in a window of its own"},
    {"--graphics", "terminal", OptionPath::Program,
     "show graphics in the terminal itself: kitty or sixel\n"
     "images where the terminal has them (also through tmux),\n"
     "else line art in braille dots\n"
     "(default: a window when a display is reachable)"},
    {"--graphics", "line-art", OptionPath::Program, "the terminal, always in braille line art"},
    {"--graphics", "symbols", OptionPath::Program, "the terminal in block symbols, for fonts without braille"},
    {"--snapshots", "DIR", OptionPath::Program,
     "also write every graphics picture shown into DIR as PNG\n"
     "(DIR must exist and be writable)"},
    {"--compute", "DECK.nec", OptionPath::Compute, "compute the deck with nec2c and print the results"},
    {"--csv", "", OptionPath::Compute, "with --compute: one CSV row per frequency and source"},
    {"--reference", "OHMS", OptionPath::Compute, "with --compute: the reference impedance of the VSWR"},
    {"--sweep", "F1,F2,N", OptionPath::Compute, "with --compute: R, X, VSWR at N steps from F1 to F2 MHz"},
    {"--touchstone", "FILE", OptionPath::Compute, "with --sweep: also write S11 into FILE (Touchstone .s1p)"},
    {"--cluster", "local|slurm[:PARTITION]", OptionPath::Compute,
     "with --sweep or --optimize: compute the pieces on this\n"
     "machine or as Slurm job arrays (default: the setting\n"
     "kept in the configuration file, else local)"},
    {"--cluster-dir", "DIR", OptionPath::Compute,
     "with --cluster=slurm: the job directory, on a file system\n"
     "the nodes share (default: $XDG_CACHE_HOME/korvanex/jobs)"},
    {"--timeout", "SECONDS", OptionPath::Compute, "with --compute: stop nec2c after SECONDS and fail"},
    {"--check", "MODEL", OptionPath::Check,
     "check MODEL.he against NEC's modelling rules and print\n"
     "the findings; exit 1 when one is an error"},
    {"--frequency", "MHZ", OptionPath::CheckOrDeck,
     "with --check: also check the segments against the\n"
     "wavelength at MHZ (may be given more than once);\n"
     "with --deck: the frequency of the deck"},
    {"--import", "DECK.nec", OptionPath::Files,
     "read the deck's geometry into MODEL.he and MODEL.seg\n"
     "(nominal segment length: the deck's median, or METRES)",
     "--import=DECK.nec --output=MODEL [--length=METRES]"},
    {"--output", "FILE", OptionPath::Files, ""},
    {"--length", "METRES", OptionPath::Files, ""},
    {"--deck", "MODEL", OptionPath::Files,
     "write the deck the NEC file dialog writes for these\n"
     "answers: one radiation pattern, the two default cuts",
     "--deck=MODEL --output=DECK.nec --frequency=MHZ --source=E:S[:RE[,IM]]...\n"
     "     [--ground=none|connected|isolated] [--commas] [--comment=TEXT]"},
    {"--source", "E:S[:RE[,IM]]", OptionPath::Files, ""},
    {"--ground", "none|connected|isolated", OptionPath::Files, ""},
    {"--commas", "", OptionPath::Files, ""},
    {"--comment", "TEXT", OptionPath::Files, ""},
    {"--ground", "real:EPS,SIGMA[:reflection]", OptionPath::Files,
     "with --deck: a real ground of relative permittivity EPS\n"
     "and conductivity SIGMA S/m (Sommerfeld-Norton, or with\n"
     ":reflection the reflection coefficients)"},
    {"--radials", "N,LENGTH,RADIUS", OptionPath::Files,
     "with --deck and a reflection ground: a radial screen of\n"
     "N wires of LENGTH and RADIUS metres"},
    {"--material", "NAME|SIGMA", OptionPath::Files,
     "with --deck: the wires' material, perfect, copper,\n"
     "aluminium, brass, stainless-steel, or SIGMA in S/m"},
    {"--load", "E:S:KIND:VALUES", OptionPath::Files,
     "with --deck: a load on segment S of wire element E:\n"
     "series:R,L,C, parallel:R,L,C or impedance:R,X\n"
     "(may be given more than once)"},
    {"--line", "E1:S1:E2:S2:Z0[:LENGTH]", OptionPath::Files,
     "with --deck: a transmission line of impedance Z0 between\n"
     "two segments (may be given more than once)"},
    {"--optimize", "MODEL", OptionPath::Files,
     "vary the model (the deck as --deck writes it) until the\n"
     "goals are met and write it as MODEL2; exit 0 when every\n"
     "goal is met, 1 when not\n"
     "VARY: length:E:MIN,MAX, node:N:x|y|z:MIN,MAX,\n"
     "  spacing:E1-E2:x|y|z:MIN,MAX, radius:E:MIN,MAX,\n"
     "  load:I:R|L|C:MIN,MAX, line:I:MIN,MAX\n"
     "GOAL: vswr:F1,F2,N:T, impedance:F:R,X, resonance:F,\n"
     "  gain:F:THETA,PHI, gain:F:cuts|theta=T|phi=P (a cut's\n"
     "  highest), fb:F:D, efficiency:F:PERCENT [@WEIGHT]",
     "--optimize=MODEL --output=MODEL2 --frequency=MHZ --source=E:S... --vary=VARY...\n"
     "     --goal=GOAL... [--method=local|global] [--evaluations=N] [--seconds=N] [--seed=N]"},
    {"--vary", "VARY", OptionPath::Files, ""},
    {"--goal", "GOAL", OptionPath::Files, ""},
    {"--method", "local|global", OptionPath::Files, ""},
    {"--evaluations", "N", OptionPath::Files, ""},
    {"--seed", "N", OptionPath::Files, ""},
    {"--seconds", "N", OptionPath::Files, ""},
    {"--count", "MODEL", OptionPath::Files, "print the model's total number of segments"},
    {"--picture", "MODEL", OptionPath::Files,
     "write the first picture of \"View model.\" (or the view)\n"
     "MODEL: the .he file or its path without extension",
     "--picture=MODEL --output=FILE.png [--view=AZIMUTH,ELEVATION|x|y|z|X|Y|Z]"},
    {"--view", "AZIMUTH,ELEVATION|x|y|z|X|Y|Z", OptionPath::Files, ""},
    {"--help", "", OptionPath::Program, "show this help and exit"},
    {"--version", "", OptionPath::Program, "show the version and exit"},
};

// Counts the first column together with the gap after it: an entry of up to 20 characters fits,
// and the longest still has one space before its help.
constexpr size_t NameColumn = 21;  // after two spaces; the help text starts at column 24

}  // namespace

// The span refers to the table itself, which lives as long as the program, so a caller may keep
// it.
std::span<const CommandLineOption> CommandLineOptions() { return Options; }

// Compares the whole name, dashes and case included, so "--compute=DECK.nec" finds nothing: "="
// and the value must be cut off first. The result points into the table and is not the caller's to
// free.
const CommandLineOption* FindCommandLineOption(const std::string& name) {
  for (const CommandLineOption& option : Options) {
    if (name == option.Name) return &option;
  }
  return nullptr;
}

std::string OptionsHelpText() {
  std::string text;
  // Two spaces before the entry plus the column, 23 in all, so continued lines start exactly below
  // help that began beside its entry.
  const std::string indent(NameColumn + 2, ' ');
  for (const CommandLineOption& option : Options) {
    // Tested before anything is added, so a row without help leaves no empty line behind.
    if (*option.Help == '\0') continue;
    // A synopsis replaces name and value outright. Otherwise "=" goes in only when there is a
    // value: --compute gives "--compute=DECK.nec", while --csv stays "--csv".
    std::string first = option.Synopsis ? option.Synopsis
                                        : std::string(option.Name) + (*option.Value ? "=" : "") + option.Value;
    text += "  " + first;
    // A first column too wide for its place puts the help on the lines below.
    if (first.find('\n') == std::string::npos && first.size() < NameColumn) {
      // "--compute=DECK.nec" has 18 characters, so 3 spaces follow. The test above keeps the
      // unsigned difference from wrapping round.
      text += std::string(NameColumn - first.size(), ' ');
    } else {
      text += "\n" + indent;
    }
    for (const char* c = option.Help; *c != '\0'; ++c) {
      text += *c;
      // The indent is added after each line break, so the texts in the table carry none; extra
      // spaces there, as in the --optimize lists, come on top of it.
      if (*c == '\n') text += indent;
    }
    // Added outside the loop, so the next entry starts at the left margin and not behind an
    // indent.
    text += "\n";
  }
  return text;
}
