// The field editor and free-text entry.
#include <algorithm>

#include "console/entry.h"
#include "platform/console.h"

namespace {

constexpr size_t MaxFieldLength = 255;

bool IsValidCodePoint(int key) {
  return key <= 0x10FFFF && (key < 0xD800 || key > 0xDFFF);
}

bool InSet(int key, CharacterSet allowed) {
  if (key <= 0 || !IsValidCodePoint(key)) return false;
  switch (allowed) {
    case CharacterSet::Text:
      return key != 7 && key != KeyBackspace && key != KeyTab && key != KeyEnter &&
             key != KeyEsc && key != 127;
    case CharacterSet::Real:
      return (key >= '0' && key <= '9') || key == '-' || key == '.' || key == 'E' || key == 'e';
    case CharacterSet::Integer:
      return (key >= '0' && key <= '9') || key == '-';
  }
  return false;
}

bool IsEditKey(const TerminatingKey& key) {
  if (key.Char == KeyBackspace) return true;
  if (key.Char != 0) return false;
  switch (key.Code) {
    case ExtLeft:
    case ExtRight:
    case ExtIns:
    case ExtDel:
    case ExtCtrlLeft:
    case ExtCtrlRight:
      return true;
    default:
      return false;
  }
}

// Reads the next key that is not a dropped character: printable characters
// outside the set vanish without a sound.
TerminatingKey ReadFieldKey(CharacterSet allowed) {
  for (;;) {
    int ch = ConReadKey();
    if (ch == 0) return TerminatingKey{0, ConReadKey()};
    if (ch < 0 || (ch >= 32 && !InSet(ch, allowed))) continue;
    return TerminatingKey{ch, 0};
  }
}

void WriteCells(const std::u32string& text, int x, int y) {
  ConGotoXY(x, y);
  for (char32_t ch : text) ConWriteChar(ch);
}

void PlaceFieldCursor(int column, int y) { ConGotoXY(std::clamp(column, 1, ScreenColumns), y); }

}  // namespace

int FieldRightEdge(int y) { return y >= ScreenRows ? ScreenColumns - 1 : ScreenColumns; }

TerminatingKey EditLine(std::string& text, int& x, int rightLimit, int y, int textColour,
                        int backgroundColour, int clearedBackground, CharacterSet allowed) {
  rightLimit = std::clamp(rightLimit, 1, FieldRightEdge(y));
  x = std::clamp(x, 1, rightLimit);
  std::u32string field = DecodeUtf8(text);
  // The field is one screen row: it holds no more characters than fit
  // between column 1 and the right limit.
  size_t capacity = std::min(MaxFieldLength, static_cast<size_t>(rightLimit));
  if (field.size() > capacity) field.resize(capacity);
  int needed = rightLimit - static_cast<int>(field.size()) + 1;
  if (x > needed) x = needed;

  const TextColours editing{textColour, backgroundColour};
  const TextColours cleared{textColour, clearedBackground};
  bool insert = true;
  ConSetColours(editing);
  WriteCells(field, x, y);
  size_t position = field.size();
  PlaceFieldCursor(x + static_cast<int>(position), y);

  bool first = true;
  TerminatingKey key;
  for (;;) {
    key = ReadFieldKey(allowed);
    bool character = key.Char != 0 && key.Char != KeyBackspace && InSet(key.Char, allowed);
    if (!character && !IsEditKey(key)) break;
    if (first && character) {
      ConSetColours(cleared);
      WriteCells(std::u32string(field.size(), U' '), x, y);
      field.clear();
      position = 0;
    }
    first = false;

    bool deleted = false;
    if (character) {
      bool grows = !(position < field.size() && !insert);
      if (grows && (field.size() >= capacity ||
                    (x + static_cast<int>(field.size()) > rightLimit && x == 1))) {
        Beep();  // the field is full
      } else {
        if (grows) {
          field.insert(position, 1, static_cast<char32_t>(key.Char));
        } else {
          field[position] = static_cast<char32_t>(key.Char);
        }
        if (x + static_cast<int>(field.size()) - 1 > rightLimit) --x;
        ConSetColours(editing);
        WriteCells(field, x, y);
        ++position;
      }
    } else if (key.Char == KeyBackspace) {
      if (position > 0) {
        field.erase(--position, 1);
        deleted = true;
      }
    } else {
      switch (key.Code) {
        case ExtLeft:
          if (position > 0) --position;
          break;
        case ExtRight:
          if (position < field.size()) ++position;
          break;
        case ExtCtrlLeft:
          position = 0;
          break;
        case ExtCtrlRight:
          position = field.size();
          break;
        case ExtIns:
          insert = !insert;
          break;
        case ExtDel:
          if (position < field.size()) {
            field.erase(position, 1);
            deleted = true;
          }
          break;
      }
    }
    if (deleted) {
      ConSetColours(editing);
      WriteCells(field, x, y);
      ConSetColours(cleared);
      if (x + static_cast<int>(field.size()) <= rightLimit) ConWriteChar(U' ');
    }
    ConSetColours(editing);
    PlaceFieldCursor(x + static_cast<int>(position), y);
  }
  text = EncodeUtf8(field);
  return key;
}

TerminatingKey ReadText(std::string& text) {
  TextColours saved = ConColours();
  int x = ConWhereX();
  int y = ConWhereY();
  TerminatingKey key = EditLine(text, x, ScreenColumns, y, White, Blue, Black, CharacterSet::Text);
  ConTextColour(LightCyan);
  ConTextBackground(Black);
  ConGotoXY(x, y);
  ConWrite(text);
  ConSetColours(saved);
  return key;
}
