/*
 * Fills the global model store with small wires and plates, and runs decks through nec2c to
 * compare with them. The Add functions append an element and segment it at once. RunEngine()
 * collects the engine's text, and the Engine functions each parse such a text afresh with
 * ParseNecOutput(), so they keep no state between calls.
 */
#include "tests/support/test_models.h"

#include <sys/wait.h>

#include <cstdlib>

#include "compute/nec_output_parser.h"
#include "platform/files.h"
#include "segmentation/count.h"
#include "segmentation/segment.h"

int AddWire(Vector3 from, Vector3 to, float radiusStart, float radiusEnd) {
  int n = Model.ElementCount++;
  MajorElement& e = Model.Elements[n];
  // The slot may still hold an element from an earlier model, so it is reset before it is filled.
  e = MajorElement();
  e.NodeCount = 2;
  e.Nodes[0] = from;
  e.Nodes[1] = to;
  e.Wire.RadiusStart = radiusStart;
  e.Wire.RadiusEnd = radiusEnd;
  SegmentElement(e, Model.ChordsA[n], Model.ChordsB[n], true);
  return n;
}

int AddPlate(std::initializer_list<Vector3> nodes) {
  int n = Model.ElementCount++;
  MajorElement& e = Model.Elements[n];
  e = MajorElement();
  e.NodeCount = static_cast<int16_t>(nodes.size());
  int k = 0;
  for (const Vector3& node : nodes) e.Nodes[k++] = node;
  // Ordering comes first, because the segmentation works on the nodes as they are stored.
  OrderPlateNodes(e);
  SegmentElement(e, Model.ChordsA[n], Model.ChordsB[n], true);
  return n;
}

int ModelSegments() { return SegmentTotal(Model); }

// The path is put between single quotes for the shell, so it must not contain one itself. The
// listing and the log are written next to the deck.
EngineRun RunEngine(const std::string& deckPath) {
  EngineRun run;
  const std::string outPath = deckPath + ".out";
  const std::string command =
      "nec2c -i '" + deckPath + "' -o '" + outPath + "' >'" + outPath + ".log' 2>&1";
  int status = std::system(command.c_str());
  run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::string log;
  ReadWholeFile(outPath + ".log", log);
  ReadWholeFile(outPath, run.Output);
  run.Output += log;
  // Without this line the run got no segment total, and TotalSegments keeps its -1.
  if (run.Output.find("TOTAL SEGMENTS USED") != std::string::npos) {
    run.TotalSegments = ParseNecOutput(run.Output).SegmentCount;
  }
  return run;
}

// `centre` is left as it was when no row has this number.
bool EngineSegmentCentre(const std::string& output, int segment, Vector3& centre) {
  for (const SegmentGeometry& s : ParseNecOutput(output).Segments) {
    if (s.Number != segment) continue;
    centre = {static_cast<float>(s.X), static_cast<float>(s.Y), static_cast<float>(s.Z)};
    return true;
  }
  return false;
}

bool EngineFirstSource(const std::string& output, int& tag, int& segment) {
  const NecResults results = ParseNecOutput(output);
  if (results.Computations.empty() || results.Computations[0].Sources.empty()) return false;
  tag = results.Computations[0].Sources[0].Tag;
  segment = results.Computations[0].Sources[0].Segment;
  return true;
}

int EngineSourceCount(const std::string& output) {
  const NecResults results = ParseNecOutput(output);
  return results.Computations.empty() ? 0 : static_cast<int>(results.Computations[0].Sources.size());
}

std::vector<EngineSegment> EngineSegments(const std::string& output) { return ParseNecOutput(output).Segments; }

// Counts the rows of the tag in listing order: with tags 1, 1, 2, 2, segment 2 of tag 2 is the
// fourth row. The pointer leads into `segments` and lasts only as long as that vector.
const EngineSegment* FindEngineSegment(const std::vector<EngineSegment>& segments, int tag,
                                       int segment) {
  int seen = 0;
  for (const EngineSegment& s : segments) {
    if (s.Tag == tag && ++seen == segment) return &s;
  }
  return nullptr;
}
