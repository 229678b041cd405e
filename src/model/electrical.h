// The electrical half of a model: the wire material, the loads on wire
// segments, the transmission lines between segments and the ground. Plain
// records in fixed-capacity arrays, held by the model store beside the
// elements.
#pragma once

#include <cstdint>
#include <string>

constexpr int MaxLoads = 200;
constexpr int MaxLines = 160;
// Lines of a `.elec` file written by a newer version, kept as they were.
constexpr int MaxKeptLines = 32;
constexpr int MaxKeptLineBytes = 256;

enum class MaterialKind : uint8_t { Perfect, Copper, Aluminium, Brass, StainlessSteel, Conductivity };

struct MaterialRecord {
  MaterialKind Kind = MaterialKind::Perfect;
  float Conductivity = 0;  // S/m, used when Kind is Conductivity
};

// Series and parallel RLC on one segment (NEC's LD 0 and LD 1: a part of
// value 0 is absent), a fixed impedance R + jX (LD 4), and RLC per metre
// over the whole wire element (LD 2 series, LD 3 parallel).
enum class LoadKind : uint8_t { Series, Parallel, Impedance, SeriesPerMetre, ParallelPerMetre };

// A wire segment as the selection screen numbers it: element and segment
// from 1, with the element's segment count when the segment was named, so
// that a re-segmentation can keep the point along the wire.
struct WireSegmentRef {
  int16_t Element = 0;
  int16_t Segment = 1;   // 0 for a load over the whole element
  int16_t Of = 0;        // the element's segment count it was named at
};

struct LoadRecord {
  LoadKind Kind = LoadKind::Series;
  WireSegmentRef At;
  float Resistance = 0;   // ohms (ohms per metre)
  float Inductance = 0;   // henries (per metre)
  float Capacitance = 0;  // farads (per metre)
  float Reactance = 0;    // ohms, impedance loads only
};

struct LineRecord {
  WireSegmentRef From;
  WireSegmentRef To;
  float Impedance = 50;  // ohms; negative for a crossed line
  float Length = 0;      // metres; 0: the straight distance
  float ShuntFrom[2] = {0, 0};  // siemens, real and imaginary
  float ShuntTo[2] = {0, 0};
};

enum class GroundKind : uint8_t { None, Perfect, RealGround };
enum class GroundMethod : uint8_t { SommerfeldNorton, Reflection };

struct GroundRecord {
  GroundKind Kind = GroundKind::None;
  bool Connected = true;   // GE 1, else GE -1
  float Permittivity = 13; // relative
  float Conductivity = 0.005f;  // S/m
  GroundMethod Method = GroundMethod::SommerfeldNorton;
  int16_t Radials = 0;      // reflection approximation only
  float RadialLength = 0;   // metres
  float RadialRadius = 0;   // metres
};

// A source the model proposes for its decks: a voltage on a wire segment.
constexpr int MaxProposedSources = 20;
struct ProposedSource {
  WireSegmentRef At;
  float Real = 1, Imaginary = 0;  // volts
};

struct ElectricalModel {
  // The frequency (MHz, 0: none) and sources a deck of the model is
  // proposed with: those of an imported deck, or the deck dialog's last.
  float ProposedMHz = 0;
  int16_t SourceCount = 0;
  ProposedSource Sources[MaxProposedSources];
  MaterialRecord Material;
  int16_t LoadCount = 0;
  LoadRecord Loads[MaxLoads];
  int16_t LineCount = 0;
  LineRecord Lines[MaxLines];
  GroundRecord Ground;
  // Lines of a newer file version, written back as read, and that version.
  int16_t KeptVersion = 0;
  int16_t KeptCount = 0;
  char Kept[MaxKeptLines][MaxKeptLineBytes] = {};
};

// The conductivity of a material in S/m (0 for a perfect conductor).
float MaterialConductivity(const MaterialRecord& material);
// Whether the model holds anything electrical beyond perfect wires in free
// space (a model without it needs no `.elec` file).
bool HasElectricalItems(const ElectricalModel& electrical);

// A real-ground preset: its name, relative permittivity and conductivity.
struct GroundPreset {
  const char* Name;
  float Permittivity;
  float Conductivity;
};
constexpr GroundPreset GroundPresets[] = {
    {"average", 13, 0.005f}, {"poor", 5, 0.001f},   {"very-good", 20, 0.03f},
    {"sea-water", 80, 5},    {"fresh-water", 80, 0.001f},
};
struct MaterialName {
  const char* Name;
  MaterialKind Kind;
  float Conductivity;
};
constexpr MaterialName MaterialNames[] = {
    {"perfect", MaterialKind::Perfect, 0},          {"copper", MaterialKind::Copper, 5.8e7f},
    {"aluminium", MaterialKind::Aluminium, 3.5e7f}, {"brass", MaterialKind::Brass, 1.6e7f},
    {"stainless-steel", MaterialKind::StainlessSteel, 1.4e6f},
};
// "copper", ... or "" for a conductivity of its own.
const char* MaterialKindName(MaterialKind kind);
// "real ground: permittivity 13, conductivity 0.005 S/m, Sommerfeld-Norton,
// connected" (with the radial screen when it has one).
std::string RealGroundText(const GroundRecord& ground);
// A real as the texts about the model write it (%g).
std::string ShortNumber(float value);

// The ranges every entry of an electrical value keeps to (the table, the
// command line); the checks report what a hand-edited file puts outside.
struct ValueRange {
  long double Low;
  long double High;
  bool Holds(long double value) const { return value >= Low && value <= High; }
};
constexpr ValueRange ResistanceRange{0, 1e9L};      // ohms (per metre)
constexpr ValueRange ReactanceRange{-1e9L, 1e9L};   // ohms
constexpr ValueRange InductanceRange{0, 1e3L};      // henries (per metre)
constexpr ValueRange CapacitanceRange{0, 1e3L};     // farads (per metre)
constexpr ValueRange LineImpedanceRange{-1e6L, 1e6L};  // ohms, 0 refused
constexpr ValueRange LineLengthRange{0, 1e6L};      // metres
constexpr ValueRange ShuntRange{-1e3L, 1e3L};       // siemens
constexpr ValueRange MaterialConductivityRange{1e-6L, 1e10L};  // S/m
constexpr ValueRange PermittivityRange{1, 1000};    // relative
constexpr ValueRange GroundConductivityRange{1e-6L, 1e4L};  // S/m
constexpr ValueRange RadialCountRange{1, 1000};
constexpr ValueRange RadialLengthRange{1e-3L, 1e5L};  // metres
constexpr ValueRange RadialRadiusRange{1e-6L, 1};     // metres
