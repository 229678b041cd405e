/*
 * Compares two text screens cell by cell and collects the stretches that differ; a run ends at the
 * row's last column at the latest.
 */
#include "terminal/screen_changes.h"

bool SameCell(const TextCell& a, const TextCell& b) {
  return a.Char == b.Char && a.Foreground == b.Foreground && a.Background == b.Background;
}

std::vector<CellRun> ChangedRuns(const TextScreen& before, const TextScreen& now) {
  std::vector<CellRun> runs;
  for (int row = 1; row <= ScreenRows; ++row) {
    int column = 1;
    while (column <= ScreenColumns) {
      if (SameCell(before.Cell(column, row), now.Cell(column, row))) {
        ++column;
        continue;
      }
      int first = column;
      while (column <= ScreenColumns && !SameCell(before.Cell(column, row), now.Cell(column, row))) {
        ++column;
      }
      // column already stands one past the run: changed cells 5 to 7 give {row, 5, 7}.
      runs.push_back({row, first, column - 1});
    }
  }
  return runs;
}
