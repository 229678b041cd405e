#include "checks/point_grid.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int AxisBits = 21;
constexpr long double MostCells = 1 << 20;

// Cell indices start at 1, so that a neighbour of the first cell is 0.
uint64_t AxisCell(float value, float origin, long double size) {
  return static_cast<uint64_t>(std::floor((static_cast<long double>(value) - origin) / size)) + 1;
}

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
  grid.CellSize = std::max({cellSize, extent / MostCells, 1e-30L});
  grid.Items.reserve(points.size());
  for (size_t k = 0; k < points.size(); ++k) {
    const Vector3& p = points[k];
    const uint64_t cell = AxisCell(p.x, low.x, grid.CellSize) << (2 * AxisBits) |
                          AxisCell(p.y, low.y, grid.CellSize) << AxisBits |
                          AxisCell(p.z, low.z, grid.CellSize);
    grid.Items.emplace_back(cell, static_cast<int>(k));
  }
  std::sort(grid.Items.begin(), grid.Items.end());
  return grid;
}

uint64_t NeighbourCell(uint64_t cell, int dx, int dy, int dz) {
  return cell + (static_cast<uint64_t>(static_cast<int64_t>(dx)) << (2 * AxisBits)) +
         (static_cast<uint64_t>(static_cast<int64_t>(dy)) << AxisBits) +
         static_cast<uint64_t>(static_cast<int64_t>(dz));
}

std::pair<size_t, size_t> CellRange(const PointGrid& grid, uint64_t cell, size_t from) {
  const auto& items = grid.Items;
  auto first = std::lower_bound(items.begin() + static_cast<long>(from), items.end(),
                                std::make_pair(cell, -1));
  auto last = first;
  while (last != items.end() && last->first == cell) ++last;
  return {static_cast<size_t>(first - items.begin()), static_cast<size_t>(last - items.begin())};
}
