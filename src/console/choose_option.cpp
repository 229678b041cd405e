// The option menu: a framed, centred column of texts with a moving bar.
#include <algorithm>

#include "console/key_help.h"
#include "console/screen.h"
#include "terminal/codepage.h"
#include "terminal/console.h"

namespace {

// Shown once by the next menu that has options, then cleared. A later note replaces one still
// waiting.
std::string pendingNote;

struct MenuLayout {
  int Top, Bottom, Left, Right, Width;
};

// Counts code points, not bytes, so accented text still lines up.
int Length(const std::string& text) { return static_cast<int>(DecodeUtf8(text).size()); }

// A long menu runs past the screen's edges: 30 options put Top at -3, and the first three have no
// row to stand on.
bool OnScreen(int row) { return row >= 1 && row <= ScreenRows; }

void WriteAt(int x, int y, int textColour, int backgroundColour, const std::string& text) {
  if (!OnScreen(y)) return;
  PlaceCursor(x, y, textColour, backgroundColour);
  ConWrite(text);
}

// One blank, the text and blanks up to width + 2 characters.
std::string Padded(const std::string& text, int width) {
  // For width 5, "abc" becomes one blank, the text and three blanks: 7 cells, which is width + 2.
  return " " + text + std::string(static_cast<size_t>(std::max(0, width - Length(text) + 1)), ' ');
}

// Characters 2 .. width + 1 of a padded text.
std::string Unpadded(const std::string& padded, int width) {
  // Only the outer blanks go. With width 5, "abc" comes back as "abc" and two blanks, so the
  // caller's texts end up filled to the menu's width.
  std::u32string text = DecodeUtf8(padded);
  return EncodeUtf8(text.substr(1, static_cast<size_t>(width)));
}

// `i` counts from 1, since row Top itself belongs to the frame.
void DrawOption(const MenuLayout& layout, const std::string options[], int i, bool bar) {
  WriteAt(layout.Left + 1, layout.Top + i, bar ? White : LightCyan, bar ? Blue : Black,
          options[i - 1]);
}

}  // namespace

void NoteForNextMenu(const std::string& note) { pendingNote = note; }

void ChooseOption(int count, std::string options[], int16_t& choice, const std::string& title) {
  ConTextBackground(Black);
  ConClearScreen();
  if (count < 1) {
    choice = 0;
    return;
  }
  MenuLayout layout;
  // Four options give Top 10 and Bottom 15, with the options on rows 11 to 14. A width of 20 gives
  // Left 28 and Right 51: a frame cell at each end and 22 padded cells between them.
  layout.Top = (24 - count) / 2;
  layout.Bottom = layout.Top + count + 1;
  layout.Width = 1;
  for (int i = 0; i < count; ++i) layout.Width = std::max(layout.Width, Length(options[i]));
  layout.Left = 38 - layout.Width / 2;
  layout.Right = layout.Left + layout.Width + 3;

  if (layout.Top > 2) {
    WriteAt(std::max(1, 40 - Length(title) / 2), layout.Top - 2, Yellow, Black, title);
  }
  WriteAt(22, layout.Bottom + 2, LightGreen, Black,
          "Use <" + CP(24) + "> and <" + CP(25) + "> to choose an option.");
  WriteAt(22, layout.Bottom + 4, LightGreen, Black, "Press <ENTER> to execute the option; <F1> shows the keys.");

  PlaceCursor(layout.Left, layout.Top, LightRed, Black);
  if (OnScreen(layout.Top)) FillRow(layout.Left, layout.Right, layout.Top, CodePageToUnicode(220));
  if (OnScreen(layout.Bottom)) {
    FillRow(layout.Left, layout.Right, layout.Bottom, CodePageToUnicode(223));
  }
  for (int i = 1; i <= count; ++i) {
    // Padding comes before the row test, so options off the screen are padded too; the loop at the
    // end strips every one of them.
    options[i - 1] = Padded(options[i - 1], layout.Width);
    int row = layout.Top + i;
    if (!OnScreen(row)) continue;
    WriteAt(layout.Left, row, LightRed, Black, CP(219));
    WriteAt(layout.Left + 1, row, LightCyan, Black, options[i - 1]);
    WriteAt(layout.Left + layout.Width + 3, row, LightRed, Black, CP(219));
  }
  if (choice < 1 || choice > count) choice = 1;
  if (!pendingNote.empty()) {
    WriteAt(1, ScreenRows - 1, LightGreen, Black, pendingNote.substr(0, ScreenColumns - 1));
    pendingNote.clear();
  }

  constexpr KeyHelpLine keys[] = {
      {"Up, Down", "move the bar (round from the last item to the first)"},
      {"Enter", "runs the item under the bar"},
  };
  KeyHelpScope help(title.empty() ? std::string_view("Choosing an option") : std::string_view(title), keys);
  // Starts on a neighbour of the bar, which is harmlessly redrawn plain. With a single option it
  // is the bar's own row, so the plain drawing must come before the highlighted one.
  int previous = choice % count + 1;
  for (;;) {
    DrawOption(layout, options, previous, false);
    DrawOption(layout, options, choice, true);
    if (OnScreen(layout.Top + choice)) ConGotoXY(layout.Left + 2, layout.Top + choice);
    previous = choice;
    int key = ConReadKey();
    if (key == KeyEnter) break;
    // A 0 announces an extended key, whose code the next read fetches.
    if (key != 0) {
      Beep();
      continue;
    }
    int code = ConReadKey();
    if (code == ExtUp) {
      // Both directions wrap: with four options, Up from 1 gives 4, and Down from 4 gives 4 % 4 +
      // 1 = 1.
      choice = static_cast<int16_t>(choice == 1 ? count : choice - 1);
    } else if (code == ExtDown) {
      choice = static_cast<int16_t>(choice % count + 1);
    } else {
      Beep();
    }
  }
  for (int i = 0; i < count; ++i) options[i] = Unpadded(options[i], layout.Width);
  ConTextBackground(Black);
  ConClearScreen();
}
