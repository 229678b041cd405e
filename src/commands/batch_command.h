// The command-line paths that work on model files without any screen:
//   --import=DECK.nec --output=MODEL [--length=METRES]
//   --deck=MODEL --output=DECK.nec --frequency=MHZ --source=ELEMENT:SEGMENT[:REAL[,IMAG]] ...
//       [--ground=none|connected|isolated] [--commas] [--comment=TEXT]
//       and the electrical options of electrical_options.h
//   --optimize=MODEL --output=MODEL2 --frequency=MHZ --source=... --vary=... --goal=...
//       [--method=local|global] [--evaluations=N] [--seconds=N] [--seed=N] (and --deck's options)
//   --count=MODEL
//   --picture=MODEL --output=FILE.png [--view=AZIMUTH,ELEVATION|x|y|z|X|Y|Z]
// MODEL is the element file (.he) or its path without extension. Results go
// to standard output, errors to standard error; no terminal mode is touched.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "commands/electrical_options.h"
#include "nec/pattern_deck.h"
#include "optimiser/optimise_command.h"
#include "viewer/views.h"

enum class BatchPath { None, Import, Deck, Count, Picture, Optimize };

struct BatchOptions {
  BatchPath Path = BatchPath::None;
  std::string Subject;  // the deck or model the path works on
  std::string Output;
  float Length = 0;  // --length, 0 when not given
  bool FrequencyGiven = false;
  PatternDeckAnswers Answers;
  ModelViewDirection View;
  ElectricalOptions Electrical;  // --deck's material, loads, lines, real ground
  OptimiseOptions Optimise;  // --vary, --goal, --method, --evaluations, --seconds, --seed
  std::vector<std::string> Given;  // the names of the other options given ("--length")
};

// True when `argument` is one of the options above; a malformed one sets
// `problem` to the reason.
bool ParseBatchOption(const std::string& argument, BatchOptions& options, std::string& problem);
// Why the options do not go together ("" when they do).
std::string BatchOptionsProblem(const BatchOptions& options);
// Runs the path; the exit status: 0, or 1 when it could not be done (the
// reason on `err`, nothing written); --optimize's as RunOptimiseCommand's.
int RunBatchCommand(const BatchOptions& options, std::ostream& out, std::ostream& err);
