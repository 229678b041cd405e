// The directory browser: the user picks one file of an extension from a
// framed, sorted five-column listing.
#pragma once

#include <string>
#include <vector>

constexpr int ListColumns = 5;
constexpr int ListColumnWidth = 15;
constexpr int MaxVisibleRows = 15;

struct FileListGeometry {
  int FileCount = 0;
  int RowCount = 0;
  int LastRowFill = 0;  // names on the last row; 0 when it is full
  int VisibleRows = 0;
};
FileListGeometry ListGeometry(int fileCount);

// The highlighted cell: its list row and column, and the row of the list
// area on which that list row stands (all from 1).
struct FileSelection {
  int Row = 1;
  int Column = 1;
  int AreaRow = 1;
};

enum class ListScroll {
  None,
  NewTopRow,     // the area moved down one row; its top row is new
  NewBottomRow,  // the area moved up one row; its bottom row is new
};

// Moves the selection for one arrow key (extended code); other codes change
// nothing. Tells how the list area has to scroll.
ListScroll MoveSelection(const FileListGeometry& geometry, FileSelection& selection, int code);

// The listing order: character codes compared with the points skipped; a
// name that runs out first comes first.
bool FileNameBefore(const std::string& a, const std::string& b);
// Stable: names that compare equal keep their listing order.
void SortFileNames(std::vector<std::string>& names);

// The name as it fits `cells` screen cells (a wide character takes two): a
// longer one keeps its start and its end with the extension, with an
// ellipsis in the middle, so that names which start alike stay apart.
std::u32string ShortenedName(const std::string& name, int cells);

// Asks for the directory (edited in place) and lets the user choose a file
// of `extension` (without the point), or of `markedExtension` when one is
// given: those are listed with the others and marked in their own colour.
// False on Esc or when the user gives up; the screen is cleared on return.
bool ChooseFile(std::string& directory, const std::string& extension, std::string& fileName,
                const std::string& markedExtension = "");
// Whether `name` ends in "." + extension, in any case.
bool HasExtension(const std::string& name, const std::string& extension);
