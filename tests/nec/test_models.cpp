/*
 * Fills the global Model with elements, runs nec2c on a deck file and reads figures out of the
 * text it prints. AddWire and AddPlate append an element and segment it at once, so settings the
 * segmentation uses must be in Model beforehand. RunEngine joins nec2c's output and log into one
 * string; the functions that read it look for a table's heading and match rows only behind it. A
 * missing heading shows as false, zero or an empty list.
 */
#include "tests/nec/test_models.h"

#include <sys/wait.h>

#include <cstdlib>
#include <regex>

#include "platform/files.h"
#include "segmentation/count.h"
#include "segmentation/segment.h"

int AddWire(Vector3 from, Vector3 to, float radiusStart, float radiusEnd) {
  // The old count is the new element's index: it also picks the chord arrays and goes back to the
  // caller, who must leave room in Model.
  int n = Model.ElementCount++;
  MajorElement& e = Model.Elements[n];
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
  OrderPlateNodes(e);
  SegmentElement(e, Model.ChordsA[n], Model.ChordsB[n], true);
  return n;
}

int ModelSegments() { return SegmentTotal(Model); }

EngineRun RunEngine(const std::string& deckPath) {
  EngineRun run;
  const std::string outPath = deckPath + ".out";
  const std::string command =
      "nec2c -i '" + deckPath + "' -o '" + outPath + "' >'" + outPath + ".log' 2>&1";
  int status = std::system(command.c_str());
  // -1 means the shell was ended by a signal or never started; a nec2c that is not found gives the
  // shell's 127.
  run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::string log;
  ReadWholeFile(outPath + ".log", log);
  ReadWholeFile(outPath, run.Output);
  run.Output += log;
  std::smatch match;
  if (std::regex_search(run.Output, match, std::regex("TOTAL SEGMENTS USED: *([0-9]+)"))) {
    run.TotalSegments = std::stoi(match[1]);
  }
  return run;
}

bool EngineSegmentCentre(const std::string& output, int segment, Vector3& centre) {
  size_t at = output.find("SEGMENTATION DATA");
  if (at == std::string::npos) return false;
  // The blank required after the number keeps segment 1 from matching the row of segment 11.
  std::regex row("\\n *" + std::to_string(segment) +
                 " +(-?[0-9.]+) +(-?[0-9.]+) +(-?[0-9.]+) +[0-9.]+ ");
  std::smatch match;
  std::string rest = output.substr(at);
  if (!std::regex_search(rest, match, row)) return false;
  centre = {std::stof(match[1]), std::stof(match[2]), std::stof(match[3])};
  return true;
}

bool EngineFirstSource(const std::string& output, int& tag, int& segment) {
  size_t at = output.find("ANTENNA INPUT PARAMETERS");
  if (at == std::string::npos) return false;
  std::smatch match;
  std::string rest = output.substr(at);
  if (!std::regex_search(rest, match, std::regex("\\n +([0-9]+) +([0-9]+) +-?[0-9]\\.[0-9]+E"))) {
    return false;
  }
  tag = std::stoi(match[1]);
  segment = std::stoi(match[2]);
  return true;
}

int EngineSourceCount(const std::string& output) {
  size_t at = output.find("ANTENNA INPUT PARAMETERS");
  if (at == std::string::npos) return 0;
  // Without the second heading find gives npos, and the count then reaches past the end, so the
  // table runs to the end of the text.
  const std::string table = output.substr(at, output.find("CURRENTS AND LOCATION", at) - at);
  const std::regex row("\\n +[0-9]+ +[0-9]+ +-?[0-9]\\.[0-9]+E");
  return static_cast<int>(std::distance(std::sregex_iterator(table.begin(), table.end(), row),
                                        std::sregex_iterator()));
}

std::vector<EngineSegment> EngineSegments(const std::string& output) {
  std::vector<EngineSegment> segments;
  size_t at = output.find("SEGMENTATION DATA");
  if (at == std::string::npos) return segments;
  const std::string number = " +(-?[0-9.]+)";
  // Groups 2 to 4 are the centre, 5 the length and 8 the radius; 6 and 7 are matched but not used,
  // and the integer between groups 9 and 10 is not captured.
  const std::regex row("\\n +([0-9]+)" + number + number + number + number + number + number +
                       number + " +(-?[0-9]+) +[0-9]+ +(-?[0-9]+) +([0-9]+)");
  const std::string rest = output.substr(at, output.find("DATA CARD", at) - at);
  for (std::sregex_iterator it(rest.begin(), rest.end(), row), end; it != end; ++it) {
    const std::smatch& m = *it;
    EngineSegment s;
    s.Number = std::stoi(m[1]);
    s.Centre = {std::stof(m[2]), std::stof(m[3]), std::stof(m[4])};
    s.Length = std::stof(m[5]);
    s.Radius = std::stof(m[8]);
    s.Before = std::stoi(m[9]);
    s.After = std::stoi(m[10]);
    s.Tag = std::stoi(m[11]);
    segments.push_back(s);
  }
  return segments;
}

// The result points into the caller's vector and holds only while that vector is unchanged.
const EngineSegment* FindEngineSegment(const std::vector<EngineSegment>& segments, int tag,
                                       int segment) {
  int seen = 0;
  for (const EngineSegment& s : segments) {
    // seen rises only on the wanted tag: with tags 5, 7, 5, segment 2 of tag 5 is the third entry.
    // Segments count from 1, so 0 finds nothing.
    if (s.Tag == tag && ++seen == segment) return &s;
  }
  return nullptr;
}
