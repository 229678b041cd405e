/*
 * Passes over the deck's lines up to and including GE, then turns the cards after it into records
 * of an ElectricalModel until EN or the end of the text. ReadProgramCard splits a line into
 * numbers, and ProgramReader picks a handler by mnemonic; handlers append to the model's fixed
 * arrays or set its material, frequency and ground. Those that name a segment go through Place,
 * which maps it with ModelSegmentOf, so the layout must already be filled from the same deck. A
 * card refused by a handler costs a warning, not the rest of the deck.
 */
#include "necimport/deck_program.h"

#include <cstdlib>

#include "necimport/card_fields.h"

namespace {

// A program card as nec2c reads it: four integers, then six reals.
struct ProgramCard {
  std::string Mnemonic;
  long I[4] = {};
  long double F[6] = {};
  int Line = 0;
};

bool ReadProgramCard(std::string_view text, int line, ProgramCard& card) {
  card = ProgramCard{};
  card.Line = line;
  card.Mnemonic = CardMnemonic(text);
  std::string rest(text.substr(text.size() < 2 ? text.size() : 2));
  size_t at = 0;
  for (int field = 0; field < 10; ++field) {
    at = rest.find_first_not_of(" ,\t\r", at);
    if (at == std::string::npos) break;
    size_t end = rest.find_first_of(" ,\t\r", at);
    if (end == std::string::npos) end = rest.size();
    const std::string word = rest.substr(at, end - at);
    char* stop = nullptr;
    if (field < 4) {
      card.I[field] = std::strtol(word.c_str(), &stop, 10);
    } else {
      card.F[field - 4] = std::strtold(word.c_str(), &stop);
    }
    // The whole word must be used up, so 1.5 in an integer field fails, as strtol stops at the
    // point.
    if (stop != word.c_str() + word.size()) return false;
    at = end;
  }
  return true;
}

class ProgramReader {
 public:
  ProgramReader(const ImportedDeck& deck, const DeckLayout& layout, ElectricalModel& into,
                std::vector<std::string>& warnings)
      : deck_(deck), layout_(layout), into_(into), warnings_(warnings) {}

  void Card(const ProgramCard& card) {
    const std::string& m = card.Mnemonic;
    if (m == "EX") return Source(card);
    if (m == "FR") return Frequency(card);
    if (m == "LD") return Load(card);
    if (m == "TL") return Line(card);
    if (m == "GN") return Ground(card);
    // The computation requests are the deck dialog's to ask again.
    if (m == "XQ" || m == "RP" || m == "CM" || m == "CE") return;
    Warn(card, m == "NT" ? "networks are not held by a model" : "a model holds nothing of this card");
  }

 private:
  void Warn(const ProgramCard& card, const std::string& why) {
    warnings_.push_back(card.Mnemonic + " on line " + std::to_string(card.Line) + ": " + why);
  }

  // Segment `segment` of tag `tag` as the model's; false, warned, when the
  // deck has no such segment.
  bool Place(const ProgramCard& card, long tag, long segment, WireSegmentRef& place) {
    int element = 0, at = 0;
    if (!ModelSegmentOf(deck_, layout_, tag, segment, element, at)) {
      Warn(card, "the deck has no segment " + std::to_string(segment) + " of tag " + std::to_string(tag));
      return false;
    }
    place.Element = static_cast<int16_t>(element);
    place.Segment = static_cast<int16_t>(at);
    place.Of = layout_.Parts[element].Segments;
    return true;
  }

  // The count grows only after Place succeeds, so a refused card leaves no half-filled source. The
  // 20 in the message is plain text and does not follow MaxProposedSources.
  void Source(const ProgramCard& card) {
    if (card.I[0] != 0) return Warn(card, "only voltage sources (type 0) are held");
    if (into_.SourceCount == MaxProposedSources) return Warn(card, "a model proposes at most 20 sources");
    ProposedSource source;
    if (!Place(card, card.I[1], card.I[2], source.At)) return;
    source.Real = static_cast<float>(card.F[0]);
    source.Imaginary = static_cast<float>(card.F[1]);
    into_.Sources[into_.SourceCount++] = source;
  }

  void Frequency(const ProgramCard& card) {
    // A ProposedMHz above 0 marks that an FR card was taken, so one refused for its value leaves
    // the place to a later card.
    if (into_.ProposedMHz > 0) return Warn(card, "only the first frequency is proposed");
    if (!(card.F[0] > 0)) return Warn(card, "the frequency is not above 0");
    into_.ProposedMHz = static_cast<float>(card.F[0]);
    if (card.I[1] > 1) Warn(card, "of its " + std::to_string(card.I[1]) + " frequencies the first is proposed");
  }

  // The model's segments of the deck's segments first..last of tag `tag`
  // (tag 0: absolute numbers; first 0: the whole tag, or the whole deck).
  void Load(const ProgramCard& card) {
    const long type = card.I[0], tag = card.I[1];
    if (type == 5) {
      // The model has one material for all wires, so only a card for the whole structure (tag 0,
      // first segment 0) is taken, and a later one replaces it.
      if (tag != 0 || card.I[2] != 0) return Warn(card, "a conductivity on part of the wires is not held");
      into_.Material.Kind = MaterialKind::Conductivity;
      into_.Material.Conductivity = static_cast<float>(card.F[0]);
      return;
    }
    if (type < 0 || type > 4) return Warn(card, "this kind of load is not held");
    long first = card.I[2], last = card.I[3];
    // First 3 and last 5 give 3..5, 3 and 0 give segment 3 alone, and a first of 0 gives 1 up to
    // the tag's total.
    if (first == 0) {
      first = 1;
      last = TagSegments(tag);
    } else if (last == 0) {
      last = first;
    }
    const bool perMetre = type == 2 || type == 3;
    int lastElement = -1;
    for (long s = first; s <= last; ++s) {
      LoadRecord load;
      load.Kind = type == 0 ? LoadKind::Series : type == 1 ? LoadKind::Parallel
                : type == 4 ? LoadKind::Impedance : type == 2 ? LoadKind::SeriesPerMetre
                            : LoadKind::ParallelPerMetre;
      // Loads stored before a segment that cannot be placed, or before the list is full, stay in
      // the model.
      if (!Place(card, tag, s, load.At)) return;
      // Rising segment numbers run through the elements in order, so remembering the last element
      // is enough to avoid repeats. Ten segments split into parts of 4 and 6 give two records,
      // each with Segment 0.
      if (perMetre) {
        // Per metre over a whole element once.
        if (load.At.Element == lastElement) continue;
        lastElement = load.At.Element;
        load.At.Segment = 0;
      }
      load.Resistance = static_cast<float>(card.F[0]);
      if (type == 4) {
        load.Reactance = static_cast<float>(card.F[1]);
      } else {
        load.Inductance = static_cast<float>(card.F[1]);
        load.Capacitance = static_cast<float>(card.F[2]);
      }
      if (into_.LoadCount == MaxLoads) return Warn(card, "a model holds at most 200 loads");
      into_.Loads[into_.LoadCount++] = load;
    }
  }

  // Counts as ModelSegmentOf does, tag 0 taking in every wire, so each number from 1 to the result
  // has a place in the layout.
  long TagSegments(long tag) const {
    long total = 0;
    for (int i = 0; i < deck_.WireCount; ++i) {
      if (tag == 0 || deck_.Wires[i].Tag == tag) total += deck_.Wires[i].Segments;
    }
    return total;
  }

  void Line(const ProgramCard& card) {
    if (into_.LineCount == MaxLines) return Warn(card, "a model holds at most 160 lines");
    LineRecord line;
    if (!Place(card, card.I[0], card.I[1], line.From) || !Place(card, card.I[2], card.I[3], line.To)) return;
    line.Impedance = static_cast<float>(card.F[0]);
    line.Length = static_cast<float>(card.F[1]);
    line.ShuntFrom[0] = static_cast<float>(card.F[2]);
    line.ShuntFrom[1] = static_cast<float>(card.F[3]);
    line.ShuntTo[0] = static_cast<float>(card.F[4]);
    line.ShuntTo[1] = static_cast<float>(card.F[5]);
    into_.Lines[into_.LineCount++] = line;
  }

  void Ground(const ProgramCard& card) {
    GroundRecord g;
    // The connection comes from GE, not from this card; only Isolated clears it.
    g.Connected = deck_.Ground != DeckGround::Isolated;
    const long type = card.I[0], radials = card.I[1];
    // Type -1 puts back the default record, dropping what an earlier GN set as well as the
    // Connected taken from GE.
    if (type == -1) {
      into_.Ground = GroundRecord{};
      return;
    }
    if (type == 1) {
      g.Kind = GroundKind::Perfect;
    } else if (type == 0 || type == 2) {
      g.Kind = GroundKind::RealGround;
      g.Method = type == 0 ? GroundMethod::Reflection : GroundMethod::SommerfeldNorton;
      g.Permittivity = static_cast<float>(card.F[0]);
      g.Conductivity = static_cast<float>(card.F[1]);
      // The third and fourth reals have two meanings: with radials they are the screen's length
      // and wire radius, without them they describe a second medium, which is warned of while the
      // first is still stored.
      if (radials > 0) {
        g.Radials = static_cast<int16_t>(radials);
        g.RadialLength = static_cast<float>(card.F[2]);
        g.RadialRadius = static_cast<float>(card.F[3]);
      } else if (card.F[2] != 0 || card.F[3] != 0) {
        Warn(card, "the second ground medium is not held");
      }
    } else {
      return Warn(card, "this kind of ground is not held");
    }
    into_.Ground = g;
  }

  const ImportedDeck& deck_;
  const DeckLayout& layout_;
  ElectricalModel& into_;
  std::vector<std::string>& warnings_;
};

}  // namespace

void ReadDeckProgram(std::string_view text, const ImportedDeck& deck, const DeckLayout& layout,
                     ElectricalModel& into, std::vector<std::string>& warnings) {
  into = ElectricalModel{};
  ProgramReader reader(deck, layout, into, warnings);
  bool program = false;
  int line = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view row = text.substr(start, end - start);
    start = end + 1;
    // Counted before any line is skipped, so warnings carry the line's number in the whole deck,
    // from 1.
    ++line;
    const std::string m = CardMnemonic(row);
    if (m.empty()) continue;
    if (!program) {
      // GE itself is not handed on; its ground setting arrives through deck.Ground.
      program = m == "GE";
      continue;
    }
    if (m == "EN") break;
    ProgramCard card;
    if (!ReadProgramCard(row, line, card)) {
      warnings.push_back(m + " on line " + std::to_string(line) + ": its numbers cannot be read");
      continue;
    }
    reader.Card(card);
  }
}
