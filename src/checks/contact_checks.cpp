// The contact rules: crossings, ends on spans and overlaps, over the pairs
// of segments whose boxes share a cell of the grid.
#include <algorithm>
#include <cmath>

#include "checks/geometry_checks.h"
#include "checks/parallel_parts.h"
#include "checks/point_grid.h"
#include "checks/segment_ends.h"
#include "segmentation/geometry.h"

namespace {

// Closest points of two segments: parameters s along a and t along b, in
// 0..1, and their distance.
struct Closest {
  long double S = 0, T = 0, Distance = 0;
  Vector3 Where;
};

Closest ClosestPoints(const NecWireSegment& a, const NecWireSegment& b) {
  Vector3 u, v, w;
  Subtract(a.To, a.From, u);
  Subtract(b.To, b.From, v);
  Subtract(a.From, b.From, w);
  const long double uu = Dot(u, u), vv = Dot(v, v), uv = Dot(u, v);
  const long double uw = Dot(u, w), vw = Dot(v, w);
  const long double denominator = uu * vv - uv * uv;
  long double s = 0, t = 0;
  if (denominator > 1e-12L * uu * vv) s = std::clamp((uv * vw - vv * uw) / denominator, 0.0L, 1.0L);
  t = (uv * s + vw) / vv;
  if (t < 0 || t > 1) {
    t = std::clamp(t, 0.0L, 1.0L);
    s = std::clamp((uv * t - uw) / uu, 0.0L, 1.0L);
  }
  Closest c;
  c.S = s;
  c.T = t;
  Vector3 pa, pb, d;
  PointAlong(a.From, u, s, pa);
  PointAlong(b.From, v, t, pb);
  Subtract(pa, pb, d);
  c.Distance = Length(d);
  c.Where = pa;
  return c;
}

// The length over which b runs along a, within the tolerance; 0 when the
// two are not parallel.
long double OverlapLength(const NecWireSegment& a, const NecWireSegment& b, long double tolerance) {
  Vector3 u, v, cross;
  Subtract(a.To, a.From, u);
  Subtract(b.To, b.From, v);
  Cross(u, v, cross);
  if (Length(cross) > 1e-3L * a.Length * b.Length) return 0;
  if (DistanceToLine(b.From, a.From, a.To) >= tolerance) return 0;
  Vector3 w0, w1;
  Subtract(b.From, a.From, w0);
  Subtract(b.To, a.From, w1);
  const long double t0 = Dot(w0, u) / a.Length, t1 = Dot(w1, u) / a.Length;
  const long double from = std::max(0.0L, std::min(t0, t1));
  const long double to = std::min(a.Length, std::max(t0, t1));
  return to - from;
}

// What the contact test finds for a pair of segments: nothing, or a
// finding (an overlap's length to be added up over the pair's segments).
struct Contact {
  bool Found = false;
  Finding About;
};

Contact ClassifyPair(const NecWireSegment& a, const NecWireSegment& b, long double tolerance) {
  Contact contact;
  if (a.Length <= 0 || b.Length <= 0) return contact;
  // Two straight segments joined at an end meet nowhere else unless they
  // lie along one another.
  const bool joined = ShareAnEnd(a, b, static_cast<double>(tolerance * tolerance));
  Closest c;
  if (!joined) {
    c = ClosestPoints(a, b);
    if (c.Distance >= tolerance) return contact;
  }
  const long double overlap = OverlapLength(a, b, tolerance);
  if (joined && overlap <= tolerance) return contact;
  if (joined) c.Where = a.From;
  contact.Found = true;
  Finding& f = contact.About;
  if (overlap > tolerance) {
    const NecWireSegment& low = a.Element <= b.Element ? a : b;
    const NecWireSegment& high = a.Element <= b.Element ? b : a;
    f = {Severity::Warning, Rule::Overlap, high.Element, WireSegmentNumber(high), low.Element};
    f.Measured = overlap;
    f.Limit = tolerance;
    f.Where = c.Where;
    return contact;
  }
  const bool atEndOfA = std::min(c.S, 1 - c.S) * a.Length < tolerance;
  const bool atEndOfB = std::min(c.T, 1 - c.T) * b.Length < tolerance;
  if (atEndOfA && atEndOfB) {  // a junction of segment ends, which NEC connects
    contact.Found = false;
    return contact;
  }
  if (atEndOfA || atEndOfB) {
    const NecWireSegment& ending = atEndOfA ? a : b;
    const NecWireSegment& passing = atEndOfA ? b : a;
    const long double along = atEndOfA ? c.T : c.S;
    f = {Severity::Error, Rule::EndOnSpan, ending.Element, WireSegmentNumber(ending), passing.Element};
    f.Measured = std::min(along, 1 - along) * passing.Length;
    f.Limit = tolerance;
    f.Where = c.Where;
    return contact;
  }
  const NecWireSegment& low = a.Element <= b.Element ? a : b;
  const NecWireSegment& high = a.Element <= b.Element ? b : a;
  f = {Severity::Error, Rule::Crossing, low.Element, WireSegmentNumber(low), high.Element};
  f.Measured = c.Distance;
  f.Limit = tolerance;
  f.Where = c.Where;
  return contact;
}

// An overlap adds to the one listed for the same pair of elements; any
// other contact is listed once per rule and pair.
void RecordContact(const Contact& contact, Findings& findings) {
  if (!contact.Found) return;
  const Finding& f = contact.About;
  if (f.Kind == Rule::Overlap) {
    for (Finding& listed : findings.List) {
      if (listed.Kind == Rule::Overlap && listed.Element == f.Element && listed.Other == f.Other) {
        listed.Measured += f.Measured;
        return;
      }
    }
  }
  AddFinding(findings, f);
}

// RecordContact with the listed contacts found by their rule and pair of
// elements instead of by going through the list.
class ContactRecorder {
 public:
  // The rule and pair of elements of a contact finding; -1 for others.
  static int Key(const Finding& f) {
    const int kind = f.Kind == Rule::Overlap ? 0 : f.Kind == Rule::EndOnSpan ? 1 : f.Kind == Rule::Crossing ? 2 : -1;
    if (kind < 0 || f.Element < 0 || f.Element >= MaxElements || f.Other < 0 || f.Other >= MaxElements) return -1;
    return (kind * MaxElements + f.Element) * MaxElements + f.Other;
  }

  explicit ContactRecorder(Findings& findings) : findings_(findings), listed_(3 * MaxElements * MaxElements, -1) {
    for (size_t k = 0; k < findings.List.size(); ++k) {
      const Finding& f = findings.List[k];
      const int at = Key(f);
      if (at >= 0 && f.Computation == 0 && listed_[at] < 0) listed_[at] = static_cast<int>(k);
    }
  }

  void Record(const Contact& contact) {
    if (!contact.Found) return;
    const Finding& f = contact.About;
    const int at = Key(f);
    if (at < 0) {
      RecordContact(contact, findings_);
      return;
    }
    if (listed_[at] >= 0) {
      if (f.Kind == Rule::Overlap) findings_.List[listed_[at]].Measured += f.Measured;
      return;
    }
    listed_[at] = static_cast<int>(findings_.List.size());
    ListFinding(findings_, f);
  }

 private:
  Findings& findings_;
  std::vector<int> listed_;
};

// Keeps what a run of the grid finds for the recorder: every overlap (their
// lengths are added up in order), but of the other contacts only the first
// of each rule and pair of elements, since the recorder keeps no later one.
void KeepContact(const Contact& contact, std::vector<int>& kept, std::vector<Contact>& found) {
  if (!contact.Found) return;
  if (contact.About.Kind != Rule::Overlap) {
    const int key = ContactRecorder::Key(contact.About);
    if (key >= 0) {
      if (std::find(kept.begin(), kept.end(), key) != kept.end()) return;
      kept.push_back(key);
    }
  }
  found.push_back(contact);
}

// The segment's bounding boxes, widened by the tolerance, overlap.
template <typename Segment>
bool BoxesMeet(const Segment& a, const Segment& b, float tolerance) {
  auto apart = [tolerance](float a0, float a1, float b0, float b1) {
    return std::max(a0, a1) + tolerance < std::min(b0, b1) ||
           std::max(b0, b1) + tolerance < std::min(a0, a1);
  };
  return !apart(a.From.x, a.To.x, b.From.x, b.To.x) && !apart(a.From.y, a.To.y, b.From.y, b.To.y) &&
         !apart(a.From.z, a.To.z, b.From.z, b.To.z);
}

struct Double3 {
  double x, y, z;
};
Double3 Minus(const Vector3& a, const Vector3& b) {
  return {static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y, static_cast<double>(a.z) - b.z};
}
double DotOf(const Double3& a, const Double3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Double3 CrossOf(const Double3& a, const Double3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The squared distance from p to the segment from `from` along `along`
// (1 / alongSquared given).
double SquaredToSegment(const Vector3& p, const Vector3& from, const Double3& along, double inverseSquared) {
  const Double3 w = Minus(p, from);
  const double t = std::clamp(DotOf(w, along) * inverseSquared, 0.0, 1.0);
  const Double3 d{w.x - t * along.x, w.y - t * along.y, w.z - t * along.z};
  return DotOf(d, d);
}

// A lower bound of the true distance between two segments, in double: the
// distance of their lines when the lines' closest points may lie on both
// segments, otherwise the least distance of an end to the other segment
// (the distance over the two parameters is convex, so it is least on the
// edge of their square). 0 when the segments are too near parallel for
// their lines' closest points to be placed safely.
template <typename Segment>
double DistanceAtLeast(const Segment& a, const Segment& b) {
  const Double3 u = Minus(a.To, a.From), v = Minus(b.To, b.From), w = Minus(a.From, b.From);
  const double uu = DotOf(u, u), vv = DotOf(v, v), uv = DotOf(u, v);
  const double uw = DotOf(u, w), vw = DotOf(v, w);
  const double denominator = uu * vv - uv * uv;
  if (!(denominator > 1e-6 * uu * vv)) return 0;
  const double s = (uv * vw - vv * uw) / denominator, t = (uu * vw - uv * uw) / denominator;
  constexpr double Margin = 1e-6;
  if (s > -Margin && s < 1 + Margin && t > -Margin && t < 1 + Margin) {
    const Double3 n = CrossOf(u, v);
    return std::fabs(DotOf(w, n)) / std::sqrt(DotOf(n, n));
  }
  const double inverseUU = 1 / uu, inverseVV = 1 / vv;
  return std::sqrt(std::min({SquaredToSegment(a.From, b.From, v, inverseVV), SquaredToSegment(a.To, b.From, v, inverseVV),
                             SquaredToSegment(b.From, a.From, u, inverseUU), SquaredToSegment(b.To, a.From, u, inverseUU)}));
}

// True when Classify would find nothing, shown in double with a wide
// margin: segments joined at an end that are far from parallel (they run
// along one another nowhere), or segments farther apart than the tolerance.
template <typename Segment>
bool NothingToClassify(const Segment& a, const Segment& b, long double tolerance, double toleranceSquared) {
  if (a.Length <= 0 || b.Length <= 0) return false;
  constexpr double Safe = 1.0001;  // far beyond the rounding of double here
  if (ShareAnEnd(a, b, toleranceSquared)) {
    const Double3 cross = CrossOf(Minus(a.To, a.From), Minus(b.To, b.From));
    const double parallel = 1e-3 * static_cast<double>(a.Length) * static_cast<double>(b.Length);
    return DotOf(cross, cross) > Safe * parallel * parallel;
  }
  return DistanceAtLeast(a, b) > Safe * static_cast<double>(tolerance);
}

// What the pair tests read of a segment, kept together so that the pairs of
// a cell are tested on a small copy instead of on records all over memory.
// The segment's lowest coordinates and its highest moved by the margin,
// as BoxesMeet computes them.
struct ContactPart {
  float Low[3] = {}, Reach[3] = {};
  Vector3 From, To;
  double Length = 0;
  int32_t Card = 0;
  int Index = 0;
  uint64_t FirstCell = 0;
};

// BoxesMeet of two parts.
bool PartBoxesMeet(const ContactPart& a, const ContactPart& b) {
  return !(a.Reach[0] < b.Low[0] || b.Reach[0] < a.Low[0] || a.Reach[1] < b.Low[1] || b.Reach[1] < a.Low[1] ||
           a.Reach[2] < b.Low[2] || b.Reach[2] < a.Low[2]);
}


// The contacts found among the pairs of one cell's segments (their parts in
// `here`, in increasing order), in the order ForSharedCellPairs visits them.
void ContactsOfCell(const NecSegments& segments, const std::vector<ContactPart>& here,
                    uint64_t cellKey, long double tolerance, std::vector<int>& kept, std::vector<Contact>& found) {
  const double toleranceSquared = static_cast<double>(tolerance * tolerance);
  for (size_t i = 0; i < here.size(); ++i) {
    const ContactPart& a = here[i];
    for (size_t j = i + 1; j < here.size(); ++j) {
      const ContactPart& b = here[j];
      if (!PartBoxesMeet(a, b) || a.Card == b.Card || FirstCommonCell(a.FirstCell, b.FirstCell) != cellKey) continue;
      if (NothingToClassify(a, b, tolerance, toleranceSquared)) continue;
      KeepContact(ClassifyPair(segments[a.Index], segments[b.Index], tolerance), kept, found);
    }
  }
}

// The cells a part of the grid's columns holds: each box entered in every
// cell of those columns it touches.
struct ColumnRun {
  uint64_t First = 0, Last = 0;  // columns from First up to (not with) Last
  uint64_t LowY = 0, LowZ = 0, RowsY = 1, RowsZ = 1;  // the cells along y and z of every box
  const uint32_t* Members = nullptr;                  // the segments whose boxes reach the run
  const uint32_t* MembersEnd = nullptr;
};

// Calls visit(x, y, z, k) for every cell of the run's columns that the box
// of segment k touches, for the run's members k (in increasing order).
template <typename Visit>
void ForCellsOfRun(const UnsetVector<ContactPart>& parts, const UnsetVector<uint64_t>& lastCells,
                   const ColumnRun& run, Visit visit) {
  for (const uint32_t* member = run.Members; member != run.MembersEnd; ++member) {
    const size_t k = *member;
    const uint64_t low = parts[k].FirstCell, high = lastCells[k];
    const uint64_t from = std::max<uint64_t>(ColumnOf(low), run.First), to = std::min<uint64_t>(ColumnOf(high) + 1, run.Last);
    for (uint64_t x = from; x < to; ++x) {
      for (uint64_t y = (low >> 21) & AxisMask; y <= ((high >> 21) & AxisMask); ++y) {
        for (uint64_t z = low & AxisMask; z <= (high & AxisMask); ++z) visit(x, y, z, k);
      }
    }
  }
}

// The segments whose boxes reach each run's columns (`spans`: each box's
// last column above its first), run after run and in increasing order
// within each; run r's start at start[r]. Counted and placed on threads.
void GatherRunMembers(const UnsetVector<uint64_t>& spans, const std::vector<uint64_t>& bounds, int parts,
                      UnsetVector<uint32_t>& members, std::vector<size_t>& start) {
  const size_t count = spans.size(), runs = bounds.size() - 1;
  auto runOf = [&](uint64_t column) {
    const auto after = std::upper_bound(bounds.begin() + 1, bounds.end(), column);
    return std::min(static_cast<size_t>(after - bounds.begin() - 1), runs - 1);
  };
  auto forRuns = [&](int part, auto visit) {
    for (size_t k = PartStart(count, parts, part), stop = PartStart(count, parts, part + 1); k < stop; ++k) {
      const size_t last = runOf(spans[k] >> 32);
      for (size_t r = runOf(spans[k] & 0xffffffffu); r <= last; ++r) visit(r, k);
    }
  };
  std::vector<size_t> at(static_cast<size_t>(parts) * runs, 0);
  RunParts(parts, [&](int part) { forRuns(part, [&](size_t r, size_t) { ++at[part * runs + r]; }); });
  start.assign(runs + 1, 0);
  size_t total = 0;
  for (size_t r = 0; r < runs; ++r) {
    start[r] = total;
    for (size_t part = 0; part < static_cast<size_t>(parts); ++part) {
      const size_t some = at[part * runs + r];
      at[part * runs + r] = total;
      total += some;
    }
  }
  start[runs] = total;
  members.resize(total);
  RunParts(parts, [&](int part) {
    forRuns(part, [&](size_t r, size_t k) { members[at[part * runs + r]++] = static_cast<uint32_t>(k); });
  });
}

// The contacts of the pairs whose first shared cell lies in the run's
// columns, in the order ForSharedCellPairs visits them. The cells are
// sorted as one word each, the cell counted within the run above the
// segment's place, when both fit in 64 bits.
std::vector<Contact> ContactsOfColumns(const NecSegments& segments,
                                       const UnsetVector<ContactPart>& parts,
                                       const UnsetVector<uint64_t>& lastCells, const ColumnRun& run,
                                       long double tolerance) {
  std::vector<Contact> found;
  std::vector<int> kept;
  std::vector<ContactPart> here;
  const int placeBits = BitsOf(parts.size() - 1);
  const uint64_t width = run.Last > run.First ? run.Last - run.First : 0;
  const int keyBits = BitsOf(width * run.RowsY * run.RowsZ);
  if (width == 0) return found;
  if (keyBits + placeBits <= 64) {
    size_t count = 0;
    ForCellsOfRun(parts, lastCells, run, [&](uint64_t, uint64_t, uint64_t, size_t) { ++count; });
    UnsetVector<uint64_t> keys(count), spare(count);
    size_t at = 0;
    ForCellsOfRun(parts, lastCells, run, [&](uint64_t x, uint64_t y, uint64_t z, size_t k) {
      keys[at++] = (((x - run.First) * run.RowsY + (y - run.LowY)) * run.RowsZ + (z - run.LowZ)) << placeBits | k;
    });
    RadixSortKeys(keys, spare, placeBits, placeBits + keyBits);
    const uint64_t placeMask = placeBits == 0 ? 0 : ~uint64_t{0} >> (64 - placeBits);
    for (size_t begin = 0; begin < keys.size();) {
      const uint64_t dense = keys[begin] >> placeBits;
      const uint64_t z = dense % run.RowsZ + run.LowZ, y = dense / run.RowsZ % run.RowsY + run.LowY,
                     x = dense / run.RowsZ / run.RowsY + run.First;
      here.clear();
      size_t end = begin;
      for (; end < keys.size() && keys[end] >> placeBits == dense; ++end) here.push_back(parts[keys[end] & placeMask]);
      ContactsOfCell(segments, here, x << 42 | y << 21 | z, tolerance, kept, found);
      begin = end;
    }
    return found;
  }
  std::vector<std::pair<uint64_t, int>> items;
  ForCellsOfRun(parts, lastCells, run, [&](uint64_t x, uint64_t y, uint64_t z, size_t k) {
    items.emplace_back(x << 42 | y << 21 | z, static_cast<int>(k));
  });
  std::sort(items.begin(), items.end());
  for (size_t begin = 0; begin < items.size();) {
    const uint64_t cellKey = items[begin].first;
    here.clear();
    size_t end = begin;
    for (; end < items.size() && items[end].first == cellKey; ++end) here.push_back(parts[items[end].second]);
    ContactsOfCell(segments, here, cellKey, tolerance, kept, found);
    begin = end;
  }
  return found;
}

// A box around a segment, widened by the margin on every side.
void WidenedBox(const NecWireSegment& s, float margin, Vector3& low, Vector3& high) {
  low = {std::min(s.From.x, s.To.x) - margin, std::min(s.From.y, s.To.y) - margin, std::min(s.From.z, s.To.z) - margin};
  high = {std::max(s.From.x, s.To.x) + margin, std::max(s.From.y, s.To.y) + margin,
          std::max(s.From.z, s.To.z) + margin};
}


// The median and the longest of the segments' lengths, found from their
// lengths rounded to double: rounding keeps their order, so the median is
// the one of the right rank among those that round to the median double.
void MedianAndLongest(const NecSegments& segments, int partsWanted, long double& median, long double& longest) {
  const size_t count = segments.size(), rank = count / 2;
  const int parts = PartCount(count, 32768, partsWanted);
  UnsetVector<double> rounded(count);
  std::vector<long double> longestOf(static_cast<size_t>(parts), segments[0].Length);
  RunParts(parts, [&](int part) {
    long double most = segments[0].Length;
    for (size_t k = PartStart(count, parts, part), stop = PartStart(count, parts, part + 1); k < stop; ++k) {
      rounded[k] = static_cast<double>(segments[k].Length);
      most = std::max(most, segments[k].Length);
    }
    longestOf[part] = most;
  });
  longest = *std::max_element(longestOf.begin(), longestOf.end());
  std::nth_element(rounded.begin(), rounded.begin() + static_cast<long>(rank), rounded.end());
  const double middle = rounded[rank];
  size_t below = 0;
  std::vector<long double> tied;
  for (const NecWireSegment& s : segments) {
    const double d = static_cast<double>(s.Length);
    below += d < middle;
    if (d == middle) tied.push_back(s.Length);
  }
  std::nth_element(tied.begin(), tied.begin() + static_cast<long>(rank - below), tied.end());
  median = tied[rank - below];
}

// The fast contact test: the grid MakeBoxGrid makes, its columns split into
// parts of about equal numbers of cell entries tested side by side; what
// they find is recorded in part order, the order of the plain form.
void CheckContactsInParts(const NecSegments& segments, long double tolerance, long double cellSize,
                          Findings& findings, int partsWanted) {
  const size_t count = segments.size();
  const float margin = static_cast<float>(tolerance);
  const int parts = PartCount(count, 16384, partsWanted);
  // The frame: the lowest and highest box corners are the lowest and
  // highest ends moved by the margin.
  std::vector<Vector3> lows(static_cast<size_t>(parts), segments[0].From), highs(lows);
  RunParts(parts, [&](int part) {
    Vector3 low = segments[0].From, high = low;
    for (size_t k = PartStart(count, parts, part), stop = PartStart(count, parts, part + 1); k < stop; ++k) {
      for (const Vector3& p : {segments[k].From, segments[k].To}) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      }
    }
    lows[part] = low;
    highs[part] = high;
  });
  Vector3 low = lows[0], high = highs[0];
  for (int part = 1; part < parts; ++part) {
    low = {std::min(low.x, lows[part].x), std::min(low.y, lows[part].y), std::min(low.z, lows[part].z)};
    high = {std::max(high.x, highs[part].x), std::max(high.y, highs[part].y), std::max(high.z, highs[part].z)};
  }
  const PointGrid frame = FrameBox({low.x - margin, low.y - margin, low.z - margin},
                                   {high.x + margin, high.y + margin, high.z + margin}, cellSize);
  UnsetVector<ContactPart> pieces(count);
  UnsetVector<uint32_t> columns(count), weights(count);
  UnsetVector<uint64_t> spans(count);  // each box's last column above its first
  UnsetVector<uint64_t> lastCells(count);
  std::vector<ColumnRun> rows(static_cast<size_t>(parts));
  RunParts(parts, [&](int part) {
    uint64_t lowY = AxisMask, highY = 0, lowZ = AxisMask, highZ = 0;
    for (size_t k = PartStart(count, parts, part), stop = PartStart(count, parts, part + 1); k < stop; ++k) {
      const NecWireSegment& s = segments[k];
      Vector3 boxLow, boxHigh;
      WidenedBox(s, margin, boxLow, boxHigh);
      const uint64_t first = CellOf(frame, boxLow), last = CellOf(frame, boxHigh);
      ContactPart& piece = pieces[k];
      piece = {{std::min(s.From.x, s.To.x), std::min(s.From.y, s.To.y), std::min(s.From.z, s.To.z)},
               {std::max(s.From.x, s.To.x) + margin, std::max(s.From.y, s.To.y) + margin,
                std::max(s.From.z, s.To.z) + margin},
               s.From, s.To, static_cast<double>(s.Length), s.Card, static_cast<int>(k), first};
      lastCells[k] = last;
      columns[k] = ColumnOf(first);
      spans[k] = uint64_t{ColumnOf(last)} << 32 | columns[k];
      auto cells = [&](int shift) { return ((last >> shift) & AxisMask) - ((first >> shift) & AxisMask) + 1; };
      weights[k] = static_cast<uint32_t>(cells(42) * cells(21) * cells(0));
      lowY = std::min(lowY, (first >> 21) & AxisMask);
      highY = std::max(highY, (last >> 21) & AxisMask);
      lowZ = std::min(lowZ, first & AxisMask);
      highZ = std::max(highZ, last & AxisMask);
    }
    rows[part] = {0, 0, lowY, lowZ, highY, highZ};
  });
  ColumnRun every{0, 0, AxisMask, AxisMask, 0, 0};
  for (const ColumnRun& r : rows) {
    every.LowY = std::min(every.LowY, r.LowY);
    every.LowZ = std::min(every.LowZ, r.LowZ);
    every.RowsY = std::max(every.RowsY, r.RowsY);  // the highest cells, for now
    every.RowsZ = std::max(every.RowsZ, r.RowsZ);
  }
  every.RowsY = every.RowsY - every.LowY + 1;
  every.RowsZ = every.RowsZ - every.LowZ + 1;
  // More runs than threads, so that a thread held up by other work on the
  // machine leaves its share to the others.
  const int runs = PartCount(count, 4096, partsWanted, 3);
  const std::vector<uint64_t> bounds = BalancedColumns(columns, weights, runs);
  UnsetVector<uint32_t> members;
  std::vector<size_t> memberStart;
  GatherRunMembers(spans, bounds, parts, members, memberStart);
  std::vector<std::vector<Contact>> found(static_cast<size_t>(runs));
  RunParts(runs, [&](int part) {
    ColumnRun run = every;
    run.First = bounds[part];
    run.Last = bounds[part + 1];
    run.Members = members.data() + memberStart[part];
    run.MembersEnd = members.data() + memberStart[part + 1];
    found[part] = ContactsOfColumns(segments, pieces, lastCells, run, tolerance);
  });
  ContactRecorder recorder(findings);
  for (const std::vector<Contact>& contacts : found) {
    for (const Contact& contact : contacts) recorder.Record(contact);
  }
}

}  // namespace

void CheckContacts(const NecSegments& segments, long double tolerance,
                   Findings& findings, CheckWork work, int parts) {
  if (segments.empty()) return;
  // Each segment's box, widened by the tolerance, goes into every cell it
  // touches; cells about a median segment long keep few boxes in each, and
  // no segment touches more than nine cells along any axis.
  long double median = 0, longest = 0;
  if (work == CheckWork::Plain) {
    std::vector<long double> lengths;
    lengths.reserve(segments.size());
    for (const NecWireSegment& s : segments) lengths.push_back(s.Length);
    std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
    median = lengths[lengths.size() / 2];
    longest = *std::max_element(lengths.begin(), lengths.end());
  } else {
    MedianAndLongest(segments, parts, median, longest);
  }
  const long double cell = std::max({median, longest / 8, 4 * tolerance});
  if (work != CheckWork::Plain) {
    CheckContactsInParts(segments, tolerance, cell, findings, parts);
    return;
  }
  const float margin = static_cast<float>(tolerance);
  std::vector<Vector3> lows(segments.size()), highs(segments.size());
  for (size_t k = 0; k < segments.size(); ++k) WidenedBox(segments[k], margin, lows[k], highs[k]);
  const BoxGrid boxes = MakeBoxGrid(lows, highs, cell, work);
  ForSharedCellPairs(boxes, [&](int i, int j) {
    if (segments[i].Card == segments[j].Card) return;
    if (!BoxesMeet(segments[i], segments[j], margin)) return;
    RecordContact(ClassifyPair(segments[i], segments[j], tolerance), findings);
  });
}
