// Small models for the deck tests, put into the model store directly.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "compute/nec_results.h"
#include "model/store.h"

// Appends a wire element and segments it; returns its number.
int AddWire(Vector3 from, Vector3 to, float radiusStart, float radiusEnd);
// Appends a plate element, orders its nodes and segments it (corner chosen);
// returns its number. The element stays as it is when it cannot be segmented.
int AddPlate(std::initializer_list<Vector3> nodes);
// The distinct span list rebuilt; the model's NEC segment total.
int ModelSegments();

// Result of running a deck through nec2c.
struct EngineRun {
  int ExitStatus = -1;
  std::string Output;
  int TotalSegments = -1;  // "TOTAL SEGMENTS USED", -1 when absent
};
EngineRun RunEngine(const std::string& deckPath);

// What the program's own reader of nec2c's output reads of it.
// The centre of segment `segment` in nec2c's segmentation data.
bool EngineSegmentCentre(const std::string& output, int segment, Vector3& centre);
// Tag and absolute segment of the first source in nec2c's input parameters.
bool EngineFirstSource(const std::string& output, int& tag, int& segment);
// The sources of the first computation's input parameters.
int EngineSourceCount(const std::string& output);

// nec2c's segmentation data: one row per segment, I- and I+ 0 at a free end.
using EngineSegment = SegmentGeometry;
std::vector<EngineSegment> EngineSegments(const std::string& output);
// Segment `segment` (from 1) of tag `tag` as NEC counts it, or nullptr.
const EngineSegment* FindEngineSegment(const std::vector<EngineSegment>& segments, int tag,
                                       int segment);
