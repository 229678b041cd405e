// The junctions: ends closer than the tolerance gathered, and the rules on
// the ends that meet at each (how many, and the step of their lengths).
#include <algorithm>
#include <numeric>

#include "checks/geometry_checks.h"
#include "checks/parallel_parts.h"
#include "checks/point_grid.h"
#include "checks/segment_ends.h"

namespace {

template <typename Parents>
int Root(Parents& parent, int k) {
  while (parent[k] != k) k = parent[k] = parent[parent[k]];
  return k;
}

const Vector3& EndOf(const NecSegments& segments, size_t end) {
  return end % 2 == 0 ? segments[end / 2].From : segments[end / 2].To;
}

bool SamePlace(const Vector3& p, const Vector3& q) { return p.x == q.x && p.y == q.y && p.z == q.z; }

// The fast form: an end at the very place of the end before it (a segment
// starting where the one before ends) is that end's point, since what is
// near the one is near the other; the points' near pairs are found on
// several threads and joined here.
Junctions JunctionsOfPoints(const NecSegments& segments, long double tolerance, int partsWanted) {
  const size_t ends = 2 * segments.size();
  const int parts = PartCount(ends, 65536, partsWanted);
  std::vector<size_t> firstPoint(static_cast<size_t>(parts) + 1, 0);
  auto isNewPoint = [&](size_t k) { return k == 0 || !SamePlace(EndOf(segments, k), EndOf(segments, k - 1)); };
  RunParts(parts, [&](int part) {
    size_t points = 0;
    for (size_t k = PartStart(ends, parts, part), stop = PartStart(ends, parts, part + 1); k < stop; ++k) {
      points += isNewPoint(k);
    }
    firstPoint[part + 1] = points;
  });
  for (int part = 0; part < parts; ++part) firstPoint[part + 1] += firstPoint[part];
  UnsetVector<Vector3> points(firstPoint[parts]);
  RunParts(parts, [&](int part) {
    size_t at = firstPoint[part];
    for (size_t k = PartStart(ends, parts, part), stop = PartStart(ends, parts, part + 1); k < stop; ++k) {
      if (isNewPoint(k)) points[at++] = EndOf(segments, k);
    }
  });
  UnsetVector<int> parent(points.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (const auto& run : NearPointPairs(points, tolerance, partsWanted)) {
    for (const auto& [p, q] : run) parent[Root(parent, p)] = Root(parent, q);
  }
  // The joining done, every point's root is read on threads; junctions are
  // numbered in the order of their first points, which is that of their
  // first ends.
  const size_t count = points.size();
  const int pointParts = PartCount(count, 32768, partsWanted);
  UnsetVector<int> root(count);
  RunParts(pointParts, [&](int part) {
    for (size_t p = PartStart(count, pointParts, part), stop = PartStart(count, pointParts, part + 1); p < stop; ++p) {
      int r = static_cast<int>(p);
      while (parent[r] != r) r = parent[r];
      root[p] = r;
    }
  });
  Junctions junctions;
  UnsetVector<int> number(count, -1);
  for (size_t p = 0; p < count; ++p) {
    if (number[root[p]] < 0) number[root[p]] = junctions.Count++;
  }
  junctions.Of.resize(ends);
  RunParts(parts, [&](int part) {
    int point = static_cast<int>(firstPoint[part]) - 1;
    for (size_t k = PartStart(ends, parts, part), stop = PartStart(ends, parts, part + 1); k < stop; ++k) {
      point += isNewPoint(k);
      junctions.Of[k] = number[root[point]];
    }
  });
  return junctions;
}

}  // namespace

Junctions FindJunctions(const NecSegments& segments, long double tolerance, CheckWork work, int parts) {
  const double toleranceSquared = static_cast<double>(tolerance * tolerance);
  if (work == CheckWork::Fast && toleranceSquared > 0 && !segments.empty()) {
    return JunctionsOfPoints(segments, tolerance, parts);
  }
  std::vector<Vector3> ends;
  ends.reserve(2 * segments.size());
  for (const NecWireSegment& s : segments) {
    ends.push_back(s.From);
    ends.push_back(s.To);
  }
  std::vector<int> parent(ends.size());
  std::iota(parent.begin(), parent.end(), 0);
  ForNeighbourPairs(MakePointGrid(ends, tolerance, work), [&](int p, int q) {
    if (Near(ends[p], ends[q], toleranceSquared)) parent[Root(parent, p)] = Root(parent, q);
  });
  Junctions junctions;
  junctions.Of.assign(ends.size(), -1);
  std::vector<int> number(ends.size(), -1);
  for (size_t k = 0; k < ends.size(); ++k) {
    const int root = Root(parent, static_cast<int>(k));
    if (number[root] < 0) number[root] = junctions.Count++;
    junctions.Of[k] = number[root];
  }
  return junctions;
}

namespace {

// The ends of one junction: how many, the shortest and the longest of their
// segments (the first of equals), and the first end.
struct Meeting {
  int Ends = 0;
  int Shortest = -1, Longest = -1;
  int FirstEnd = -1;
};

void MeetEnd(const NecSegments& segments, Meeting& m, size_t end) {
  const int k = static_cast<int>(end / 2);
  if (m.Ends++ == 0) m.FirstEnd = static_cast<int>(end);
  if (m.Shortest < 0 || segments[k].Length < segments[m.Shortest].Length) m.Shortest = k;
  if (m.Longest < 0 || segments[k].Length > segments[m.Longest].Length) m.Longest = k;
}

// What a junction breaks, placed at `end`, its first.
void JunctionFindings(const NecSegments& segments, const Meeting& m, size_t end, std::vector<Finding>& out) {
  const NecWireSegment& shortest = segments[m.Shortest];
  const NecWireSegment& longest = segments[m.Longest];
  if (m.Ends > JunctionEndLimit) {
    Finding f{Severity::Warning, Rule::CrowdedJunction, shortest.Element};
    f.Measured = m.Ends;
    f.Limit = JunctionEndLimit;
    f.Where = EndPoint(segments[end / 2], static_cast<int>(end % 2));
    out.push_back(f);
  }
  if (shortest.Length > 0 && longest.Length > LengthStepLimit * shortest.Length) {
    Finding f{Severity::Warning, Rule::LengthStep, shortest.Element, WireSegmentNumber(shortest), longest.Element};
    f.Measured = longest.Length / shortest.Length;
    f.Limit = LengthStepLimit;
    f.Where = EndPoint(segments[end / 2], static_cast<int>(end % 2));
    out.push_back(f);
  }
}

}  // namespace

void CheckJunctions(const NecSegments& segments, const Junctions& junctions, Findings& findings, CheckWork work,
                    int partsWanted) {
  std::vector<Finding> found;
  if (work == CheckWork::Plain) {
    std::vector<Meeting> meetings(junctions.Count);
    for (size_t end = 0; end < junctions.Of.size(); ++end) MeetEnd(segments, meetings[junctions.Of[end]], end);
    for (size_t end = 0; end < junctions.Of.size(); ++end) {
      Meeting& m = meetings[junctions.Of[end]];
      if (m.Ends == 0) continue;  // reported at its first end
      JunctionFindings(segments, m, end, found);
      m.Ends = 0;
    }
    for (const Finding& f : found) AddFinding(findings, f);
    return;
  }
  // Each part takes a run of the junctions, meeting their ends in order;
  // junctions are numbered in the order of their first ends, so the parts'
  // findings in part order are those of the plain form.
  const size_t count = static_cast<size_t>(junctions.Count);
  const int parts = PartCount(count, 16384, partsWanted);
  UnsetVector<Meeting> meetings(count);
  std::vector<std::vector<Finding>> foundIn(static_cast<size_t>(parts));
  RunParts(parts, [&](int part) {
    const size_t first = PartStart(count, parts, part), last = PartStart(count, parts, part + 1);
    for (size_t j = first; j < last; ++j) meetings[j] = Meeting{};
    for (size_t end = 0; end < junctions.Of.size(); ++end) {
      const size_t j = static_cast<size_t>(junctions.Of[end]);
      if (j >= first && j < last) MeetEnd(segments, meetings[j], end);
    }
    std::vector<Finding> some;
    for (size_t j = first; j < last; ++j) JunctionFindings(segments, meetings[j], meetings[j].FirstEnd, some);
    foundIn[part] = std::move(some);
  });
  for (const std::vector<Finding>& some : foundIn) {
    for (const Finding& f : some) AddFinding(findings, f);
  }
}
