// The near pairs of the junction grid, found on threads that each take a
// run of the grid's columns, are every pair of points closer than the
// tolerance, and no other, however the columns are split: on chains whose
// neighbours straddle every column boundary, and on clusters with repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "checks/point_grid.h"

namespace {

constexpr long double Tolerance = 0.0003L;

std::vector<std::pair<int, int>> EveryNearPair(const UnsetVector<Vector3>& points) {
  std::vector<std::pair<int, int>> pairs;
  const double squared = static_cast<double>(Tolerance * Tolerance);
  for (size_t i = 0; i < points.size(); ++i) {
    for (size_t j = i + 1; j < points.size(); ++j) {
      if (NearPoints(points[i], points[j], squared)) pairs.emplace_back(static_cast<int>(i), static_cast<int>(j));
    }
  }
  return pairs;
}

UnsetVector<Vector3> Points(size_t count, const std::function<Vector3(size_t)>& place) {
  UnsetVector<Vector3> points(count);
  for (size_t k = 0; k < count; ++k) points[k] = place(k);
  return points;
}

TEST(NearPoints, EverySplitOfTheColumnsFindsEveryNearPair) {
  std::mt19937 random(27);
  std::uniform_real_distribution<float> unit(-1, 1);
  const float step = 0.00028f;  // neighbours on a chain are near, the next but one not
  const std::pair<std::string, UnsetVector<Vector3>> sets[] = {
      {"chain along x", Points(3000, [&](size_t k) { return Vector3{static_cast<float>(k) * step, 1, 2}; })},
      {"chain across the axes",
       Points(2000, [&](size_t k) {
         const float t = static_cast<float>(k) * step / 1.7320508f;
         return Vector3{t, -t, 5 + t};
       })},
      {"clusters with repeats", Points(2500, [&](size_t k) {
         const float centre = static_cast<float>(k % 40) * 0.05f;
         const float spread = k % 3 == 0 ? 0 : 0.0004f;
         return Vector3{centre + spread * unit(random), spread * unit(random), spread * unit(random)};
       })},
  };
  for (const auto& [what, points] : sets) {
    const std::vector<std::pair<int, int>> expected = EveryNearPair(points);
    ASSERT_GT(expected.size(), points.size() / 2) << what;
    for (int parts : {1, 2, 3, 7, 16}) {
      std::vector<std::pair<int, int>> found;
      for (const auto& run : NearPointPairs(points, Tolerance, parts)) found.insert(found.end(), run.begin(), run.end());
      for (auto& [i, j] : found) {
        if (i > j) std::swap(i, j);
      }
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, expected) << what << " in " << parts << " parts";
    }
  }
}

}  // namespace
