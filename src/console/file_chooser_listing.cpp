/*
 * Works out how file names are laid out in five columns, how the highlighted cell moves among
 * them, and in what order and width the names appear. MoveSelection relies on the counts from
 * ListGeometry, so these must be computed again when the number of files changes. Nothing is drawn
 * or remembered here: the caller owns the selection and carries out the scroll that is returned.
 */
#include <algorithm>

#include "console/file_chooser.h"
#include "terminal/console.h"
#include "terminal/text_screen.h"

FileListGeometry ListGeometry(int fileCount) {
  FileListGeometry g;
  g.FileCount = fileCount;
  // Rounds up, so 12 files give 3 rows with 2 names on the last, while 10 files give 2 full rows
  // and a LastRowFill of 0.
  g.RowCount = (fileCount + ListColumns - 1) / ListColumns;
  g.LastRowFill = fileCount % ListColumns;
  g.VisibleRows = std::min(g.RowCount, MaxVisibleRows);
  return g;
}

ListScroll MoveSelection(const FileListGeometry& geometry, FileSelection& selection, int code) {
  ListScroll scroll = ListScroll::None;
  switch (code) {
    case ExtLeft:
      selection.Column = selection.Column == 1 ? ListColumns : selection.Column - 1;
      break;
    case ExtRight:
      selection.Column = selection.Column == ListColumns ? 1 : selection.Column + 1;
      break;
    case ExtUp:
      if (selection.Row == 1) break;
      selection.Row--;
      // At the top of the area the highlight stays put and the list scrolls under it, so Row -
      // AreaRow remains the number of rows hidden above.
      if (selection.AreaRow == 1) {
        scroll = ListScroll::NewTopRow;
      } else {
        selection.AreaRow--;
      }
      break;
    case ExtDown:
      if (selection.Row == geometry.RowCount) break;
      selection.Row++;
      if (selection.AreaRow == geometry.VisibleRows) {
        scroll = ListScroll::NewBottomRow;
      } else {
        selection.AreaRow++;
      }
      break;
    default:
      break;
  }
  // Keeps the highlight off the empty cells of a short last row. With 12 files, Down from row 2,
  // column 4 lands on row 3, column 2; Left from column 1 of row 3 wraps to 5 and is drawn back to
  // 2.
  if (selection.Row == geometry.RowCount && geometry.LastRowFill > 0 &&
      selection.Column > geometry.LastRowFill) {
    selection.Column = geometry.LastRowFill;
  }
  return scroll;
}

bool FileNameBefore(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  for (;;) {
    while (i < a.size() && a[i] == '.') ++i;
    while (j < b.size() && b[j] == '.') ++j;
    // Two names that run out together give false both ways, as the strict ordering of stable_sort
    // requires; "a.b" and "ab" are such a pair.
    if (i == a.size() || j == b.size()) return i == a.size() && j < b.size();
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[j]);
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
}

void SortFileNames(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(), FileNameBefore);
}

std::u32string ShortenedName(const std::string& name, int cells) {
  const std::u32string text = DecodeUtf8(name);
  if (DisplayWidth(text) <= cells) return text;
  const int budget = cells - 1;  // one cell for the ellipsis
  // The end takes half the cells, more when the extension needs it, leaving
  // the start at least one cell.
  const size_t dot = text.rfind(U'.');
  const int extension = dot == std::u32string::npos || dot == 0 ? 0 : DisplayWidth(text.substr(dot));
  // For 15 cells the budget is 14: ".txt" leaves the end at 7 cells, while a 12-cell extension
  // raises it to 13 and the start keeps 1.
  const int endCells = std::min(std::max((budget + 1) / 2, extension + 1), budget - 1);
  std::u32string end;
  for (size_t i = text.size(); i > 0 && DisplayWidth(end) + DisplayWidth(text[i - 1]) <= endCells; --i) {
    end.insert(end.begin(), text[i - 1]);
  }
  std::u32string start;
  // Measured from the end as built: a cell that a wide character could not fill there goes to the
  // start.
  const int startCells = budget - DisplayWidth(end);
  for (size_t i = 0; i < text.size() && DisplayWidth(start) + DisplayWidth(text[i]) <= startCells; ++i) {
    start += text[i];
  }
  return start + U'\u2026' + end;
}
