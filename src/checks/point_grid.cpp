/*
 * Sorts points or boxes into cubic cells, kept as one sorted list of (cell key, item) pairs. A key
 * packs three 21-bit axis numbers with x highest, so the items of a cell lie side by side and a
 * binary search finds them. CellOf reads the grid's origin and cell size, so both must be set
 * before a key is made. MakeBoxGrid borrows them from a point grid over the box corners.
 */
#include "checks/point_grid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int AxisBits = 21;
// Axis numbers reach 2^20 + 2 at most, which fits 21 bits and leaves room for a neighbour offset
// of 1 without a carry into the next axis.
constexpr long double MostCells = 1 << 20;

}  // namespace

PointGrid MakePointGrid(const std::vector<Vector3>& points, long double cellSize) {
  PointGrid grid;
  if (points.empty()) return grid;
  Vector3 low = points[0], high = points[0];
  for (const Vector3& p : points) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
  }
  const long double extent = std::max({static_cast<long double>(high.x) - low.x,
                                       static_cast<long double>(high.y) - low.y,
                                       static_cast<long double>(high.z) - low.z});
  grid.Origin = low;
  // A cell may come out wider than asked: 0.000001 over an extent of 10 becomes 10 / 2^20, about
  // 0.0000095. The 1e-30 keeps CellOf from dividing by zero when all points coincide.
  grid.CellSize = std::max({cellSize, extent / MostCells, 1e-30L});
  grid.Items.reserve(points.size());
  for (size_t k = 0; k < points.size(); ++k) {
    grid.Items.emplace_back(CellOf(grid, points[k]), static_cast<int>(k));
  }
  std::sort(grid.Items.begin(), grid.Items.end());
  return grid;
}

uint64_t CellOf(const PointGrid& grid, const Vector3& p) {
  // Points outside the grid's extent (the corners of a box) stay on its edge.
  // Which cell a point falls in needs no extended precision.
  const double size = static_cast<double>(grid.CellSize);
  auto axis = [size](float value, float origin) {
    const double cell = std::floor((static_cast<double>(value) - origin) / size);
    // The final + 1 puts cell 0 at axis number 1, so an offset of -1 from a point of the grid does
    // not borrow from the axis above.
    return static_cast<uint64_t>(std::clamp(cell, -1.0, static_cast<double>(MostCells) + 1)) + 1;
  };
  return axis(p.x, grid.Origin.x) << (2 * AxisBits) | axis(p.y, grid.Origin.y) << AxisBits |
         axis(p.z, grid.Origin.z);
}

uint64_t NeighbourCell(uint64_t cell, int dx, int dy, int dz) {
  // A negative offset wraps modulo 2^64, so adding it subtracts: dy = -1 takes 2^21 off the key.
  return cell + (static_cast<uint64_t>(static_cast<int64_t>(dx)) << (2 * AxisBits)) +
         (static_cast<uint64_t>(static_cast<int64_t>(dy)) << AxisBits) +
         static_cast<uint64_t>(static_cast<int64_t>(dz));
}

std::pair<size_t, size_t> CellRange(const PointGrid& grid, uint64_t cell, size_t from) {
  const auto& items = grid.Items;
  // Items count from 0, so (cell, -1) sorts before the cell's first entry. A cell without items
  // gives an empty range.
  auto first = std::lower_bound(items.begin() + static_cast<long>(from), items.end(),
                                std::make_pair(cell, -1));
  auto last = first;
  while (last != items.end() && last->first == cell) ++last;
  return {static_cast<size_t>(first - items.begin()), static_cast<size_t>(last - items.begin())};
}

BoxGrid MakeBoxGrid(const std::vector<Vector3>& lows, const std::vector<Vector3>& highs,
                    long double cellSize) {
  BoxGrid boxes;
  std::vector<Vector3> corners(lows);
  corners.insert(corners.end(), highs.begin(), highs.end());
  boxes.Cells = MakePointGrid(corners, cellSize);
  // The corner entries number corners, not boxes; just the origin and cell size are kept.
  boxes.Cells.Items.clear();
  boxes.FirstCell.resize(lows.size());
  for (size_t k = 0; k < lows.size(); ++k) {
    const uint64_t first = CellOf(boxes.Cells, lows[k]), last = CellOf(boxes.Cells, highs[k]);
    boxes.FirstCell[k] = first;
    for (uint64_t x = first >> 42; x <= last >> 42; ++x) {
      for (uint64_t y = (first >> 21) & AxisMask; y <= ((last >> 21) & AxisMask); ++y) {
        for (uint64_t z = first & AxisMask; z <= (last & AxisMask); ++z) {
          boxes.Cells.Items.emplace_back(x << 42 | y << 21 | z, static_cast<int>(k));
        }
      }
    }
  }
  std::sort(boxes.Cells.Items.begin(), boxes.Cells.Items.end());
  return boxes;
}

// The larger of the two lowest cells on each axis: (2, 5, 1) and (3, 4, 1) give (3, 5, 1). That is
// a single cell per pair, so a pair sharing several cells is visited once.
uint64_t FirstCommonCell(uint64_t a, uint64_t b) {
  return std::max(a >> 42, b >> 42) << 42 |
         std::max((a >> 21) & AxisMask, (b >> 21) & AxisMask) << 21 |
         std::max(a & AxisMask, b & AxisMask);
}
