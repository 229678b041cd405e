#include "necimport/deck_reader.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "necimport/card_fields.h"

namespace {

constexpr long double DegreesToRadians = 0.017453292519943295L;
constexpr long double TwoPi = 6.283185307179586476925286766559L;
// The thinnest wire a model holds, as the element editor takes it; the
// deck's numbers are read as doubles, so 0.000001 is compared as one.
constexpr long double SmallestWireRadius = 0.000001;

// Starts as the identity, so a default transform leaves points where they are.
struct Transform {
  long double M[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  DeckPoint Shift;
};

DeckPoint Apply(const Transform& t, const DeckPoint& p) {
  return {t.M[0][0] * p.X + t.M[0][1] * p.Y + t.M[0][2] * p.Z + t.Shift.X,
          t.M[1][0] * p.X + t.M[1][1] * p.Y + t.M[1][2] * p.Z + t.Shift.Y,
          t.M[2][0] * p.X + t.M[2][1] * p.Y + t.M[2][2] * p.Z + t.Shift.Z};
}

// Rotation about x, then y, then z (degrees), then the shift: NEC's order.
Transform MoveTransform(long double rx, long double ry, long double rz, const DeckPoint& shift) {
  const long double sps = std::sin(rx * DegreesToRadians), cps = std::cos(rx * DegreesToRadians);
  const long double sth = std::sin(ry * DegreesToRadians), cth = std::cos(ry * DegreesToRadians);
  const long double sph = std::sin(rz * DegreesToRadians), cph = std::cos(rz * DegreesToRadians);
  Transform t;
  // The product Rz * Ry * Rx written out: with only rz = 90 the point (1, 0, 0) goes to (0, 1, 0).
  t.M[0][0] = cph * cth;
  t.M[0][1] = cph * sth * sps - sph * cps;
  t.M[0][2] = cph * sth * cps + sph * sps;
  t.M[1][0] = sph * cth;
  t.M[1][1] = sph * sth * sps + cph * cps;
  t.M[1][2] = sph * sth * cps - cph * sps;
  t.M[2][0] = -sth;
  t.M[2][1] = cth * sps;
  t.M[2][2] = cth * cps;
  t.Shift = shift;
  return t;
}

// Returns a reference, so that Reflect can negate the coordinate in place; an axis other than 0
// and 1 is z.
long double& Coordinate(DeckPoint& p, int axis) { return axis == 0 ? p.X : axis == 1 ? p.Y : p.Z; }

// The point at fraction `t` of the way along a wire from its start.
DeckPoint Along(const DeckWire& w, long double t) {
  return {w.Start.X + t * (w.End.X - w.Start.X), w.Start.Y + t * (w.End.Y - w.Start.Y),
          w.Start.Z + t * (w.End.Z - w.Start.Z)};
}

std::string TooManySegments() {
  return "more than " + std::to_string(MaxWireSegments) + " segments";
}

long double Distance(const DeckPoint& a, const DeckPoint& b) {
  return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y) +
                   (a.Z - b.Z) * (a.Z - b.Z));
}

class DeckReader {
 public:
  DeckReader(ImportedDeck& deck, DeckProblem& problem, bool counting = false)
      : deck_(deck), problem_(problem), counting_(counting) {
    deck_ = ImportedDeck{};
    problem_ = DeckProblem{};
  }

  bool Read(std::string_view text);
  DeckStructureCount Counted() const {
    DeckStructureCount count;
    for (int segments : segments_) count.Segments += segments;
    count.Patches = patches_;
    return count;
  }

 private:
  bool Refuse(const std::string& reason) {
    problem_.Line = line_;
    problem_.Card = card_.Mnemonic;
    problem_.Reason = reason;
    return false;
  }
  bool Card(std::string_view text, bool& ended);
  bool Wire(std::string_view next, bool& usedNext);
  bool Arc();
  bool Helix();
  bool Move(const Transform& t, long from, long repeats, long increment);
  bool Reflect(int axis, long increment);
  void Scale(long double factor);
  bool Append(const DeckWire& w);
  bool CheckWires();
  bool ReadCards(std::string_view text);
  // Counts far beyond any machine stay there, so that no product overflows.
  void MultiplyPatches(long long copies) {
    constexpr long long most = 1000000000000LL;
    patches_ = copies > 0 && patches_ > most / copies ? most : patches_ * copies;
  }

  ImportedDeck& deck_;
  DeckProblem& problem_;
  CardFields card_;
  int line_ = 0;
  std::vector<long> tags_;  // the tag of every wire, also beyond the model's
  std::vector<int> segments_;  // the segments of every wire
  long long patches_ = 0;
  bool counting_ = false;   // patches are counted, a model's limits left out
  bool skipNext_ = false;   // the next line was read with this card (a GC)
};

bool DeckReader::Append(const DeckWire& w) {
  if (static_cast<long>(tags_.size()) >= MaxCountedWires) {
    problem_.WireCount = static_cast<long>(tags_.size()) + 1;
    return Refuse("the deck makes more than " + std::to_string(MaxCountedWires) + " wires");
  }
  if (deck_.WireCount < MaxElements) deck_.Wires[deck_.WireCount++] = w;
  tags_.push_back(w.Tag);
  segments_.push_back(w.Segments);
  return true;
}

// GW, with the GC card that tapers it when its radius is 0.
bool DeckReader::Wire(std::string_view next, bool& usedNext) {
  DeckWire w;
  w.Tag = card_.Integers[0];
  w.Segments = static_cast<int>(card_.Integers[1]);
  w.Start = {card_.Reals[0], card_.Reals[1], card_.Reals[2]};
  w.End = {card_.Reals[3], card_.Reals[4], card_.Reals[5]};
  w.RadiusStart = w.RadiusEnd = card_.Reals[6];
  w.Line = line_;
  if (card_.Integers[1] < 1) return Refuse("a wire needs at least one segment");
  if (card_.Integers[1] > MaxWireSegments) return Refuse(TooManySegments());
  if (card_.Reals[6] == 0) {
    CardFields taper;
    std::string reason;
    // w.Line already holds the GW's line; from here on a refusal names the GC's line.
    ++line_;
    usedNext = true;
    if (!ReadCardFields(next, taper, reason)) {
      // Refuse takes the mnemonic from card_, so the card that failed has to be put there.
      card_ = taper;
      return Refuse(reason);
    }
    if (taper.Mnemonic != "GC") {
      // A missing GC is reported on the GW itself, so the line number steps back. The GC must be
      // the very next line; even a comment between the two is refused.
      --line_;
      return Refuse("a wire of radius 0 must be followed by a GC card");
    }
    w.SegmentRatio = taper.Reals[0];
    w.RadiusStart = taper.Reals[1];
    w.RadiusEnd = taper.Reals[2];
    // With a single segment the ratio divides nothing, so its value does not matter.
    if (w.Segments > 1 && w.SegmentRatio <= 0) {
      card_ = taper;
      return Refuse("the ratio of segment lengths must be above 0");
    }
  }
  return Append(w);
}

// GA: an arc in the x-z plane about the origin, one wire per segment.
bool DeckReader::Arc() {
  const long segments = card_.Integers[1];
  const long double radius = card_.Reals[0], first = card_.Reals[1], last = card_.Reals[2];
  if (segments < 1) return Refuse("an arc needs at least one segment");
  if (segments > MaxWireSegments) return Refuse(TooManySegments());
  // The margin above 360 lets a full circle through despite rounding.
  if (std::fabs(last - first) >= 360.00001L) return Refuse("the arc exceeds 360 degrees");
  // The step keeps its sign, so an arc with last < first runs backwards. From 0 to 180 degrees in
  // 4 segments it is 45 degrees, held in radians.
  const long double step = (last - first) * DegreesToRadians / segments;
  long double angle = first * DegreesToRadians;
  DeckPoint from{radius * std::cos(angle), 0, radius * std::sin(angle)};
  for (long i = 0; i < segments; ++i) {
    angle += step;
    const DeckPoint to{radius * std::cos(angle), 0, radius * std::sin(angle)};
    DeckWire w;
    w.Tag = card_.Integers[0];
    w.Start = from;
    w.End = to;
    w.RadiusStart = w.RadiusEnd = card_.Reals[3];
    w.Line = line_;
    if (!Append(w)) return false;
    // The next wire starts at the very point where this one ends, so neighbours meet without a
    // rounding gap.
    from = to;
  }
  return true;
}

// GH: a helix (or spiral) along z, one wire per segment; a negative
// length makes it left-handed.
bool DeckReader::Helix() {
  const long segments = card_.Integers[1];
  const long double spacing = card_.Reals[0], length = card_.Reals[1];
  const long double a1 = card_.Reals[2], a2 = card_.Reals[4];
  long double b1 = card_.Reals[3], b2 = card_.Reals[5];
  if (segments < 1) return Refuse("a helix needs at least one segment");
  if (segments > MaxWireSegments) return Refuse(TooManySegments());
  if (spacing == 0) return Refuse("the spacing between turns must not be 0");
  if (length == 0) return Refuse("the helix must have a length");
  // The rise is positive even for a negative length: -2 in 4 segments climbs 0.5 each. The sign
  // only acts in the swap of x and y.
  const long double rise = std::fabs(length / segments);
  // The lambda captures b1 and b2 by reference, so a value it fills in for 0 at one point holds
  // for all later ones.
  auto point = [&](long double z) {
    DeckPoint p{0, 0, z};
    // One full turn for each `spacing` of height: with spacing 0.5, z = 0.125 is a quarter turn.
    const long double turn = TwoPi * z / spacing;
    if (a2 == a1) {
      if (b1 == 0) b1 = a1;
      p.X = a1 * std::cos(turn);
      p.Y = b1 * std::sin(turn);
    } else {
      if (b2 == 0) b2 = a2;
      p.X = (a1 + (a2 - a1) * z / std::fabs(length)) * std::cos(turn);
      p.Y = (b1 + (b2 - b1) * z / std::fabs(length)) * std::sin(turn);
    }
    // Exchanging x and y mirrors the curve, which reverses its handedness.
    if (length < 0) std::swap(p.X, p.Y);
    return p;
  };
  long double z = 0;
  for (long i = 0; i < segments; ++i) {
    if (i > 0) z += rise;
    DeckWire w;
    w.Tag = card_.Integers[0];
    w.Start = point(z);
    w.End = point(z + rise);
    w.RadiusStart = w.RadiusEnd = card_.Reals[6];
    w.Line = line_;
    if (!Append(w)) return false;
  }
  return true;
}

// GM and GR: the wires from `from` on are moved in place (no repeats) or
// copied `repeats` times, each copy made from the one before; nonzero tags
// grow by `increment` with every move.
bool DeckReader::Move(const Transform& t, long from, long repeats, long increment) {
  auto moved = [&](long i) {
    DeckWire w = deck_.Wires[i];
    w.Start = Apply(t, w.Start);
    w.End = Apply(t, w.End);
    if (w.Tag != 0) w.Tag += increment;
    return w;
  };
  const long count = static_cast<long>(tags_.size());
  if (repeats == 0) {
    for (long i = from; i < count; ++i) {
      if (i < deck_.WireCount) deck_.Wires[i] = moved(i);
      if (tags_[i] != 0) tags_[i] += increment;
    }
    return true;
  }
  // NEC copies every patch with each copy, whatever the first tag.
  MultiplyPatches(repeats + 1);
  for (long r = 0; r < repeats; ++r) {
    const long end = static_cast<long>(tags_.size());
    if (end == from) break;  // nothing to copy
    for (long i = from; i < end; ++i) {
      DeckWire w;
      if (i < deck_.WireCount) {
        w = moved(i);
      } else {
        w.Tag = tags_[i] != 0 ? tags_[i] + increment : 0;
        w.Segments = segments_[i];
      }
      if (!Append(w)) return false;
    }
    from = end;
  }
  return true;
}

// One reflection of GX in the plane where coordinate `axis` is 0: the
// mirror images follow the wires, tags grown by `increment`. NEC refuses
// a segment that lies in the plane or crosses it.
bool DeckReader::Reflect(int axis, long increment) {
  const long count = static_cast<long>(tags_.size());
  for (long i = 0; i < count && i < deck_.WireCount; ++i) {
    const DeckWire& w = deck_.Wires[i];
    DeckPoint a = w.Start;
    for (int s = 1; s <= w.Segments; ++s) {
      long double fraction = static_cast<long double>(s) / w.Segments;
      if (w.SegmentRatio != 1 && w.Segments > 1) {
        fraction = (1 - std::pow(w.SegmentRatio, s)) / (1 - std::pow(w.SegmentRatio, w.Segments));
      }
      DeckPoint b = Along(w, fraction);
      const long double e1 = Coordinate(a, axis), e2 = Coordinate(b, axis);
      if (std::fabs(e1) + std::fabs(e2) <= 1e-5L || e1 * e2 < -1e-6L) {
        return Refuse("a segment of the wire from line " + std::to_string(w.Line) +
                      " lies in or crosses the plane of the reflection");
      }
      a = b;
    }
  }
  MultiplyPatches(2);
  for (long i = 0; i < count; ++i) {
    DeckWire w;
    if (i < deck_.WireCount) {
      w = deck_.Wires[i];
      Coordinate(w.Start, axis) = -Coordinate(w.Start, axis);
      Coordinate(w.End, axis) = -Coordinate(w.End, axis);
    }
    w.Tag = tags_[i] != 0 ? tags_[i] + increment : 0;
    w.Segments = segments_[i];
    if (!Append(w)) return false;
  }
  return true;
}

// Affects only the wires made so far. SegmentRatio is a quotient of lengths and so does not change
// with scale.
void DeckReader::Scale(long double factor) {
  for (int i = 0; i < deck_.WireCount; ++i) {
    DeckWire& w = deck_.Wires[i];
    for (DeckPoint* p : {&w.Start, &w.End}) {
      p->X *= factor;
      p->Y *= factor;
      p->Z *= factor;
    }
    w.RadiusStart *= factor;
    w.RadiusEnd *= factor;
  }
}

// One card of the geometry section; `ended` after GE.
bool DeckReader::Card(std::string_view next, bool& ended) {
  const std::string& m = card_.Mnemonic;
  const long i1 = card_.Integers[0], i2 = card_.Integers[1];
  const long double* f = card_.Reals;
  if (m == "GW") {
    bool usedNext = false;
    const bool ok = Wire(next, usedNext);
    skipNext_ = usedNext;
    return ok;
  }
  if (m == "GC") return Refuse("a GC card must follow a GW card of radius 0");
  if (m == "GA") return Arc();
  if (m == "GH") return Helix();
  if (m == "GS") {
    Scale(f[0]);
    return true;
  }
  if (m == "GM") {
    // ITS, the first tag moved, is the seventh real; 0 moves everything.
    // A value no integer holds names no wire.
    if (!(std::fabs(f[6]) < 1e18L)) {
      char text[32];
      std::snprintf(text, sizeof text, "%Lg", f[6]);
      return Refuse("no wire has the tag " + std::string(text));
    }
    const long its = static_cast<long>(f[6] + 0.5L);
    long from = 0;
    if (its != 0) {
      while (from < static_cast<long>(tags_.size()) && tags_[from] != its) ++from;
      if (from == static_cast<long>(tags_.size())) {
        return Refuse("no wire has the tag " + std::to_string(its));
      }
    }
    if (i2 < 0) return Refuse("the number of copies must not be negative");
    return Move(MoveTransform(f[0], f[1], f[2], {f[3], f[4], f[5]}), from, i2, i1);
  }
  if (m == "GR") {
    if (i2 < 1) return Refuse("the number of copies must be at least 1");
    return Move(MoveTransform(0, 0, 360.0L / i2, {}), 0, i2 - 1, i1);
  }
  if (m == "GX") {
    // The digits of I2 name the planes: hundreds x, tens y, units z;
    // NEC reflects in z first, then y, then x.
    // The tag increment doubles after every reflection, so that the tags
    // of all copies differ.
    const long planes = i2;
    if (planes < 0 || planes > 111) return Refuse("the reflections are given by the digits 0 and 1");
    long increment = i1;
    for (int axis = 2; axis >= 0; --axis) {
      const long digit = axis == 2 ? planes % 10 : axis == 1 ? (planes / 10) % 10 : planes / 100;
      if (digit == 0) continue;
      if (!Reflect(axis, increment)) return false;
      increment *= 2;
    }
    return true;
  }
  if (m == "GE") {
    deck_.Ground = i1 == 0 ? DeckGround::Absent : i1 > 0 ? DeckGround::Connected : DeckGround::Isolated;
    ended = true;
    return true;
  }
  if (counting_ && (m == "SP" || m == "SM" || m == "SC")) {
    if (m == "SP") ++patches_;
    if (m == "SM") patches_ += static_cast<long long>(std::max(0L, i1)) * std::max(0L, i2);
    return true;
  }
  if (m == "SP" || m == "SM" || m == "SC") return Refuse("surface patches cannot be imported");
  if (m == "GF") return Refuse("a structure read from another file cannot be imported");
  return Refuse("this is no geometry card a model can hold");
}

// What the model cannot take from wires otherwise read well.
bool DeckReader::CheckWires() {
  if (static_cast<long>(tags_.size()) > MaxElements) {
    line_ = 0;
    card_ = CardFields{};
    problem_.WireCount = static_cast<long>(tags_.size());
    return Refuse("the deck has " + std::to_string(tags_.size()) + " wires; a model holds " +
                  std::to_string(MaxElements));
  }
  if (deck_.WireCount == 0) {
    line_ = 0;
    card_ = CardFields{};
    return Refuse("the deck has no wire");
  }
  constexpr long double largest = std::numeric_limits<float>::max();
  for (int i = 0; i < deck_.WireCount; ++i) {
    const DeckWire& w = deck_.Wires[i];
    // The blame goes to the card that made the wire. card_ still holds the last card read, so its
    // mnemonic is blanked.
    line_ = w.Line;
    card_.Mnemonic = "";
    for (long double v : {w.Start.X, w.Start.Y, w.Start.Z, w.End.X, w.End.Y, w.End.Z}) {
      // The negated comparison also refuses a NaN, which no comparison holds for; the radius tests
      // below do the same.
      if (!(std::fabs(v) < largest)) return Refuse("a coordinate is too large for a model");
    }
    if (!(w.RadiusStart >= SmallestWireRadius && w.RadiusEnd >= SmallestWireRadius)) {
      return Refuse("wire " + std::to_string(i) + " has a radius below 0.000001 m");
    }
    if (!(w.RadiusStart < largest && w.RadiusEnd < largest)) {
      return Refuse("wire " + std::to_string(i) + " has a radius too large for a model");
    }
    if (Distance(w.Start, w.End) == 0) return Refuse("wire " + std::to_string(i) + " has no length");
    // The total is complete only when every wire has passed.
    deck_.SegmentTotal += w.Segments;
  }
  return true;
}

bool DeckReader::Read(std::string_view text) {
  if (counting_) return ReadCards(text);
  return ReadCards(text) && CheckWires();
}

bool DeckReader::ReadCards(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  bool ended = false;
  for (size_t i = 0; i < lines.size() && !ended; ++i) {
    line_ = static_cast<int>(i) + 1;
    const std::string m = CardMnemonic(lines[i]);
    // Comments may stand anywhere before the end of the geometry.
    if (m.empty() || m == "CM" || m == "CE") continue;
    if (m == "EN") break;
    std::string reason;
    if (!ReadCardFields(lines[i], card_, reason)) return Refuse(reason);
    skipNext_ = false;
    if (!Card(i + 1 < lines.size() ? lines[i + 1] : std::string_view{}, ended)) return false;
    if (skipNext_) ++i;
  }
  return true;
}

}  // namespace

bool ReadNecDeck(std::string_view text, ImportedDeck& deck, DeckProblem& problem) {
  DeckReader reader(deck, problem);
  return reader.Read(text);
}

bool CountDeckStructure(std::string_view text, DeckStructureCount& count) {
  // The record of wires a model could take is large: one per call.
  auto deck = std::make_unique<ImportedDeck>();
  DeckProblem problem;
  DeckReader reader(*deck, problem, true);
  const bool ok = reader.Read(text);
  count = reader.Counted();
  return ok;
}

std::string DeckProblemText(const DeckProblem& problem) {
  if (problem.Line == 0) return problem.Reason;
  std::string where = "line " + std::to_string(problem.Line);
  if (!problem.Card.empty()) where += ", " + problem.Card;
  return where + ": " + problem.Reason;
}

std::string GroundText(DeckGround ground) {
  switch (ground) {
    case DeckGround::NotStated: return "the deck has no GE card";
    case DeckGround::Absent: return "GE: no ground plane";
    case DeckGround::Connected: return "GE: a ground plane connected to the wires";
    case DeckGround::Isolated: return "GE: a ground plane isolated from the wires";
  }
  // Reached only by a value outside the enumeration.
  return "";
}
