// Points sorted into cubic cells, so that the pairs of points closer than
// one cell size are found by looking at neighbouring cells only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "checks/check_work.h"
#include "checks/unset_vector.h"
#include "model/store.h"

// The grid orders its items by radix sort and finds a cell's neighbours by
// cursors that move with the cells (CheckWork::Fast), or by comparison sort
// and a binary search for each neighbour (CheckWork::Plain).
struct PointGrid {
  Vector3 Origin;
  long double CellSize = 1;
  std::vector<std::pair<uint64_t, int>> Items;  // (cell, item), sorted
  CheckWork Work = CheckWork::Fast;
};

// A grid of cells at least `cellSize` wide over the points (at most 2^20
// cells along each axis).
PointGrid MakePointGrid(const std::vector<Vector3>& points, long double cellSize,
                        CheckWork work = CheckWork::Fast);
// Sorts (cell, item) pairs by cell, then item; the radix sort keeps the
// order of equal cells' items, which come in increasing order.
void SortCellItems(std::vector<std::pair<uint64_t, int>>& items, CheckWork work);
// Sorts keys by their bits from `fromBit` up to `toBit`, keeping the order
// of keys equal in those bits (`spare` is room of the same size).
void RadixSortKeys(UnsetVector<uint64_t>& keys, UnsetVector<uint64_t>& spare, int fromBit, int toBit);
// The number of bits `value` needs.
inline int BitsOf(uint64_t value) { return value == 0 ? 0 : 64 - __builtin_clzll(value); }

// Calls visit(i, j) once for every pair of items whose cells are the same or
// neighbours: every pair closer than the cell size among them.
template <typename Visit>
void ForNeighbourPairs(const PointGrid& grid, Visit visit);

// Calls visit(item) for every item in the cells that the box from `low` to
// `high` touches (and perhaps a few more).
template <typename Visit>
void ForItemsInBox(const PointGrid& grid, const Vector3& low, const Vector3& high, Visit visit);

uint64_t CellOf(const PointGrid& grid, const Vector3& p);
constexpr uint64_t AxisMask = (1u << 21) - 1;

// Boxes entered in every cell they touch; two boxes that overlap share a
// cell, and the first cell they share is where the pair is visited.
struct BoxGrid {
  PointGrid Cells;                 // (cell, box) for every cell of every box
  std::vector<uint64_t> FirstCell;  // the lowest cell of each box
};
BoxGrid MakeBoxGrid(const std::vector<Vector3>& lows, const std::vector<Vector3>& highs,
                    long double cellSize, CheckWork work = CheckWork::Fast);
// A grid's origin and cell size over the box from `low` to `high`: cells at
// least `cellSize` wide and at most `mostCells` along any axis.
PointGrid FrameBox(const Vector3& low, const Vector3& high, long double cellSize, long double mostCells = 1 << 20);
// The origin and cell size MakeBoxGrid gives the boxes, without items.
PointGrid FrameBoxes(const std::vector<Vector3>& lows, const std::vector<Vector3>& highs, long double cellSize);
// Closer than the tolerance, in double (which places the 32-bit
// coordinates' differences exactly).
inline bool NearPoints(const Vector3& p, const Vector3& q, double toleranceSquared) {
  const double dx = static_cast<double>(p.x) - q.x, dy = static_cast<double>(p.y) - q.y,
               dz = static_cast<double>(p.z) - q.z;
  return dx * dx + dy * dy + dz * dz < toleranceSquared;
}

// The pairs (i, j), i < j, of points closer than the tolerance, found on
// threads that each take a run of the grid's columns (`parts` of them; 0:
// two per core), in no particular order: the pairs of each run.
std::vector<std::vector<std::pair<int, int>>> NearPointPairs(const UnsetVector<Vector3>& points, long double tolerance,
                                                             int parts);

// A grid's origin and cell size over the points, without items: cells at
// least `cellSize` wide and at most `mostCells` along any axis.
PointGrid FramePoints(const std::vector<Vector3>& points, long double cellSize, long double mostCells = 1 << 20);

// The column (the cell along x) of a cell.
inline uint32_t ColumnOf(uint64_t cell) { return static_cast<uint32_t>(cell >> 42); }
// Bounds that split the columns into `parts` runs of about equal weight:
// part p takes the columns from bounds[p] up to (not with) bounds[p + 1].
// `weights[k]` is the weight of an item in column `columns[k]` (1 each when
// `weights` is empty).
std::vector<uint64_t> BalancedColumns(const UnsetVector<uint32_t>& columns, const UnsetVector<uint32_t>& weights,
                                      int parts);
inline uint64_t FirstCommonCell(uint64_t a, uint64_t b) {
  return std::max(a >> 42, b >> 42) << 42 | std::max((a >> 21) & AxisMask, (b >> 21) & AxisMask) << 21 |
         std::max(a & AxisMask, b & AxisMask);
}

// Calls visit(i, j) once for every pair of boxes that share a cell.
template <typename Visit>
void ForSharedCellPairs(const BoxGrid& boxes, Visit visit) {
  const auto& items = boxes.Cells.Items;
  for (size_t begin = 0; begin < items.size();) {
    const uint64_t cell = items[begin].first;
    size_t end = begin;
    while (end < items.size() && items[end].first == cell) ++end;
    for (size_t i = begin; i < end; ++i) {
      const int a = items[i].second;
      for (size_t j = i + 1; j < end; ++j) {
        const int b = items[j].second;
        if (FirstCommonCell(boxes.FirstCell[a], boxes.FirstCell[b]) == cell) visit(a, b);
      }
    }
    begin = end;
  }
}
uint64_t NeighbourCell(uint64_t cell, int dx, int dy, int dz);
// The first item of `cell` in grid.Items, and one past its last.
std::pair<size_t, size_t> CellRange(const PointGrid& grid, uint64_t cell, size_t from);

// The 13 neighbours that come after a cell in key order; the other 13 see
// the cell as theirs.
constexpr int ForwardNeighbours = 13;
uint64_t ForwardNeighbour(uint64_t cell, int which);

template <typename Visit>
void ForNeighbourPairs(const PointGrid& grid, Visit visit) {
  const auto& items = grid.Items;
  // A neighbour's key grows with the cell's, so in the fast form each of
  // the 13 keeps a cursor that only moves forward.
  size_t cursor[ForwardNeighbours] = {};
  for (size_t begin = 0; begin < items.size();) {
    const uint64_t cell = items[begin].first;
    size_t end = begin;
    while (end < items.size() && items[end].first == cell) ++end;
    for (size_t i = begin; i < end; ++i) {
      for (size_t j = i + 1; j < end; ++j) visit(items[i].second, items[j].second);
    }
    for (int n = 0; n < ForwardNeighbours; ++n) {
      const uint64_t neighbour = ForwardNeighbour(cell, n);
      size_t first, last;
      if (grid.Work == CheckWork::Plain) {
        std::tie(first, last) = CellRange(grid, neighbour, end);
      } else {
        size_t& at = cursor[n];
        if (at < end) at = end;
        while (at < items.size() && items[at].first < neighbour) ++at;
        first = last = at;
        while (last < items.size() && items[last].first == neighbour) ++last;
      }
      for (size_t i = begin; i < end; ++i) {
        for (size_t j = first; j < last; ++j) visit(items[i].second, items[j].second);
      }
    }
    begin = end;
  }
}

template <typename Visit>
void ForItemsInBox(const PointGrid& grid, const Vector3& low, const Vector3& high, Visit visit) {
  const uint64_t first = CellOf(grid, low), last = CellOf(grid, high);
  auto axis = [](uint64_t cell, int shift) { return static_cast<int64_t>((cell >> shift) & AxisMask); };
  const int64_t nx = axis(last, 42) - axis(first, 42) + 1, ny = axis(last, 21) - axis(first, 21) + 1,
                nz = axis(last, 0) - axis(first, 0) + 1;
  // A box of more cells than there are items is cheaper to go through whole.
  if (nx * ny * nz > static_cast<int64_t>(grid.Items.size())) {
    for (const auto& item : grid.Items) visit(item.second);
    return;
  }
  for (int64_t dx = 0; dx < nx; ++dx) {
    for (int64_t dy = 0; dy < ny; ++dy) {
      for (int64_t dz = 0; dz < nz; ++dz) {
        const auto [from, to] = CellRange(grid,
            NeighbourCell(first, static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dz)), 0);
        for (size_t k = from; k < to; ++k) visit(grid.Items[k].second);
      }
    }
  }
}
