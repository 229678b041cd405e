// The cards after GE read into what a model holds: EX voltage sources as
// its proposed sources, FR as its proposed frequency, LD loads and wire
// conductivity, TL lines, GN grounds (radial screens included), each on the
// model's elements and segments. Every card a model cannot hold is named
// with its line in a warning. Pure: text in, records out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/electrical.h"
#include "necimport/deck_model.h"

// `into` starts empty; `ground` is the deck's GE (connected or isolated).
void ReadDeckProgram(std::string_view text, const ImportedDeck& deck, const DeckLayout& layout,
                     ElectricalModel& into, std::vector<std::string>& warnings);
