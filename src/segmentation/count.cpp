#include "segmentation/count.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "segmentation/geometry.h"

namespace {

// Span s of element e from its first node to its second.
struct SpanEnds {
  Vector3 From, To;
  Real Length;
};

SpanEnds EndsOf(const ModelStore& model, int element, int span) {
  const MajorElement& e = model.Elements[element];
  return {e.Nodes[span], e.Nodes[(span + 1) % e.NodeCount], Length(e.Spans[span])};
}

Real PointTolerance(const ModelStore& model) { return 0.001L * model.NominalSegmentLength; }

// Two spans of equal length whose ends coincide, in either direction.
bool SameEnds(const ModelStore& model, const SpanEnds& a, const SpanEnds& listed) {
  if (std::fabs(a.Length - listed.Length) >= PointTolerance(model)) return false;
  const float nominal = model.NominalSegmentLength;
  if (SamePoint(a.From, listed.From, nominal)) return SamePoint(a.To, listed.To, nominal);
  if (SamePoint(a.From, listed.To, nominal)) return SamePoint(a.To, listed.From, nominal);
  return false;
}

// The listed spans filed by the cell of their midpoint. Spans whose ends
// coincide (SamePoint: each coordinate of the 32-bit difference closer than
// the tolerance) have midpoints closer than the tolerance, plus a rounding
// far below 1 % of it, in every coordinate, in either direction; with cells
// 1.01 tolerances wide a matching span lies in the span's own cell or in
// one of its 26 neighbours, and only those are compared.
class SpanCells {
 public:
  // False when the cells cannot hold the model: no positive tolerance, or
  // coordinates so far out (or not numbers) that cell numbers would
  // overflow or midpoint rounding would reach the slack.
  bool Start(const ModelStore& model) {
    const Real tolerance = PointTolerance(model);
    if (!(tolerance > 0) || !std::isfinite(tolerance)) return false;
    width_ = 1.01L * tolerance;
    const Real limit = tolerance * 0x1p40L;
    for (int i = 0; i < model.ElementCount; ++i) {
      const MajorElement& e = model.Elements[i];
      for (int k = 0; k < e.NodeCount; ++k) {
        for (float c : {e.Nodes[k].x, e.Nodes[k].y, e.Nodes[k].z}) {
          if (!(std::fabs(static_cast<Real>(c)) < limit)) return false;
        }
      }
    }
    for (int32_t& head : heads_) head = -1;
    return true;
  }
  void File(int listed, const SpanEnds& ends) {
    const Cell cell = CellOf(ends);
    int32_t& head = heads_[Slot(cell)];
    cells_[listed] = cell;
    next_[listed] = head;
    head = listed;
  }
  // Whether a filed span has the same ends.
  bool Holds(const ModelStore& model, const SpanEnds& ends, const SpanEnds* listed) const {
    const Cell centre = CellOf(ends);
    for (int64_t dx = -1; dx <= 1; ++dx) {
      for (int64_t dy = -1; dy <= 1; ++dy) {
        for (int64_t dz = -1; dz <= 1; ++dz) {
          const Cell cell{centre.x + dx, centre.y + dy, centre.z + dz};
          for (int32_t k = heads_[Slot(cell)]; k >= 0; k = next_[k]) {
            if (cells_[k] == cell && SameEnds(model, ends, listed[k])) return true;
          }
        }
      }
    }
    return false;
  }

 private:
  struct Cell {
    int64_t x, y, z;
    bool operator==(const Cell&) const = default;
  };
  static constexpr int Slots = 8192;  // a power of two, over 4 x MaxDistinctSpans
  int64_t Index(float a, float b) const {
    return static_cast<int64_t>(std::floor((static_cast<Real>(a) + b) / 2 / width_));
  }
  Cell CellOf(const SpanEnds& s) const {
    return {Index(s.From.x, s.To.x), Index(s.From.y, s.To.y), Index(s.From.z, s.To.z)};
  }
  static int Slot(const Cell& c) {
    const uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ULL ^
                       static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4FULL ^
                       static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ULL;
    return static_cast<int>((h ^ (h >> 29)) & (Slots - 1));
  }
  Real width_ = 0;
  int32_t heads_[Slots];
  int32_t next_[MaxDistinctSpans];
  Cell cells_[MaxDistinctSpans];
};

}  // namespace

bool SameSpan(const ModelStore& model, int i, int j, const SpanRef& listed) {
  return SameEnds(model, EndsOf(model, i, j), EndsOf(model, listed.Element, listed.Span));
}

SpanList BuildSpanList(const ModelStore& model) {
  SpanList list;
  // The search's workspace, about 150 KB: on the heap, one per call.
  std::vector<SpanEnds> listed(MaxDistinctSpans);
  const auto cells = std::make_unique<SpanCells>();
  const bool filed = cells->Start(model);
  for (int i = 0; i < model.ElementCount; ++i) {
    // Spans are compared with those of earlier elements only.
    const int earlier = list.Count;
    for (int j = 0; j <= LastSpanIndex(model.Elements[i].NodeCount); ++j) {
      const SpanEnds ends = EndsOf(model, i, j);
      bool found = false;
      if (filed) {
        found = cells->Holds(model, ends, listed.data());
      } else {
        for (int k = 0; k < earlier && !found; ++k) found = SameEnds(model, ends, listed[k]);
      }
      if (found) continue;
      listed[list.Count] = ends;
      list.Spans[list.Count++] = {static_cast<uint8_t>(i), static_cast<uint8_t>(j)};
    }
    if (filed) {
      for (int k = earlier; k < list.Count; ++k) cells->File(k, listed[k]);
    }
  }
  return list;
}

int32_t SegmentTotal(const ModelStore& model, const SpanList& spans) {
  int32_t total = 0;
  for (int k = 0; k < spans.Count; ++k) {
    total += model.Elements[spans[k].Element].Subdivisions[spans[k].Span];
  }
  for (int i = 0; i < model.ElementCount; ++i) {
    if (model.Elements[i].IsWire()) continue;
    for (const ChordTable* table : {&model.ChordsA[i], &model.ChordsB[i]}) {
      for (int k = 1; k <= table->ChordCount; ++k) total += table->ChordSegments[k];
    }
  }
  return total;
}

int32_t SegmentTotal(const ModelStore& model) { return SegmentTotal(model, BuildSpanList(model)); }
