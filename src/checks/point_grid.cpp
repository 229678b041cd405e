/*
 * Places points and boxes in cubic cells whose three axis numbers share one 64-bit key, sorts by
 * key and finds near pairs from neighbouring cells. A grid is framed first (origin and cell size),
 * because CellOf divides by that size; items are then keyed with CellOf and ordered by
 * SortCellItems, an order that CellRange relies on. NearPointPairs goes another way: it keys the
 * points in parts, has BalancedColumns cut the columns into runs, and hands the runs to
 * NearPairsOfRun, which packs cell and point number into one word and sorts with RadixSortKeys.
 */
#include "checks/point_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "checks/parallel_parts.h"

namespace {

// Three axes of 21 bits take 63 bits of a key: x from bit 42, y from bit 21, z from bit 0.
// Comparing keys therefore orders cells by x, then y, then z.
constexpr int AxisBits = 21;
// The largest axis number CellOf gives is 2^20 + 2, well below 2^21, so a step to the next cell up
// does not carry into the axis above.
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
  // The largest bound wins: for a cellSize of 0.001 and an extent of 4096 it is 4096 / 2^20 =
  // 0.00390625. The 1e-30 keeps CellOf from dividing by zero when all points coincide and cellSize
  // is 0.
  grid.CellSize = std::max({cellSize, extent / mostCells, extent / MostCells, 1e-30L});
}

// The box must start at one of the points, as the callers do; starting from zeros would pull the
// coordinate origin into it.
void Widen(Vector3& low, Vector3& high, const Vector3& p) {
  low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
  high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

}  // namespace

PointGrid FrameBox(const Vector3& low, const Vector3& high, long double cellSize, long double mostCells) {
  PointGrid grid;
  FrameGrid(grid, low, high, cellSize, mostCells);
  return grid;
}

PointGrid FramePoints(const std::vector<Vector3>& points, long double cellSize, long double mostCells) {
  PointGrid grid;
  // Without points the grid keeps its defaults, a cell size of 1 and no items, and points[0] is
  // not read.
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
  // The comparison sort puts a cell's items in rising order whatever order they come in. The radix
  // path below keeps the order it is given, so the two agree only when items are entered in rising
  // order, as MakePointGrid and MakeBoxGrid do.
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
  // With ny = 3 and nz = 4, a key 1, 2 and 3 cells above the lowest on x, y and z becomes 1 * 12 +
  // 2 * 4 + 3 = 23. The y and z parts stay below ny and nz, so dense numbers order cells as the
  // keys do.
  const uint64_t ny = high[1] - low[1] + 1, nz = high[2] - low[2] + 1;
  auto dense = [&](uint64_t key) {
    return (((key >> (2 * AxisBits)) & AxisMask) - low[0]) * ny * nz +
           (((key >> AxisBits) & AxisMask) - low[1]) * nz + ((key & AxisMask) - low[2]);
  };
  // The highest corner has the largest dense number, so its width is enough for all items. If they
  // share one cell the width is 0 and the radix sort makes no pass.
  const int keyBits = BitsOf(dense(high[0] << (2 * AxisBits) | high[1] << AxisBits | high[2]));
  const int placeBits = BitsOf(items.size() - 1);
  if (keyBits + placeBits > 64) {
    std::sort(items.begin(), items.end());
    return;
  }
  UnsetVector<uint64_t> keyed(items.size()), spare(items.size());
  for (size_t k = 0; k < items.size(); ++k) keyed[k] = dense(items[k].first) << placeBits | k;
  // The place bits are left out of the passes: they already rise with k, and a stable sort keeps
  // them so within a cell.
  RadixSortKeys(keyed, spare, placeBits, placeBits + keyBits);
  std::vector<std::pair<uint64_t, int>> sorted(items.size());
  const uint64_t placeMask = placeBits == 0 ? 0 : ~uint64_t{0} >> (64 - placeBits);
  for (size_t k = 0; k < keyed.size(); ++k) sorted[k] = items[keyed[k] & placeMask];
  items.swap(sorted);
}

void RadixSortKeys(UnsetVector<uint64_t>& keys, UnsetVector<uint64_t>& spare, int fromBit, int toBit) {
  constexpr int DigitBits = 11;
  constexpr size_t Digits = size_t{1} << DigitBits;
  // Passes go from the lowest digit to the highest, so the top digit decides last. The last digit
  // can reach past toBit: from 10 to 40 the shifts are 10, 21 and 32, and the last one reads up to
  // bit 42. The callers' keys are zero up there.
  for (int shift = fromBit; shift < toBit; shift += DigitBits) {
    size_t count[Digits + 1] = {};
    for (uint64_t k : keys) ++count[((k >> shift) & (Digits - 1)) + 1];
    // Counts sit one slot up, so the running sum turns count[d] into the first place of digit d.
    // For digits 2, 0, 2, digit 0 starts at 0 and digit 2 at 1; each placed key then moves its
    // start on by one.
    for (size_t d = 1; d <= Digits; ++d) count[d] += count[d - 1];
    for (uint64_t k : keys) spare[count[(k >> shift) & (Digits - 1)]++] = k;
    // Swapping after each pass leaves the result in `keys` whether the number of passes is odd or
    // even.
    keys.swap(spare);
  }
}

uint64_t CellOf(const PointGrid& grid, const Vector3& p) {
  // Points outside the grid's extent (the corners of a box) stay on its edge.
  // Which cell a point falls in needs no extended precision.
  const double size = static_cast<double>(grid.CellSize);
  auto axis = [size](float value, float origin) {
    const double cell = std::floor((static_cast<double>(value) - origin) / size);
    // With origin 0 and size 0.5, a value of 1.3 lies in cell 2 and is stored as 3. Values below
    // the origin are stored as 0, so points inside the frame start at 1 and a step down from them
    // does not borrow from the axis above.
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
          // Taken from cell 0, the result is the key difference itself: (0, 1, -1) gives 2^21 - 1,
          // still above 0 although z steps down.
          list[static_cast<size_t>(n++)] = NeighbourCell(0, dx, dy, dz);
        }
      }
    }
    return list;
  }();
  return cell + offsets[static_cast<size_t>(which)];
}

uint64_t NeighbourCell(uint64_t cell, int dx, int dy, int dz) {
  // A step is widened with its sign before it becomes unsigned, so -1 adds 2^64 - 1 and wraps to
  // one less. Shifting the unsigned value also avoids shifting a negative number.
  return cell + (static_cast<uint64_t>(static_cast<int64_t>(dx)) << (2 * AxisBits)) +
         (static_cast<uint64_t>(static_cast<int64_t>(dy)) << AxisBits) +
         static_cast<uint64_t>(static_cast<int64_t>(dz));
}

std::pair<size_t, size_t> CellRange(const PointGrid& grid, uint64_t cell, size_t from) {
  const auto& items = grid.Items;
  // Item numbers start at 0, so -1 sorts before them and the search lands on the cell's first
  // item. `from` must not lie past that item. A cell without items gives an empty range.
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
  // `highs` is read by the index of `lows` and must be at least as long.
  for (size_t k = 0; k < lows.size(); ++k) {
    Widen(low, high, lows[k]);
    Widen(low, high, highs[k]);
  }
  FrameGrid(frame, low, high, cellSize);
  return frame;
}

std::vector<uint64_t> BalancedColumns(const UnsetVector<uint32_t>& columns, const UnsetVector<uint32_t>& weights,
                                      int parts) {
  if (columns.empty()) return std::vector<uint64_t>(static_cast<size_t>(parts) + 1, 0);
  const auto [least, most] = std::minmax_element(columns.begin(), columns.end());
  const uint64_t first = *least;
  std::vector<uint64_t> weightOf(*most - first + 1, 0);
  uint64_t total = 0;
  for (size_t k = 0; k < columns.size(); ++k) {
    const uint64_t weight = weights.empty() ? 1 : weights[k];
    weightOf[columns[k] - first] += weight;
    total += weight;
  }
  std::vector<uint64_t> bounds{first};
  uint64_t sum = 0;
  for (size_t c = 0; c < weightOf.size() && bounds.size() < static_cast<size_t>(parts); ++c) {
    sum += weightOf[c];
    // For columns 5, 5, 6, 7 and two parts, the total is 4; after column 5 the sum is 2, and 2 * 2
    // >= 4 * 1 sets a bound at 6, giving 5, 6, 8. A column adds at most one bound, so with few
    // columns the remaining runs come out empty.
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
    // A box is entered in the whole block of cells between its corners' cells: 2 by 1 by 3 cells
    // make 6 items. If its low cell lies above its high cell on an axis, it gets none.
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


namespace {

// The points of one run of columns (and of the column after it, whose
// cells neighbour its last) as words of their cell, counted within the run
// with a border cell on every side, above the point's place; sorted.
struct PackedCells {
  UnsetVector<uint64_t> Keys;
  int PlaceBits = 0;
  uint64_t RowsY = 0, RowsZ = 0, BaseCells = 0;  // the run's own cells come first
};

// Pairs start from the columns `first` up to but not with `last`. Column `last` is read as a
// neighbour, so a pair across the boundary is found here, and a pair inside that column by the run
// that begins with it.
void NearPairsOfRun(const UnsetVector<Vector3>& points, const UnsetVector<uint64_t>& cells,
                    const UnsetVector<uint32_t>& columns, uint64_t first,
                    uint64_t last, const uint64_t lowCell[3], const uint64_t highCell[3], double toleranceSquared,
                    std::vector<std::pair<int, int>>& found) {
  PackedCells packed;
  packed.PlaceBits = BitsOf(points.size() - 1);
  packed.RowsY = highCell[1] - lowCell[1] + 3;
  packed.RowsZ = highCell[2] - lowCell[2] + 3;
  const uint64_t width = last - first + 1;
  // The column leads in the packed number, so the run's own cells are those numbered below this.
  packed.BaseCells = (last - first) * packed.RowsY * packed.RowsZ;
  auto dense = [&](uint64_t cell) {
    return ((ColumnOf(cell) - first) * packed.RowsY + ((cell >> 21) & AxisMask) - lowCell[1] + 1) * packed.RowsZ +
           (cell & AxisMask) - lowCell[2] + 1;
  };
  const int keyBits = BitsOf(width * packed.RowsY * packed.RowsZ);
  size_t count = 0;
  for (size_t k = 0; k < points.size(); ++k) count += columns[k] >= first && columns[k] <= last;
  if (keyBits + packed.PlaceBits > 64) {
    // Too wide a run for one word: a plain grid of the run's points.
    PointGrid grid;
    for (size_t k = 0; k < points.size(); ++k) {
      if (columns[k] >= first && columns[k] <= last) grid.Items.emplace_back(cells[k], static_cast<int>(k));
    }
    std::sort(grid.Items.begin(), grid.Items.end());
    ForNeighbourPairs(grid, [&](int p, int q) {
      // Drops the pairs that lie wholly in column `last`, as the BaseCells limit does in the
      // packed loop.
      if (columns[p] < last || columns[q] < last) {
        if (NearPoints(points[p], points[q], toleranceSquared)) found.emplace_back(p, q);
      }
    });
    return;
  }
  packed.Keys.resize(count);
  UnsetVector<uint64_t> spare(count);
  size_t at = 0;
  for (size_t k = 0; k < points.size(); ++k) {
    if (columns[k] >= first && columns[k] <= last) packed.Keys[at++] = dense(cells[k]) << packed.PlaceBits | k;
  }
  RadixSortKeys(packed.Keys, spare, packed.PlaceBits, packed.PlaceBits + keyBits);
  const auto& keys = packed.Keys;
  // Shifting a 64-bit word by 64 is undefined, so a single point, which needs no place bits, gets
  // the mask 0.
  const uint64_t placeMask = packed.PlaceBits == 0 ? 0 : ~uint64_t{0} >> (64 - packed.PlaceBits);
  // The forward neighbours' distances in packed cells; the border keeps
  // every neighbour of a cell its own packed cell.
  uint64_t offset[ForwardNeighbours];
  int n = 0;
  for (int dx = 0; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dz = -1; dz <= 1; ++dz) {
        if (dx == 0 && (dy < 0 || (dy == 0 && dz <= 0))) continue;
        // With 6 rows along y and 5 along z, (0, 1, -1) is 4 and (1, -1, -1) is 24. The steps are
        // positive, so a forward neighbour's keys come after the cell's own.
        offset[n++] = static_cast<uint64_t>((dx * static_cast<int64_t>(packed.RowsY) + dy) *
                                                static_cast<int64_t>(packed.RowsZ) + dz);
      }
    }
  }
  size_t cursor[ForwardNeighbours] = {};
  for (size_t begin = 0; begin < keys.size() && keys[begin] >> packed.PlaceBits < packed.BaseCells;) {
    const uint64_t cell = keys[begin] >> packed.PlaceBits;
    size_t end = begin;
    while (end < keys.size() && keys[end] >> packed.PlaceBits == cell) ++end;
    auto visit = [&](size_t i, size_t j) {
      const int p = static_cast<int>(keys[i] & placeMask), q = static_cast<int>(keys[j] & placeMask);
      if (NearPoints(points[p], points[q], toleranceSquared)) found.emplace_back(p, q);
    };
    for (size_t i = begin; i < end; ++i) {
      for (size_t j = i + 1; j < end; ++j) visit(i, j);
    }
    for (int m = 0; m < ForwardNeighbours; ++m) {
      const uint64_t neighbour = cell + offset[m];
      size_t& from = cursor[m];
      // Cells come in rising order and the step for m is fixed, so the neighbour sought rises too
      // and the cursor need not go back.
      if (from < end) from = end;
      while (from < keys.size() && keys[from] >> packed.PlaceBits < neighbour) ++from;
      for (size_t j = from; j < keys.size() && keys[j] >> packed.PlaceBits == neighbour; ++j) {
        for (size_t i = begin; i < end; ++i) visit(i, j);
      }
    }
    begin = end;
  }
}

}  // namespace

std::vector<std::vector<std::pair<int, int>>> NearPointPairs(const UnsetVector<Vector3>& points, long double tolerance,
                                                             int partsWanted) {
  if (points.empty()) return {};
  // Cells a little wider than the tolerance see the same near pairs among a
  // few more, in few enough columns and rows to pack.
  Vector3 low = points[0], high = points[0];
  for (const Vector3& p : points) Widen(low, high, p);
  const PointGrid frame = FrameBox(low, high, tolerance, 8192);
  const size_t count = points.size();
  const int parts = PartCount(count, 32768, partsWanted);
  UnsetVector<uint64_t> cells(count);
  UnsetVector<uint32_t> columns(count);
  // Parts fill separate ranges of k, so they do not write the same element. Both arrays must be
  // complete before the columns are balanced.
  RunParts(parts, [&](int part) {
    for (size_t k = PartStart(count, parts, part), stop = PartStart(count, parts, part + 1); k < stop; ++k) {
      cells[k] = CellOf(frame, points[k]);
      columns[k] = ColumnOf(cells[k]);
    }
  });
  // An axis number does not fall as its coordinate rises, so the corners of the box give the
  // lowest and highest cells without another pass over the points.
  const uint64_t lowCell[3] = {ColumnOf(CellOf(frame, low)), (CellOf(frame, low) >> 21) & AxisMask, CellOf(frame, low) & AxisMask};
  const uint64_t highCell[3] = {ColumnOf(CellOf(frame, high)), (CellOf(frame, high) >> 21) & AxisMask,
                                CellOf(frame, high) & AxisMask};
  const int runs = PartCount(count, 8192, partsWanted, 2);
  const std::vector<uint64_t> bounds = BalancedColumns(columns, {}, runs);
  std::vector<std::vector<std::pair<int, int>>> found(static_cast<size_t>(runs));
  const double toleranceSquared = static_cast<double>(tolerance * tolerance);
  RunParts(runs, [&](int part) {
    std::vector<std::pair<int, int>> near;
    // Equal bounds are a run without columns.
    if (bounds[part] < bounds[part + 1]) {
      NearPairsOfRun(points, cells, columns, bounds[part], bounds[part + 1], lowCell, highCell, toleranceSquared, near);
    }
    found[part] = std::move(near);
  });
  return found;
}
