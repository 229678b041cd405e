/*
 * Translates the wire material, the loads and the transmission lines of the global model into LD
 * and TL cards, and a ground record into a GN card. Loads and lines name a model element and
 * segment, which LocateWireSegment turns into the tag and segment of the card standing for that
 * wire. The plan passed in must therefore be the one the geometry cards were written from, or the
 * cards would point at other segments.
 */
#include "nec/electrical_cards.h"

#include <algorithm>
#include <charconv>

#include "segmentation/geometry_plan.h"

namespace {

// The shortest text that reads back as the stored float, in NEC's
// exponent letter: the deck carries every digit the model holds.
std::string CardNumber(float value) {
  // The shortest form of a float needs far fewer than 32 characters, so the conversion cannot run
  // out of room. It writes no terminating zero, hence the string built from two pointers.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  std::string number(text, result.ptr);
  for (char& c : number) {
    if (c == 'e') c = 'E';
  }
  return number;
}

void WriteNumber(Deck& deck, float value) {
  WriteSeparator(deck);
  WriteRealText(deck, CardNumber(value));
}

// An LD card: type, tag, first and last segment, three reals.
void WriteLoadCard(Deck& deck, int type, int tag, int first, int last, float a, float b, float c) {
  WriteMnemonic(deck, "LD");
  WriteFirstInteger(deck, type);
  WriteSeparator(deck);
  WriteInteger(deck, tag);
  WriteSeparator(deck);
  WriteInteger(deck, first);
  WriteSeparator(deck);
  WriteInteger(deck, last);
  WriteNumber(deck, a);
  WriteNumber(deck, b);
  WriteNumber(deck, c);
  WriteSeparator(deck);
  EndCard(deck);
}

int LoadType(LoadKind kind) {
  switch (kind) {
    case LoadKind::Series: return 0;
    case LoadKind::Parallel: return 1;
    case LoadKind::SeriesPerMetre: return 2;
    case LoadKind::ParallelPerMetre: return 3;
    case LoadKind::Impedance: return 4;
  }
  // Reached only by a value outside the enumeration, which then counts as a series load.
  return 0;
}

void WriteLoad(Deck& deck, const GeometryPlan& plan, const LoadRecord& load) {
  const int type = LoadType(load.Kind);
  // An impedance load has just resistance and reactance, so its third real is written as 0; the
  // other kinds give inductance, then capacitance.
  const float third = load.Kind == LoadKind::Impedance ? 0 : load.Capacitance;
  const float second = load.Kind == LoadKind::Impedance ? load.Reactance : load.Inductance;
  // Segment 0 stands for the whole wire; any other number loads that one segment, given as both
  // first and last.
  if (load.At.Segment != 0) {
    const NecSegment at = LocateWireSegment(plan, load.At.Element, load.At.Segment);
    WriteLoadCard(deck, type, at.Tag, at.Segment, at.Segment, load.Resistance, second, third);
    return;
  }
  // Over the whole wire: from its first to its last segment on the card
  // that stands for it (which may run the other way).
  const NecSegment first = LocateWireSegment(plan, load.At.Element, 1);
  const NecSegment last = LocateWireSegment(plan, load.At.Element, Model.Elements[load.At.Element].Subdivisions[0]);
  // On a reversed wire of 5 segments, segment 1 may be the card's 5 and segment 5 its 1; the
  // ordering still gives the range 1 to 5.
  WriteLoadCard(deck, type, first.Tag, std::min(first.Segment, last.Segment),
                std::max(first.Segment, last.Segment), load.Resistance, second, third);
}

void WriteLineCard(Deck& deck, const GeometryPlan& plan, const LineRecord& line) {
  const NecSegment from = LocateWireSegment(plan, line.From.Element, line.From.Segment);
  const NecSegment to = LocateWireSegment(plan, line.To.Element, line.To.Segment);
  WriteMnemonic(deck, "TL");
  WriteFirstInteger(deck, from.Tag);
  WriteSeparator(deck);
  WriteInteger(deck, from.Segment);
  WriteSeparator(deck);
  WriteInteger(deck, to.Tag);
  WriteSeparator(deck);
  WriteInteger(deck, to.Segment);
  // NEC reads these by position: impedance, length, then the real and imaginary shunt admittance
  // at each end.
  for (float value : {line.Impedance, line.Length, line.ShuntFrom[0], line.ShuntFrom[1], line.ShuntTo[0],
                      line.ShuntTo[1]}) {
    WriteNumber(deck, value);
  }
  WriteSeparator(deck);
  EndCard(deck);
}

}  // namespace

void WriteElectricalCards(Deck& deck, const GeometryPlan& plan) {
  const ElectricalModel& e = Model.Electrical;
  // Tag 0 with segments 0 to 0 gives every segment of the structure.
  if (e.Material.Kind != MaterialKind::Perfect) {
    // A perfect conductor is what NEC assumes without a card, so only other materials get one.
    WriteLoadCard(deck, 5, 0, 0, 0, MaterialConductivity(e.Material), 0, 0);
  }
  for (int k = 0; k < e.LoadCount; ++k) WriteLoad(deck, plan, e.Loads[k]);
  for (int k = 0; k < e.LineCount; ++k) WriteLineCard(deck, plan, e.Lines[k]);
}

void WriteRealGroundCard(Deck& deck, const GroundRecord& ground) {
  const bool reflection = ground.Method == GroundMethod::Reflection;
  // The radial screen belongs to the reflection method; with the other method a stored radial
  // count is written as 0.
  const int radials = reflection ? ground.Radials : 0;
  WriteMnemonic(deck, "GN");
  WriteFirstInteger(deck, reflection ? 0 : 2);
  WriteSeparator(deck);
  WriteInteger(deck, radials);
  WriteSeparator(deck);
  WriteInteger(deck, 0);
  WriteSeparator(deck);
  WriteInteger(deck, 0);
  WriteNumber(deck, ground.Permittivity);
  WriteNumber(deck, ground.Conductivity);
  // Without radials NEC would take these two positions for the constants of a second medium, so
  // they are left off.
  if (radials > 0) {
    WriteNumber(deck, ground.RadialLength);
    WriteNumber(deck, ground.RadialRadius);
  }
  WriteSeparator(deck);
  EndCard(deck);
}
