// The model store: the one in-memory copy of the antenna model that every
// command reads and changes, plus the few values shared across commands.
#pragma once

#include <cstdint>
#include <string>

#include "model/electrical.h"

struct Vector3 {
  float x = 0, y = 0, z = 0;
};

constexpr int MaxElements = 160;
constexpr int MaxNodes = 10;
constexpr int MaxChords = 50;
constexpr int MaxBoundaryPoints = 300;
constexpr int MajorElementBytes = 278;

// Bytes 4..27 of a record: which variant is valid follows from NodeCount
// alone (2: wire, 3..10: plate); both share the same bytes.
struct WireFields {
  float RadiusStart;
  float RadiusEnd;
  uint8_t Unused[4];
  Vector3 WireVector;  // Nodes[0] - Nodes[1]
};
struct PlateFields {
  Vector3 AxisU;  // unit vector from the centroid towards node 0
  Vector3 AxisV;  // unit vector in the plane, perpendicular to AxisU
};

struct MajorElement {
  int16_t NodeCount = 2;
  int16_t StartCorner = 0;
  union {
    WireFields Wire;
    PlateFields Plate;
  };
  uint8_t Subdivisions[MaxNodes] = {};
  Vector3 Spans[MaxNodes] = {};
  Vector3 Nodes[MaxNodes] = {};
  // A wire's own segment count (1..255), kept whatever the nominal length;
  // 0: the nominal length gives it. Not part of the .he record: NAME.elec
  // holds it.
  uint8_t FixedSegments = 0;

  MajorElement() : Plate{} {}
  bool IsWire() const { return NodeCount == 2; }
};
static_assert(sizeof(WireFields) == 24 && sizeof(PlateFields) == 24);

// A point on a plate's boundary: point `Point` of span `Span`.
struct BoundaryPointRef {
  uint8_t Span = 0;
  uint8_t Point = 0;
};

// One chord family of one element. Chords are numbered from 1; entry 0 of
// each array is unused.
struct ChordTable {
  int16_t ChordCount = 0;
  uint8_t ChordSegments[MaxChords + 1] = {};
  BoundaryPointRef ChordStart[MaxChords + 1] = {};
  BoundaryPointRef ChordEnd[MaxChords + 1] = {};
};

struct ModelStore {
  MajorElement Elements[MaxElements];
  ChordTable ChordsA[MaxElements];
  ChordTable ChordsB[MaxElements];
  int16_t ElementCount = 0;
  int16_t CurrentElement = 0;
  float NominalSegmentLength = 0;
  bool SegmentLengthGiven = false;
  bool ModelSaved = true;
  ElectricalModel Electrical;  // material, loads, lines, ground
};

// A sweep range asked for a deck, kept for the run.
struct RememberedSweep {
  std::string Deck;  // the deck's path; "" for a free place
  double StartMHz = 0, StopMHz = 0;
  int Steps = 0;
  bool KeepPattern = false;
};
constexpr int RememberedSweeps = 8;

// Values owned by the shell that commands read and set.
struct ShellValues {
  std::string ProgramDirectory;
  std::string ModelDirectory;
  std::string NecDirectory;
  std::string GraphicsDriverDirectory;
  std::string FormatLetters = "SC";  // NEC data-format answer letters, default first
  float ReferenceOhms = 50;          // impedance VSWR is computed against
  // Where sweep pieces and optimiser evaluations compute: "local", "slurm"
  // or "slurm:PARTITION"; and the cluster's job directory for the run.
  std::string PiecesRunOn = "local";
  std::string ClusterDirectory;
  std::string ModelName;
  // The last sweeps of the run, newest first: a deck's next sweep proposes
  // its last range.
  RememberedSweep Sweeps[RememberedSweeps];
};

// Parameters of the rigid transforms, kept at the last values entered.
struct TransformValues {
  Vector3 TranslationVector{0, 0, 0};
  Vector3 RotationAxisPoint{0, 0, 0};
  Vector3 RotationTowardsPoint{0, 0, 1};
  float RotationAngle = 0;
  Vector3 MirrorPlane{0, 0, 0};  // azimuth (deg), polar angle (deg), distance (m)
};

extern ModelStore Model;
extern ShellValues Shell;
extern TransformValues Transforms;

// Puts the store, the shell values and the transform values back to their
// start-up state (used at start-up and by every test).
void ResetModelStore();

// Makes the first `count` records and their chord tables, segmented at
// `length`, the whole model (without loads, lines or ground); the last of
// them becomes the current element.
void ReplaceModelElements(const MajorElement* records, const ChordTable* chordsA,
                          const ChordTable* chordsB, int count, float length);

// Whether the model needs NAME.elec: electrical items, or a wire element
// that keeps its own segment count.
bool NeedsElectricalFile(const ModelStore& model);
// How many wire elements keep their own segment count.
int FixedSegmentElements(const ModelStore& model);

int16_t LastSpanIndex(int nodeCount);
int16_t SpanCount(int nodeCount);
// Removes element n, moving the later records and their chord tables down.
void DeleteElement(int n);

// The loads and lines that follow the elements' segmentation, as store
// operations (model/electrical.cpp).
struct ElectricalChanges {
  int Moved = 0;    // items now on another segment number, at the same point
  int Removed = 0;  // items whose element is gone or no longer a wire
};
// Puts every load and line whose element was cut into another number of
// segments on the segment that holds its old point; items on an element
// that is no longer a wire are removed.
ElectricalChanges FollowSegmentation();
// Removes the items on element n and renumbers those on later elements, as
// DeleteElement moves the records; returns how many were removed.
int RemoveElectricalItemsOf(int n);
// Copies the loads of elements first..last (and the lines with both ends
// among them) to the elements `offset` places on; false when the tables are
// full (what fits is copied).
bool CopyElectricalItems(int first, int last, int offset);
// Adds the loads and lines of a merged model whose elements start at
// element `first`; false when the tables are full (nothing is added).
bool MergeElectricalItems(const ElectricalModel& merged, int first);
