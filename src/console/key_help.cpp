/*
 * Keeps a linked stack of the screens waiting for keys and shows their key tables as one page.
 * Each KeyHelpScope puts itself in front and registers OnHelpKey with the console; on a help key
 * the rows are built by walking the stack outwards, drawn on the text screen or over the picture,
 * and held until Esc. Guard objects then restore what was shown. The stack and the counters are
 * plain globals without locking, so scopes and help calls belong on one thread.
 */
#include "console/key_help.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/screen.h"
#include "terminal/console.h"
#include "graphics/graphics.h"

namespace {

KeyHelpScope* innermost = nullptr;
// A count, like toCaller, so that nested guards can end without switching off the effect of an
// outer one.
int questionMarkTyped = 0;
int toCaller = 0;
bool showing = false;

constexpr int PageRows = ScreenRows - 2;  // the last two rows say how to go back
// Keeps one long key name from pushing every description far to the right.
constexpr int KeysWidthLimit = 24;
constexpr char ReturnLine[] = "Esc returns to where you were.";

// One row of the page: a heading, or a key line whose first `KeysLength`
// characters are the keys.
struct HelpRow {
  std::string Text;
  size_t KeysLength = 0;
  bool Heading = false;
};

// `does` broken between words into pieces of at most `width` characters.
std::vector<std::string> Wrapped(std::string_view does, size_t width) {
  std::vector<std::string> pieces;
  std::string piece;
  size_t at = 0;
  while (at < does.size()) {
    size_t end = does.find(' ', at);
    if (end == std::string_view::npos) end = does.size();
    std::string_view word = does.substr(at, end - at);
    // A single word longer than the width is not split: it gets a piece of its own that exceeds
    // the limit.
    if (!piece.empty() && piece.size() + 1 + word.size() > width) {
      pieces.push_back(piece);
      piece.clear();
    }
    if (!piece.empty()) piece += ' ';
    piece += word;
    at = end + 1;
  }
  // An empty description still yields one empty piece, so its keys are not lost from the page.
  if (!piece.empty() || pieces.empty()) pieces.push_back(piece);
  return pieces;
}

}  // namespace

// The page is built here, where the scopes' insides are seen.
struct KeyHelpPages {
  static std::vector<HelpRow> Rows() {
    std::vector<HelpRow> rows;
    for (const KeyHelpScope* scope = innermost; scope; scope = scope->outer_) {
      std::vector<HelpRow> part;
      if (!rows.empty()) part.push_back(HelpRow{});
      part.push_back(HelpRow{std::string(scope->title_), 0, true});
      size_t keysWidth = 0;
      for (const KeyHelpLine& line : scope->lines_) keysWidth = std::max(keysWidth, line.Keys.size());
      keysWidth = std::min<size_t>(keysWidth, KeysWidthLimit);
      for (const KeyHelpLine& line : scope->lines_) {
        std::string keys = "  " + std::string(line.Keys);
        // Two spaces before the keys and two after: a widest key of 10 characters starts the
        // descriptions after 14.
        const size_t indent = 2 + keysWidth + 2;
        // Keys over the limit take a row of their own. With 30 characters the indent is 28 but 34
        // would be needed, so the description starts on the next row, under the others.
        if (keys.size() + 2 > indent) {
          part.push_back(HelpRow{keys, keys.size()});
          keys.clear();
        }
        keys.resize(indent, ' ');
        for (const std::string& piece : Wrapped(line.Does, ScreenColumns - 1 - indent)) {
          part.push_back(HelpRow{keys + piece, indent});
          // Further pieces of the same description stand under the first, with blanks where the
          // keys were.
          keys.assign(indent, ' ');
        }
      }
      // An outer screen that does not fit whole is left out.
      if (rows.size() + part.size() > PageRows) {
        // Only the innermost screen can meet an empty page, and it is cut to fit. The first outer
        // screen that does not fit ends the walk, even if a shorter one lies beyond it.
        if (rows.empty()) part.resize(PageRows);
        else break;
      }
      rows.insert(rows.end(), part.begin(), part.end());
    }
    return rows;
  }
};

namespace {

void WaitForEsc() {
  for (;;) {
    int key = GraphIsOpen() ? GraphReadKey() : ConReadKey();
    if (key == KeyEsc) return;
    // A 0 is followed by an extended code, which is read away here so that it is not taken for a
    // key of its own.
    if (key == 0) ConReadKey();
  }
}

// Puts the text screen back as it was, however the help page ends.
struct TextScreenKept {
  const TextScreen Saved = ConScreen();
  ~TextScreenKept() { ConScreen() = Saved; }
};

void ShowOnTextScreen(const std::vector<HelpRow>& rows) {
  // Must come before the window and colours change, since it copies the screen as the caller left
  // it.
  const TextScreenKept kept;
  ConWindow(1, 1, ScreenColumns, ScreenRows);
  NormalColours();
  ConClearScreen();
  for (size_t i = 0; i < rows.size(); ++i) {
    const HelpRow& row = rows[i];
    ConGotoXY(1, static_cast<int>(i) + 1);
    ConTextColour(row.Heading ? Yellow : White);
    // A heading has a KeysLength of 0, so this writes nothing and the whole text follows below.
    ConWrite(row.Text.substr(0, row.KeysLength));
    ConTextColour(row.Heading ? Yellow : LightCyan);
    ConWrite(row.Heading ? row.Text : row.Text.substr(row.KeysLength));
  }
  PlaceCursor(1, ScreenRows, LightGreen, Black);
  ConWrite(ReturnLine);
  WaitForEsc();
}

// Rows of the 80 x 25 grid as 19 pixel lines of the 8 x 8 font, so that a
// terminal presenter gives each its own row.
constexpr int GraphicsRowPitch = GraphicsHeight / ScreenRows;

struct GraphicsScreenKept {
  const SavedGraphics Saved = GraphSaveScreen();
  ~GraphicsScreenKept() {
    GraphRestoreScreen(Saved);
    // Restoring alone is not enough here: the picture has to be presented again as well.
    GraphPresent();
  }
};

void ShowOverPicture(const std::vector<HelpRow>& rows) {
  const GraphicsScreenKept kept;
  GraphViewport(0, 0, GraphMaxX(), GraphMaxY());
  GraphEmptyFill();
  GraphBar(0, 0, GraphMaxX(), GraphMaxY());
  GraphTextFont(TextFont::Bitmap8x8);
  GraphJustify(HorizontalJustify::Left);
  auto text = [](int row, size_t column, int colour, const std::string& words) {
    if (words.find_first_not_of(' ') == std::string::npos) return;
    GraphColour(colour);
    // Characters are 8 pixels wide. With a pitch of 19, the return line on row 24 is placed at 24
    // * 19 + 4 = 460.
    GraphText(static_cast<int>(column) * 8, row * GraphicsRowPitch + 4, words);
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const HelpRow& row = rows[i];
    const int y = static_cast<int>(i);
    if (row.Heading) {
      text(y, 0, Yellow, row.Text);
      continue;
    }
    text(y, 0, White, row.Text.substr(0, row.KeysLength));
    text(y, row.KeysLength, LightCyan, row.Text.substr(row.KeysLength));
  }
  text(ScreenRows - 1, 0, LightGreen, ReturnLine);
  WaitForEsc();
}

bool OnHelpKey(bool questionMark) {
  // False leaves the key to the caller. The test of showing keeps F1 on the help page from opening
  // a second one.
  if (showing || toCaller > 0 || !innermost || (questionMark && questionMarkTyped > 0)) return false;
  ShowKeyHelp();
  return true;
}

}  // namespace

// outer_ takes the old innermost before the body replaces it. The console hook is not removed
// later; once no scope is left, OnHelpKey declines the key.
KeyHelpScope::KeyHelpScope(std::string_view title, std::span<const KeyHelpLine> lines)
    : outer_(innermost), title_(title), lines_(lines) {
  innermost = this;
  ConOnHelpKey(OnHelpKey);
}

// Scopes must end in the reverse order of their creation, as local objects do; otherwise innermost
// could point to a scope that is gone.
KeyHelpScope::~KeyHelpScope() { innermost = outer_; }

QuestionMarkTyped::QuestionMarkTyped(bool typed) : typed_(typed) {
  // With false the guard does nothing, so a caller can declare it unconditionally; typed_ makes
  // the destructor undo just what was done.
  if (typed_) ++questionMarkTyped;
}

QuestionMarkTyped::~QuestionMarkTyped() {
  if (typed_) --questionMarkTyped;
}

HelpKeysToCaller::HelpKeysToCaller() { ++toCaller; }
HelpKeysToCaller::~HelpKeysToCaller() { --toCaller; }

std::vector<std::string> KeyHelpPage() {
  std::vector<std::string> page;
  for (const HelpRow& row : KeyHelpPages::Rows()) page.push_back(row.Text);
  return page;
}

void ShowKeyHelp() {
  if (showing) return;
  // A guard object, so that showing is cleared even when drawing or waiting throws.
  struct Showing {
    Showing() { showing = true; }
    ~Showing() { showing = false; }
  } guard;
  const std::vector<HelpRow> rows = KeyHelpPages::Rows();
  if (GraphIsOpen()) {
    ShowOverPicture(rows);
  } else {
    ShowOnTextScreen(rows);
  }
}
