// The options of --deck that give the deck's electrical items:
//   --material=NAME|SIGMA
//   --load=E:S:series:R,L,C   --load=E:S:parallel:R,L,C   --load=E:S:impedance:R,X
//   --line=E1:S1:E2:S2:Z0[:LENGTH]
//   --ground=real:EPS,SIGMA[:reflection]   --radials=N,LENGTH,RADIUS
// Given options replace the model's material and ground and add to its
// loads and lines.
#pragma once

#include <string>
#include <vector>

#include "model/store.h"

struct ElectricalOptions {
  bool MaterialGiven = false;
  MaterialRecord Material;
  bool GroundGiven = false;  // --ground=real:...
  GroundRecord Ground;
  bool RadialsGiven = false;
  std::vector<LoadRecord> Loads;
  std::vector<std::string> LoadTexts;  // the options as given, for the messages
  std::vector<LineRecord> Lines;
  std::vector<std::string> LineTexts;
};

// The option names, as the paths' table of owned options lists them.
constexpr const char* ElectricalOptionNames[] = {"--material=", "--load=", "--line=", "--radials="};

// True when `argument` is one of these options (or --ground=real:...); a
// malformed one or a value out of range sets `problem`.
bool ParseElectricalOption(const std::string& argument, ElectricalOptions& options, std::string& problem);
// Why the options do not go together ("" when they do).
std::string ElectricalOptionsProblem(const ElectricalOptions& options);
// Puts the options into the model in the store; false, with the reason
// naming the option, for a segment the element does not have or a line
// from a segment to itself.
bool ApplyElectricalOptions(const ElectricalOptions& options, std::string& problem);
