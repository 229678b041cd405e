/*
 * Lets the user pick a file from a scrolling, multi-column list. ChooseFile first has FindFiles
 * ask for a directory until it yields names, then sorts them, draws the frame and narrows the
 * console window to the area inside it. ChooseFromListing runs the key loop in that window, using
 * Listing to turn list rows and columns into names and cells. The window and colours are set back
 * on the way out, whether or not a file was chosen.
 */
#include "console/file_chooser.h"
#include "console/key_help.h"

#include <algorithm>
#include <cctype>

#include "console/file_prompts.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "terminal/codepage.h"
#include "terminal/console.h"
#include "platform/files.h"

namespace {

constexpr int FrameRight = 78;
constexpr int FrameBlock = 219;

// Asks for the directory until it holds files of the extension; false when
// the user gives up.
std::string Upper(std::string text) {
  // The cast matters: std::toupper is undefined for a negative char, which a byte of a UTF-8 name
  // can be.
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// `pattern` and `names` are rebuilt on each pass, so a retry carries nothing over from the
// directory before. On true, `names` holds at least one entry, which the list relies on for its
// first selection.
bool FindFiles(std::string& directory, const std::string& extension, const std::string& marked,
               std::string& pattern, std::vector<std::string>& names) {
  for (;;) {
    ConClearScreen();
    ConTextColour(White);
    ConWrite("The directory where the file is situated: ");
    if (AskDirectory(directory).IsEsc()) return false;
    // A failed drive check and an empty directory both end at the question below; only the empty
    // directory gets a message here.
    if (CheckDrive(directory, true)) {
      pattern = directory + "/*." + Upper(extension);
      // A save the program could not finish is completed or undone first,
      // so its files are never listed half-written.
      FinishInterruptedWrites(directory);
      names = ListFilesWithExtension(directory, extension);
      if (!marked.empty()) {
        pattern += ", *." + Upper(marked);
        std::vector<std::string> more = ListFilesWithExtension(directory, marked);
        names.insert(names.end(), more.begin(), more.end());
      }
      if (!names.empty()) return true;
      ConTextColour(LightMagenta);
      ConWriteWrapped("# There are no files in " + pattern + ".");
      ConNewLine();
      ConTextColour(White);
    }
    Beep();
    ConWrite("Do you want to specify another directory");
    char answer = AskKey("YN");
    ConNewLine();
    if (answer != 'Y') return false;
  }
}

// The pattern as it fits the frame's top row from column 5 to one block
// before its end; a longer one shows an ellipsis and its last characters.
std::u32string PatternText(const std::string& pattern) {
  constexpr int width = FrameRight - 5;
  std::u32string text = DecodeUtf8(pattern);
  if (DisplayWidth(text) <= width) return text;
  std::u32string end;
  // Collects characters from the end while they fit in 72 columns, leaving the 73rd for the
  // ellipsis. Widths are display columns, as one character may take more than one.
  for (size_t i = text.size(); i > 0 && DisplayWidth(end) + DisplayWidth(text[i - 1]) <= width - 1; --i) {
    end.insert(end.begin(), text[i - 1]);
  }
  return U'\u2026' + end;
}

// The name in its 15 columns, right-aligned after at least one blank, so
// that two long names side by side never run together.
std::u32string CellText(const std::string& name) {
  std::u32string text = ShortenedName(name, ListColumnWidth - 1);
  return std::u32string(static_cast<size_t>(ListColumnWidth - DisplayWidth(text)), U' ') + text;
}

// Keeps a reference to the names, so the caller's vector must outlive the listing and stay
// unchanged; the geometry is worked out once from its size. Rows and columns count from 1 and run
// across before down.
class Listing {
 public:
  Listing(const std::vector<std::string>& names, const std::string& marked)
      : names_(names), marked_(marked), geometry_(ListGeometry(static_cast<int>(names.size()))) {}

  const FileListGeometry& Geometry() const { return geometry_; }
  const std::string& Name(const FileSelection& s) const { return names_[Position(s.Row, s.Column) - 1]; }

  // Uses whole-screen coordinates and so has to run before the window is narrowed; DrawRow and
  // DrawCell count from the window's corner.
  void DrawFrame(const std::string& pattern, int64_t freeSpace) const {
    // With 10 visible rows the bottom edge is row 12, the names take rows 2 to 11 and the key
    // hints start on row 14.
    const int bottom = geometry_.VisibleRows + 2;
    ConTextColour(Red);
    ConTextBackground(Black);
    FillRow(1, FrameRight, 1, CodePageToUnicode(FrameBlock));
    for (int y = 2; y < bottom; ++y) {
      ConGotoXY(1, y);
      ConWrite(CP(FrameBlock));
      ConGotoXY(FrameRight, y);
      ConWrite(CP(FrameBlock));
    }
    FillRow(1, FrameRight, bottom, CodePageToUnicode(FrameBlock));
    PlaceCursor(5, 1, Yellow, Red);
    for (char32_t ch : PatternText(pattern)) ConWriteWideChar(ch);
    PlaceCursor(4, bottom, Yellow, Red);
    ConWrite("Number of files : " + IntToText(geometry_.FileCount) +
             "     Space available on disk : " + std::to_string(freeSpace) + "k");
    PlaceCursor(1, geometry_.VisibleRows + 4, LightGreen, Black);
    ConWrite("  Use <" + CP(24) + "> <" + CP(25) + "> <" + CP(26) + "> <" + CP(27) +
             "> to choose a file.");
    ConNewLine();
    ConWrite("  Press <ENTER> to commence reading the file.");
    ConNewLine();
    ConNewLine();
    ConWrite("  Press <ESC> to cancel this command.");
    if (marked_.empty()) return;
    ConNewLine();
    ConTextColour(Yellow);
    ConWrite("  Names in yellow are NEC decks (*." + marked_ + "): their geometry is imported.");
  }

  // Writes the names of list row `row` on row `areaRow` of the list area.
  void DrawRow(int row, int areaRow) const {
    ConTextBackground(Black);
    for (int column = 1; column <= ListColumns; ++column) {
      // The last list row may be partly filled. Positions rise with the column, so the first one
      // past the count ends the row.
      if (Position(row, column) > geometry_.FileCount) break;
      ConTextColour(NormalColour(row, column));
      DrawCell(row, column, areaRow);
    }
  }

  // Light cyan, or yellow for a marked name.
  int NormalColour(int row, int column) const {
    const bool marked = !marked_.empty() && HasExtension(names_[Position(row, column) - 1], marked_);
    return marked ? Yellow : LightCyan;
  }

  // The caller sets the colours. The cell is padded to the full column width, so redrawing it
  // replaces every cell of an earlier bar.
  void DrawCell(int row, int column, int areaRow) const {
    ConGotoXY((column - 1) * ListColumnWidth + 1, areaRow);
    for (char32_t ch : CellText(names_[Position(row, column) - 1])) ConWriteWideChar(ch);
  }

 private:
  // Turns a row and column into a place counted from 1; callers subtract 1 to index the vector.
  static int Position(int row, int column) { return (row - 1) * ListColumns + column; }

  const std::vector<std::string>& names_;
  std::string marked_;
  FileListGeometry geometry_;
};

constexpr KeyHelpLine BrowserKeys[] = {
    {"arrows", "move the bar over the files"},
    {"Enter", "takes the file under the bar"},
    {"Esc", "leaves the list without a file"},
};

// Each pass repaints the old cell plain and then the new one as the bar. That order keeps the bar
// visible when a key moves nothing and both are the same cell. `fileName` is written only on
// Enter.
bool ChooseFromListing(const Listing& listing, std::string& fileName) {
  KeyHelpScope help("Choosing a file", BrowserKeys);
  const FileListGeometry& g = listing.Geometry();
  for (int r = 1; r <= g.VisibleRows; ++r) listing.DrawRow(r, r);
  FileSelection selection;
  FileSelection previous = selection;
  for (;;) {
    ConTextColour(listing.NormalColour(previous.Row, previous.Column));
    ConTextBackground(Black);
    listing.DrawCell(previous.Row, previous.Column, previous.AreaRow);
    ConTextColour(White);
    ConTextBackground(Blue);
    listing.DrawCell(selection.Row, selection.Column, selection.AreaRow);
    int key = ConReadKey();
    while (key != KeyEnter && key != KeyEsc && key != 0) key = ConReadKey();
    if (key == KeyEnter) {
      fileName = listing.Name(selection);
      return true;
    }
    if (key == KeyEsc) return false;
    // Saved before MoveSelection changes the selection, or the old bar could not be found and
    // repainted. The second read takes the code that follows the 0 of an extended key.
    previous = selection;
    const ListScroll scroll = MoveSelection(g, selection, ConReadKey());
    // A row that scrolls in starts blank in the list's colours, not the highlight's.
    ConTextColour(LightCyan);
    ConTextBackground(Black);
    switch (scroll) {
      case ListScroll::NewTopRow:
        ConGotoXY(1, 1);
        ConInsertRow();
        listing.DrawRow(selection.Row, 1);
        // The inserted row pushed the old bar down: a bar on area row 1 now stands on row 2, and
        // must be repainted there.
        previous.AreaRow++;
        break;
      case ListScroll::NewBottomRow:
        ConGotoXY(1, 1);
        // Deleting the top row moves the rest up and frees the last one for the new names. The old
        // bar moves with them, from area row 10 to 9 when 10 rows are visible.
        ConDeleteRow();
        listing.DrawRow(selection.Row, g.VisibleRows);
        previous.AreaRow--;
        break;
      case ListScroll::None:
        break;
    }
  }
}

}  // namespace

bool HasExtension(const std::string& name, const std::string& extension) {
  // The length test comes first, as it keeps the index in range. It also demands a character
  // before the dot: "a.nec" matches "nec", but ".nec" alone does not.
  return name.size() > extension.size() + 1 && name[name.size() - extension.size() - 1] == '.' &&
         Upper(name.substr(name.size() - extension.size())) == Upper(extension);
}

// On false `fileName` is untouched, though `directory` may hold what the user typed at the prompt.
bool ChooseFile(std::string& directory, const std::string& extension, std::string& fileName,
                const std::string& markedExtension) {
  std::string pattern;
  std::vector<std::string> names;
  bool chosen = false;
  if (FindFiles(directory, extension, markedExtension, pattern, names)) {
    // Sorted before the listing is made, which puts names of both extensions in one order and
    // leaves the vector alone while Listing refers to it.
    SortFileNames(names);
    Listing listing(names, markedExtension);
    int64_t freeSpace = FreeDiskSpace(directory);
    NormalColours();
    ConClearScreen();
    listing.DrawFrame(pattern, freeSpace);
    // From here on, inserting and deleting rows scrolls only the names, and the frame and hints
    // stay in place.
    ConWindow(2, 2, FrameRight - 1, listing.Geometry().VisibleRows + 1);
    chosen = ChooseFromListing(listing, fileName);
  }
  // Also runs when no directory was settled on, so the caller gets the full screen back in every
  // case.
  ConWindow(1, 1, ScreenColumns, ScreenRows);
  NormalColours();
  ConClearScreen();
  return chosen;
}
