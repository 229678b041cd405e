#include "checks/point_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int AxisBits = 21;
constexpr long double MostCells = 1 << 20;

}  // namespace

namespace {

// The origin and cell size of a grid over the box from `low` to `high`.
void FrameGrid(PointGrid& grid, const Vector3& low, const Vector3& high, long double cellSize,
               long double mostCells = MostCells) {
  const long double extent = std::max({static_cast<long double>(high.x) - low.x,
                                       static_cast<long double>(high.y) - low.y,
                                       static_cast<long double>(high.z) - low.z});
  grid.Origin = low;
  grid.CellSize = std::max({cellSize, extent / mostCells, extent / MostCells, 1e-30L});
}

void Widen(Vector3& low, Vector3& high, const Vector3& p) {
  low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
  high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

}  // namespace

PointGrid FramePoints(const std::vector<Vector3>& points, long double cellSize, long double mostCells) {
  PointGrid grid;
  if (points.empty()) return grid;
  Vector3 low = points[0], high = points[0];
  for (const Vector3& p : points) Widen(low, high, p);
  FrameGrid(grid, low, high, cellSize, mostCells);
  return grid;
}

PointGrid MakePointGrid(const std::vector<Vector3>& points, long double cellSize, CheckWork work) {
  PointGrid grid = FramePoints(points, cellSize);
  grid.Work = work;
  if (points.empty()) return grid;
  grid.Items.reserve(points.size());
  for (size_t k = 0; k < points.size(); ++k) {
    grid.Items.emplace_back(CellOf(grid, points[k]), static_cast<int>(k));
  }
  SortCellItems(grid.Items, work);
  return grid;
}

void SortCellItems(std::vector<std::pair<uint64_t, int>>& items, CheckWork work) {
  if (work == CheckWork::Plain || items.size() < 64) {
    std::sort(items.begin(), items.end());
    return;
  }
  // The keys made dense (each axis counted from its lowest cell), with the
  // item's place below them in one 64-bit word when both fit; passes of 11
  // bits over the dense key then keep equal cells' items in their order.
  uint64_t low[3] = {AxisMask, AxisMask, AxisMask}, high[3] = {0, 0, 0};
  for (const auto& item : items) {
    for (int a = 0; a < 3; ++a) {
      const uint64_t v = (item.first >> (AxisBits * (2 - a))) & AxisMask;
      low[a] = std::min(low[a], v);
      high[a] = std::max(high[a], v);
    }
  }
  const uint64_t ny = high[1] - low[1] + 1, nz = high[2] - low[2] + 1;
  auto dense = [&](uint64_t key) {
    return (((key >> (2 * AxisBits)) & AxisMask) - low[0]) * ny * nz +
           (((key >> AxisBits) & AxisMask) - low[1]) * nz + ((key & AxisMask) - low[2]);
  };
  auto bits = [](uint64_t value) { return value == 0 ? 0 : 64 - __builtin_clzll(value); };
  const int keyBits = bits(dense(high[0] << (2 * AxisBits) | high[1] << AxisBits | high[2]));
  const int placeBits = bits(items.size() - 1);
  if (keyBits + placeBits > 64) {
    std::sort(items.begin(), items.end());
    return;
  }
  std::vector<uint64_t> keyed(items.size()), spare(items.size());
  for (size_t k = 0; k < items.size(); ++k) keyed[k] = dense(items[k].first) << placeBits | k;
  constexpr int DigitBits = 11;
  constexpr size_t Digits = size_t{1} << DigitBits;
  for (int shift = placeBits; shift < placeBits + keyBits; shift += DigitBits) {
    size_t count[Digits + 1] = {};
    for (uint64_t k : keyed) ++count[((k >> shift) & (Digits - 1)) + 1];
    for (size_t d = 1; d <= Digits; ++d) count[d] += count[d - 1];
    for (uint64_t k : keyed) spare[count[(k >> shift) & (Digits - 1)]++] = k;
    keyed.swap(spare);
  }
  std::vector<std::pair<uint64_t, int>> sorted(items.size());
  const uint64_t placeMask = placeBits == 0 ? 0 : ~uint64_t{0} >> (64 - placeBits);
  for (size_t k = 0; k < keyed.size(); ++k) sorted[k] = items[keyed[k] & placeMask];
  items.swap(sorted);
}

uint64_t CellOf(const PointGrid& grid, const Vector3& p) {
  // Points outside the grid's extent (the corners of a box) stay on its edge.
  // Which cell a point falls in needs no extended precision.
  const double size = static_cast<double>(grid.CellSize);
  auto axis = [size](float value, float origin) {
    const double cell = std::floor((static_cast<double>(value) - origin) / size);
    return static_cast<uint64_t>(std::clamp(cell, -1.0, static_cast<double>(MostCells) + 1)) + 1;
  };
  return axis(p.x, grid.Origin.x) << (2 * AxisBits) | axis(p.y, grid.Origin.y) << AxisBits |
         axis(p.z, grid.Origin.z);
}

uint64_t ForwardNeighbour(uint64_t cell, int which) {
  // In the order dx, dy, dz of 0 .. 1, -1 .. 1, -1 .. 1, those after the
  // cell itself.
  static const std::array<uint64_t, ForwardNeighbours> offsets = [] {
    std::array<uint64_t, ForwardNeighbours> list{};
    int n = 0;
    for (int dx = 0; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dz = -1; dz <= 1; ++dz) {
          if (dx == 0 && (dy < 0 || (dy == 0 && dz <= 0))) continue;
          list[static_cast<size_t>(n++)] = NeighbourCell(0, dx, dy, dz);
        }
      }
    }
    return list;
  }();
  return cell + offsets[static_cast<size_t>(which)];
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

PointGrid FrameBoxes(const std::vector<Vector3>& lows, const std::vector<Vector3>& highs,
                     long double cellSize) {
  PointGrid frame;
  if (lows.empty()) return frame;
  Vector3 low = lows[0], high = lows[0];
  for (size_t k = 0; k < lows.size(); ++k) {
    Widen(low, high, lows[k]);
    Widen(low, high, highs[k]);
  }
  FrameGrid(frame, low, high, cellSize);
  return frame;
}

std::vector<uint64_t> BalancedColumns(const std::vector<uint64_t>& columns,
                                      const std::vector<uint32_t>& weights, int parts) {
  if (columns.empty()) return std::vector<uint64_t>(static_cast<size_t>(parts) + 1, 0);
  const auto [least, most] = std::minmax_element(columns.begin(), columns.end());
  const uint64_t first = *least;
  std::vector<uint64_t> weightOf(*most - first + 1, 0);
  uint64_t total = 0;
  for (size_t k = 0; k < columns.size(); ++k) {
    weightOf[columns[k] - first] += weights[k];
    total += weights[k];
  }
  std::vector<uint64_t> bounds{first};
  uint64_t sum = 0;
  for (size_t c = 0; c < weightOf.size() && bounds.size() < static_cast<size_t>(parts); ++c) {
    sum += weightOf[c];
    if (sum * static_cast<uint64_t>(parts) >= total * bounds.size()) bounds.push_back(first + c + 1);
  }
  while (bounds.size() <= static_cast<size_t>(parts)) bounds.push_back(*most + 1);
  bounds.back() = *most + 1;
  return bounds;
}

BoxGrid MakeBoxGrid(const std::vector<Vector3>& lows, const std::vector<Vector3>& highs,
                    long double cellSize, CheckWork work) {
  BoxGrid boxes;
  boxes.Cells = FrameBoxes(lows, highs, cellSize);
  boxes.Cells.Work = work;
  if (lows.empty()) return boxes;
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
  SortCellItems(boxes.Cells.Items, work);
  return boxes;
}

uint64_t FirstCommonCell(uint64_t a, uint64_t b) {
  return std::max(a >> 42, b >> 42) << 42 |
         std::max((a >> 21) & AxisMask, (b >> 21) & AxisMask) << 21 |
         std::max(a & AxisMask, b & AxisMask);
}
