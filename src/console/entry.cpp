// The field editor and free-text entry.
#include <algorithm>

#include "console/entry.h"
#include "console/key_help.h"
#include "terminal/console.h"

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

// A field on one screen row: the text stands from X to at most the right
// limit. A text too long for the whole row left of the limit is shown in
// part, the part around the cursor, from `Offset` on.
struct Field {
  std::u32string Text;
  int X = 1, Limit = ScreenColumns, Y = 1;
  int Leftmost = 1;  // the field's own first column: it never grows past it
  size_t Offset = 0;

  size_t Room() const { return static_cast<size_t>(Limit - X + 1); }
  bool Scrolls() const { return Text.size() > Room(); }
  // The shown part keeps the cursor on one of the field's cells.
  void Follow(size_t position) {
    if (!Scrolls()) {
      Offset = 0;
      return;
    }
    if (position < Offset) Offset = position;
    if (position >= Offset + Room()) Offset = position - Room() + 1;
    Offset = std::min(Offset, Text.size() + 1 - Room());
  }
  void Draw(TextColours text, TextColours cleared) const {
    ConSetColours(text);
    if (!Scrolls()) {
      WriteCells(Text, X, Y);
      return;
    }
    std::u32string shown = Text.substr(Offset, Room());
    WriteCells(shown, X, Y);
    ConSetColours(cleared);
    for (size_t i = shown.size(); i < Room(); ++i) ConWriteChar(U' ');
  }
  void Blank(TextColours cleared) const {
    ConSetColours(cleared);
    WriteCells(std::u32string(std::min(Text.size(), Room()), U' '), X, Y);
  }
  void PlaceCursor(size_t position) const {
    PlaceFieldCursor(X + static_cast<int>(position - Offset), Y);
  }
};

Field OpenField(const std::string& text, int x, int rightLimit, int y, int leftmost) {
  Field field;
  field.Text = DecodeUtf8(text);
  if (field.Text.size() > MaxFieldLength) field.Text.resize(MaxFieldLength);
  field.Limit = std::clamp(rightLimit, 1, FieldRightEdge(y));
  field.Y = y;
  field.Leftmost = std::clamp(std::min(leftmost, x), 1, field.Limit);
  // As far left as the text needs, but not off the field's own columns.
  int needed = field.Limit - static_cast<int>(field.Text.size()) + 1;
  field.X = std::clamp(std::min(x, needed), field.Leftmost, field.Limit);
  field.Follow(field.Text.size());
  return field;
}

TerminatingKey EditField(Field& field, TextColours editing, TextColours cleared,
                         CharacterSet allowed) {
  bool insert = true;
  field.Draw(editing, cleared);
  size_t position = field.Text.size();
  field.PlaceCursor(position);

  bool first = true;
  TerminatingKey key;
  for (;;) {
    key = ReadFieldKey(allowed);
    bool character = key.Char != 0 && key.Char != KeyBackspace && InSet(key.Char, allowed);
    if (!character && !IsEditKey(key)) break;
    if (first && character) {
      field.Blank(cleared);
      field.Text.clear();
      field.Offset = 0;
      position = 0;
    }
    first = false;

    bool deleted = false;
    bool moved = false;
    if (character) {
      bool grows = !(position < field.Text.size() && !insert);
      if (grows && field.Text.size() >= MaxFieldLength) {
        Beep();  // the field is full
      } else {
        if (grows) {
          field.Text.insert(position, 1, static_cast<char32_t>(key.Char));
        } else {
          field.Text[position] = static_cast<char32_t>(key.Char);
        }
        // The field grows to the left while its own columns have room;
        // then the text scrolls within them.
        if (field.X + static_cast<int>(field.Text.size()) - 1 > field.Limit && field.X > field.Leftmost) {
          --field.X;
        }
        ++position;
        moved = true;
      }
    } else if (key.Char == KeyBackspace) {
      if (position > 0) {
        field.Text.erase(--position, 1);
        deleted = true;
      }
    } else {
      moved = true;
      switch (key.Code) {
        case ExtLeft:
          if (position > 0) --position;
          break;
        case ExtRight:
          if (position < field.Text.size()) ++position;
          break;
        case ExtCtrlLeft:
          position = 0;
          break;
        case ExtCtrlRight:
          position = field.Text.size();
          break;
        case ExtIns:
          insert = !insert;
          break;
        case ExtDel:
          if (position < field.Text.size()) {
            field.Text.erase(position, 1);
            deleted = true;
          }
          break;
      }
    }
    if (deleted || moved) {
      size_t offset = field.Offset;
      field.Follow(position);
      if (deleted || character || offset != field.Offset) field.Draw(editing, cleared);
    }
    if (deleted && !field.Scrolls() &&
        field.X + static_cast<int>(field.Text.size()) <= field.Limit) {
      ConSetColours(cleared);  // the vacated cell turns into background
      ConWriteChar(U' ');
    }
    ConSetColours(editing);
    field.PlaceCursor(position);
  }
  return key;
}

constexpr KeyHelpLine FieldKeys[] = {
    {"typing", "replaces the value shown; Left, Right or Backspace first edits it"},
    {"Left, Right", "move in the field; Ctrl+Left, Ctrl+Right to its start or end"},
    {"Backspace, Del", "delete before or under the cursor; Ins: insert or overwrite"},
    {"Enter", "takes the value; other keys that end the field are the screen's"},
};

}  // namespace

int FieldRightEdge(int y) { return y >= ScreenRows ? ScreenColumns - 1 : ScreenColumns; }

TerminatingKey EditLine(std::string& text, int& x, int rightLimit, int y, int textColour,
                        int backgroundColour, int clearedBackground, CharacterSet allowed,
                        int leftmost) {
  KeyHelpScope help("Editing a field", FieldKeys);
  QuestionMarkTyped question(allowed == CharacterSet::Text);
  Field field = OpenField(text, x, rightLimit, y, leftmost);
  TerminatingKey key = EditField(field, {textColour, backgroundColour},
                                 {textColour, clearedBackground}, allowed);
  text = EncodeUtf8(field.Text);
  x = field.X;
  return key;
}

TerminatingKey ReadText(std::string& text) {
  KeyHelpScope help("Editing a field", FieldKeys);
  QuestionMarkTyped question;
  TextColours saved = ConColours();
  Field field = OpenField(text, ConWhereX(), ScreenColumns, ConWhereY(), ConWhereX());
  TerminatingKey key = EditField(field, {White, Blue}, {White, Black}, CharacterSet::Text);
  text = EncodeUtf8(field.Text);
  // Cell by cell: a typed control character (10 among them) is a character
  // of the text here, not a line end.
  field.Draw({LightCyan, Black}, {LightCyan, Black});
  ConSetColours(saved);
  return key;
}
