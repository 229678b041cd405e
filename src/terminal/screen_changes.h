// What a presenter has to redraw: the runs of cells in which one text screen
// differs from another.
#pragma once

#include <vector>

#include "terminal/text_screen.h"

struct CellRun {
  int Row;          // 1-based
  int FirstColumn;  // 1-based, inclusive
  int LastColumn;
};

bool SameCell(const TextCell& a, const TextCell& b);
// The runs of neighbouring cells of `now` that differ from `before`, row by
// row from the top, left to right.
std::vector<CellRun> ChangedRuns(const TextScreen& before, const TextScreen& now);
