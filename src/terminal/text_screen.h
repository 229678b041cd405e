// The 80 x 25 colour text screen as plain data. Every text operation of the
// program draws into this grid; a console device only presents it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;

// The cell after a character that takes two cells (see WriteWideChar).
constexpr char32_t WideCharTail = 0x110000;

struct TextCell {
  char32_t Char = U' ';
  uint8_t Foreground = 7;
  uint8_t Background = 0;
};

struct TextColours {
  int Foreground = 7;
  int Background = 0;
};

class TextScreen {
 public:
  TextScreen();

  // Output at the cursor in the current colours; "\n" ends the line.
  void Write(std::string_view utf8);
  // One character in one cell; a wide character in one cell cannot be shown
  // whole and shows as a substitute.
  void WriteChar(char32_t ch);
  // A character in the cells it takes on a terminal: two for the East Asian
  // wide characters (the second cell holds WideCharTail), else one. A wide
  // character that does not fit before the window's edge goes to the next row.
  void WriteWideChar(char32_t ch);
  void NewLine();
  // Like Write, but a word that would run past the window's right edge
  // starts the next row instead (the blanks before it go); only a word
  // longer than a whole row is broken.
  void WriteWrapped(std::string_view utf8);

  // Cursor, counted from 1 inside the output area.
  void MoveCursor(int column, int row);
  int CursorColumn() const;
  int CursorRow() const;

  void SetForeground(int colour);
  void SetBackground(int colour);  // 0..7, larger numbers count modulo 8
  TextColours Colours() const { return colours_; }
  void SetColours(TextColours colours);

  void Clear();
  void InsertRow();
  void DeleteRow();
  // Output area in absolute screen coordinates (1-based, inclusive).
  void SetWindow(int left, int top, int right, int bottom);

  // Absolute access for presenters and tests (1-based).
  const TextCell& Cell(int column, int row) const { return cells_[row - 1][column - 1]; }
  int AbsoluteCursorColumn() const { return cursorX_; }
  int AbsoluteCursorRow() const { return cursorY_; }
  std::string RowText(int row) const;  // the row's characters as UTF-8 (wide ones once)
  std::string Dump() const;            // all rows, for failure reports
  uint64_t Generation() const { return generation_; }  // bumps on every change

 private:
  void ScrollUp();
  // Row `row` goes: the rows of the output area below it move up one and a
  // blank row comes in at the bottom.
  void RemoveRow(int row);
  void BlankRow(int row);
  void Touch() { ++generation_; }
  // The cell under the cursor takes `ch`; a wide character it cuts in two
  // loses its other half.
  void PutChar(char32_t ch);
  void Advance();

  TextCell cells_[ScreenRows][ScreenColumns];
  int cursorX_ = 1, cursorY_ = 1;  // absolute
  int left_ = 1, top_ = 1, right_ = ScreenColumns, bottom_ = ScreenRows;
  TextColours colours_;
  uint64_t generation_ = 0;
};

// Cells a character takes on a terminal: 2 for East Asian wide and
// fullwidth characters, otherwise 1.
int DisplayWidth(char32_t ch);
int DisplayWidth(std::u32string_view text);

// Decodes one UTF-8 text into code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
std::string EncodeUtf8(char32_t ch);
