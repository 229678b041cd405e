/*
 * Models a text screen as a grid of coloured cells with a cursor and an output window. Incoming
 * UTF-8 is decoded to code points, each goes into the cell under the cursor, and the cursor moves
 * on, wrapping at the window's right edge and scrolling the window at its bottom. Cursor and
 * window are absolute and count from 1, the cell array from 0.
 */
#include "terminal/text_screen.h"

#include <algorithm>

TextScreen::TextScreen() { Clear(); }

void TextScreen::Write(std::string_view utf8) {
  for (char32_t ch : DecodeUtf8(utf8)) {
    if (ch == U'\n') {
      NewLine();
    } else if (ch == U'\r') {
      cursorX_ = left_;
    } else {
      WriteChar(ch);
    }
  }
}

void TextScreen::PutChar(char32_t ch) {
  TextCell* row = cells_[cursorY_ - 1];
  const int x = cursorX_ - 1;
  // Writing over the second half of a wide character cuts off its first half, which turns into a
  // blank.
  if (row[x].Char == WideCharTail && x > 0) row[x - 1].Char = U' ';
  // Writing over a first half leaves a stray tail, blanked here. Otherwise the second PutChar in
  // WriteWideChar would find that tail and blank the first half just written.
  if (row[x].Char != WideCharTail && x + 1 < ScreenColumns && row[x + 1].Char == WideCharTail) {
    row[x + 1].Char = U' ';
  }
  row[x].Char = ch;
  row[x].Foreground = static_cast<uint8_t>(colours_.Foreground);
  row[x].Background = static_cast<uint8_t>(colours_.Background);
  Touch();
}

void TextScreen::Advance() {
  // The wrap comes right after the last column is filled, so a character in the window's bottom
  // right cell scrolls it at once.
  if (cursorX_ < right_) {
    ++cursorX_;
  } else {
    NewLine();
  }
}

void TextScreen::WriteChar(char32_t ch) {
  PutChar(ch);
  Advance();
}

void TextScreen::WriteWideChar(char32_t ch) {
  if (DisplayWidth(ch) == 1) return WriteChar(ch);
  // Both halves must stand in one row, so a single remaining cell is left as it is.
  if (cursorX_ == right_) NewLine();
  if (cursorX_ == right_) return WriteChar(U'?');  // a window one column wide
  PutChar(ch);
  ++cursorX_;
  PutChar(WideCharTail);
  Advance();
}

void TextScreen::WriteWrapped(std::string_view utf8) {
  const std::u32string text = DecodeUtf8(utf8);
  const size_t width = static_cast<size_t>(right_ - left_ + 1);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == U'\n') {
      NewLine();
      ++i;
      continue;
    }
    // Each pass takes the blanks from i and the word behind them as one unit. In a window 10 wide,
    // "hello" leaves the cursor at column 6 with room for 5; " world" needs 6, so the blank goes
    // and the word opens the next row.
    size_t wordStart = i;
    while (wordStart < text.size() && text[wordStart] == U' ') ++wordStart;
    size_t wordEnd = wordStart;
    while (wordEnd < text.size() && text[wordEnd] != U' ' && text[wordEnd] != U'\n') ++wordEnd;
    const size_t room = static_cast<size_t>(right_ - cursorX_ + 1);
    const size_t word = wordEnd - wordStart;
    bool rowStarted = cursorX_ > left_;
    if (rowStarted && wordEnd - i > room && word <= width) {
      if (word == 0) break;  // trailing blanks that do not fit
      NewLine();
      rowStarted = false;
    }
    // Blanks that would open a row the text wrapped onto are left out.
    if (rowStarted || i == 0 || text[i - 1] == U'\n') {
      for (size_t k = i; k < wordStart; ++k) WriteChar(U' ');
    }
    for (size_t k = wordStart; k < wordEnd; ++k) WriteChar(text[k]);
    i = wordEnd;
  }
}

void TextScreen::NewLine() {
  cursorX_ = left_;
  if (cursorY_ < bottom_) {
    ++cursorY_;
  } else {
    ScrollUp();
  }
  Touch();
}

void TextScreen::MoveCursor(int column, int row) {
  int x = left_ + column - 1;
  int y = top_ + row - 1;
  if (x < left_ || x > right_ || y < top_ || y > bottom_) return;  // outside the window: ignored
  cursorX_ = x;
  cursorY_ = y;
  Touch();
}

int TextScreen::CursorColumn() const { return cursorX_ - left_ + 1; }
int TextScreen::CursorRow() const { return cursorY_ - top_ + 1; }

void TextScreen::SetForeground(int colour) { colours_.Foreground = colour & 15; }
void TextScreen::SetBackground(int colour) { colours_.Background = colour & 7; }
void TextScreen::SetColours(TextColours colours) {
  SetForeground(colours.Foreground);
  SetBackground(colours.Background);
}

// Blanks only the window's columns, in the current colours, so a row scrolled in takes the present
// background. The callers raise the generation count.
void TextScreen::BlankRow(int row) {
  for (int x = left_; x <= right_; ++x) {
    cells_[row - 1][x - 1] = TextCell{U' ', static_cast<uint8_t>(colours_.Foreground),
                                      static_cast<uint8_t>(colours_.Background)};
  }
}

void TextScreen::Clear() {
  for (int y = top_; y <= bottom_; ++y) BlankRow(y);
  cursorX_ = left_;
  cursorY_ = top_;
  Touch();
}

void TextScreen::ScrollUp() { RemoveRow(top_); }

void TextScreen::InsertRow() {
  // Goes from the bottom up so that no row is overwritten before it has moved: with the cursor on
  // 23 and the bottom at 25, row 24 goes to 25, then 23 to 24.
  for (int y = bottom_; y > cursorY_; --y) {
    std::copy(&cells_[y - 2][left_ - 1], &cells_[y - 2][right_], &cells_[y - 1][left_ - 1]);
  }
  BlankRow(cursorY_);
  Touch();
}

void TextScreen::DeleteRow() { RemoveRow(cursorY_); }

void TextScreen::RemoveRow(int row) {
  // Goes from the top down, as each row moves up; for the bottom row nothing moves and it is only
  // blanked.
  for (int y = row; y < bottom_; ++y) {
    std::copy(&cells_[y][left_ - 1], &cells_[y][right_], &cells_[y - 1][left_ - 1]);
  }
  BlankRow(bottom_);
  Touch();
}

void TextScreen::SetWindow(int left, int top, int right, int bottom) {
  left = std::clamp(left, 1, ScreenColumns);
  // right and bottom are held against the already clamped left and top, so the window keeps at
  // least one cell and stays inside the grid: left 90 and right 10 give 80 and 80.
  right = std::clamp(right, left, ScreenColumns);
  top = std::clamp(top, 1, ScreenRows);
  bottom = std::clamp(bottom, top, ScreenRows);
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  cursorX_ = left_;
  cursorY_ = top_;
  Touch();
}

std::string TextScreen::RowText(int row) const {
  std::u32string text;
  for (int x = 0; x < ScreenColumns; ++x) {
    if (cells_[row - 1][x].Char != WideCharTail) text += cells_[row - 1][x].Char;
  }
  return EncodeUtf8(text);
}

std::string TextScreen::Dump() const {
  std::string out;
  for (int y = 1; y <= ScreenRows; ++y) {
    char label[16];  // wide enough for any int, as GCC checks at -O1
    snprintf(label, sizeof label, "%2d|", y);
    out += label;
    out += RowText(y);
    out += "|\n";
  }
  return out;
}

int DisplayWidth(char32_t ch) {
  static constexpr char32_t wide[][2] = {
      {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
      {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},
      {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
      {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
  };
  for (const auto& range : wide) {
    if (ch >= range[0] && ch <= range[1]) return 2;
  }
  return 1;
}

int DisplayWidth(std::u32string_view text) {
  int width = 0;
  for (char32_t ch : text) width += DisplayWidth(ch);
  return width;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The mask keeps the lead byte's own bits. For E2 82 AC, E2 gives 2, adding the low six bits
    // of 82 gives 0x82, and those of AC give 0x20AC.
    char32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
        ok = false;
      } else {
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      }
    }
    if (!ok) {
      out += U'\uFFFD';
      // Only one byte is skipped, so the bytes after a broken lead get their own try: E2 followed
      // by 'A' gives U+FFFD, then 'A'.
      ++i;
      continue;
    }
    out += cp;
    i += extra + 1;
  }
  return out;
}

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t ch : text) out += EncodeUtf8(ch);
  return out;
}
