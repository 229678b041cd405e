// Points sorted into cubic cells, so that the pairs of points closer than
// one cell size are found by looking at neighbouring cells only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/store.h"

struct PointGrid {
  Vector3 Origin;
  long double CellSize = 1;
  std::vector<std::pair<uint64_t, int>> Items;  // (cell, item), sorted
};

// A grid of cells at least `cellSize` wide over the points (at most 2^20
// cells along each axis).
PointGrid MakePointGrid(const std::vector<Vector3>& points, long double cellSize);

// Calls visit(i, j) once for every pair of items whose cells are the same or
// neighbours: every pair closer than the cell size among them.
template <typename Visit>
void ForNeighbourPairs(const PointGrid& grid, Visit visit);

uint64_t NeighbourCell(uint64_t cell, int dx, int dy, int dz);
// The first item of `cell` in grid.Items, and one past its last.
std::pair<size_t, size_t> CellRange(const PointGrid& grid, uint64_t cell, size_t from);

template <typename Visit>
void ForNeighbourPairs(const PointGrid& grid, Visit visit) {
  const auto& items = grid.Items;
  for (size_t begin = 0; begin < items.size();) {
    const uint64_t cell = items[begin].first;
    size_t end = begin;
    while (end < items.size() && items[end].first == cell) ++end;
    for (size_t i = begin; i < end; ++i) {
      for (size_t j = i + 1; j < end; ++j) visit(items[i].second, items[j].second);
    }
    // The 13 neighbours that come after this cell in key order; the other
    // 13 see this cell as theirs.
    for (int dx = 0; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dz = -1; dz <= 1; ++dz) {
          if (dx == 0 && (dy < 0 || (dy == 0 && dz <= 0))) continue;
          const auto [first, last] = CellRange(grid, NeighbourCell(cell, dx, dy, dz), end);
          for (size_t i = begin; i < end; ++i) {
            for (size_t j = first; j < last; ++j) visit(items[i].second, items[j].second);
          }
        }
      }
    }
    begin = end;
  }
}
