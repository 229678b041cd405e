/*
 * Checks how drawn frames and key presses pass between the graphics library and its presenters,
 * which are an SDL window on a virtual X display and a terminal that gets line art, symbols, sixel
 * or Kitty images. Tests of the whole path install an opener or the standard presenters before
 * GraphOpen, then draw, present and close. The others call Render on a presenter with a
 * framebuffer of their own and examine the bytes it returns. The graphics settings and library
 * names are global, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/presenters/loaded_libraries.h"
#include "graphics/presenters/terminal_presenter.h"
#include "graphics/presenters/tmux_outer.h"
#include "graphics/presenters/window_presenter.h"
#include "tests/support/console_fixture.h"
#include "tests/graphics/server_keyboard.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/shell_commands.h"
#include "tests/support/virtual_display.h"

namespace {

TEST(WindowKeys, KeysInTheWindowAreTheProgramsKeys) {
  struct Case {
    SDL_Keycode Key;
    uint16_t Modifiers;
    // An extended key is two codes, a zero and then its Ext code; an empty list means that the key
    // event itself gives nothing.
    std::vector<int> Expected;
  };
  const Case cases[] = {
      {SDLK_RETURN, 0, {KeyEnter}},       {SDLK_KP_ENTER, 0, {KeyEnter}},
      {SDLK_ESCAPE, 0, {KeyEsc}},         {SDLK_BACKSPACE, 0, {KeyBackspace}},
      {SDLK_TAB, 0, {KeyTab}},            {SDLK_TAB, KMOD_LSHIFT, {0, ExtShiftTab}},
      {SDLK_UP, 0, {0, ExtUp}},           {SDLK_DOWN, 0, {0, ExtDown}},
      {SDLK_LEFT, 0, {0, ExtLeft}},       {SDLK_RIGHT, 0, {0, ExtRight}},
      {SDLK_LEFT, KMOD_LCTRL, {0, ExtCtrlLeft}}, {SDLK_RIGHT, KMOD_RCTRL, {0, ExtCtrlRight}},
      {SDLK_HOME, 0, {0, ExtHome}},       {SDLK_END, 0, {0, ExtEnd}},
      {SDLK_PAGEUP, 0, {0, ExtPgUp}},     {SDLK_PAGEDOWN, 0, {0, ExtPgDn}},
      {SDLK_INSERT, 0, {0, ExtIns}},      {SDLK_DELETE, 0, {0, ExtDel}},
      {SDLK_F1, 0, {0, 59}},              {SDLK_F10, 0, {0, 68}},
      {SDLK_a, 0, {}},                    {SDLK_PLUS, 0, {}},  // typed characters come as text
      {SDLK_F11, 0, {}},                  {SDLK_LSHIFT, KMOD_LSHIFT, {}},
      // The keypad with NumLock off; with it on, its digits come as text.
      {SDLK_KP_8, 0, {0, ExtUp}},         {SDLK_KP_2, 0, {0, ExtDown}},
      {SDLK_KP_4, 0, {0, ExtLeft}},       {SDLK_KP_6, 0, {0, ExtRight}},
      {SDLK_KP_4, KMOD_LCTRL, {0, ExtCtrlLeft}},
      {SDLK_KP_7, 0, {0, ExtHome}},       {SDLK_KP_1, 0, {0, ExtEnd}},
      {SDLK_KP_9, 0, {0, ExtPgUp}},       {SDLK_KP_3, 0, {0, ExtPgDn}},
      {SDLK_KP_0, 0, {0, ExtIns}},        {SDLK_KP_PERIOD, 0, {0, ExtDel}},
      {SDLK_KP_4, KMOD_NUM, {}},          {SDLK_KP_8, KMOD_NUM, {}},
  };
  for (const Case& c : cases) {
    // No case expects more than two codes. Only the first `count` places are compared, so the -1
    // fillers stay out: Return gives a count of 1 and the list {KeyEnter}.
    int keys[2] = {-1, -1};
    int count = KeysForWindowKey(c.Key, c.Modifiers, keys);
    EXPECT_EQ(std::vector<int>(keys, keys + count), c.Expected) << SDL_GetKeyName(c.Key);
  }
}

class WindowPresenterTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // Both the skip and the failed assertion leave SetUp at once. The test body is then not run,
    // but TearDown still is, so TearDown must not rely on the display or its variable.
    if (!VirtualDisplay::Available()) GTEST_SKIP() << "Xvfb is not installed: the window cannot be tested";
    ASSERT_TRUE(display.Start()) << "Xvfb did not start";
    displayVariable = std::make_unique<ScopedVariable>("DISPLAY", display.Name().c_str());
  }
  void TearDown() override {
    // Back to the default settings, so that a presenter chosen by one test does not carry over to
    // the next.
    GraphicsConfig() = GraphicsSettings();
    ConsoleTest::TearDown();
  }
  // Members go in reverse order, so the variable is destroyed before the display whose name it was
  // given.
  VirtualDisplay display;
  std::unique_ptr<ScopedVariable> displayVariable;
};

TEST_F(WindowPresenterTest, TheWindowShowsTheFrameScaledAndTakesKeys) {
  WindowPresenter window;
  // The opener hands out the test's own window, so ReadBack and PollKey below act on the very
  // object that GraphOpen draws to; null tells that it did not open. It holds a reference to a
  // local, which has to outlive its use.
  SetPresenterOpener([&]() -> GraphicsPresenter* { return window.Open() ? &window : nullptr; });
  ASSERT_TRUE(GraphOpen(""));
  EXPECT_EQ(window.Scale(), 2);  // 1400 x 1100 holds twice 640 x 480 with room for a title bar
  GraphColour(12);
  GraphEmptyFill();
  GraphMoveTo(100, 50);
  GraphLineTo(100, 60);
  GraphColour(14);
  GraphRectangle(300, 200, 339, 239);
  GraphPresent();
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(window.ReadBack(pixels, width, height));
  ASSERT_EQ(width, 1280);
  ASSERT_EQ(height, 960);
  auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; };
  // Each drawn point covers a block of 2 x 2 pixels at twice its coordinates. The line's start
  // (100, 50) is the block from (200, 100) in colour 12, and the rectangle's corner (300, 200) is
  // the block from (600, 400) in colour 14.
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      EXPECT_EQ(at(200 + dx, 100 + dy), 0xFF5555u);
      EXPECT_EQ(at(600 + dx, 400 + dy), 0xFFFF55u);
    }
  // Pixel (202, 100) is point (101, 50), just right of the line, and shows that the line is one
  // point wide. Pixel (610, 410) is point (305, 205), inside the rectangle, which the empty fill
  // must leave black.
  EXPECT_EQ(at(202, 100), 0u);
  EXPECT_EQ(at(610, 410), 0u);

  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_LEFT;
  SDL_PushEvent(&event);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL gives text as UTF-8, where the accented letter takes two bytes; PollKey has to return it
  // as the single code 0xE9.
  std::snprintf(text.text.text, sizeof text.text.text, "+\u00e9");
  SDL_PushEvent(&text);
  // Keys and text come out in the order in which their events were pushed, the arrow as two codes
  // and each character as one.
  std::vector<int> keys;
  for (int key; window.PollKey(key);) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<int>{0, ExtLeft, '+', 0xE9}));
  GraphClose();
  int none;
  EXPECT_FALSE(window.PollKey(none));
}

// A display no server answers on: the number is far from any Xvfb's.
const char* const UnreachableDisplay = ":1999";

TEST_F(WindowPresenterTest, TheChoiceOfPresenterFollowsTheSettingsAndTheDisplay) {
  enum Named { Running, Nothing, Unreachable, UnreachableWayland };
  struct Case {
    PresenterChoice Choice;
    Named Display;
    bool Opens;
    int Suspends;         // the terminal presenter takes the text screen away
    const char* Problem;  // a part of the reason given when nothing opens
  };
  const Case cases[] = {
      {PresenterChoice::Automatic, Running, true, 0, ""},
      {PresenterChoice::Window, Running, true, 0, ""},
      {PresenterChoice::Terminal, Running, true, 1, ""},
      {PresenterChoice::Automatic, Nothing, true, 1, ""},
      {PresenterChoice::Window, Nothing, false, 0, "neither DISPLAY nor WAYLAND_DISPLAY"},
      {PresenterChoice::Automatic, Unreachable, true, 1, ""},  // no window nobody sees
      {PresenterChoice::Window, Unreachable, false, 0, "the display \":1999\" cannot be reached"},
      {PresenterChoice::Automatic, UnreachableWayland, true, 1, ""},
  };
  InstallGraphicsPresenters();
  for (const Case& c : cases) {
    // Null both for no display at all and for the Wayland case, so that the latter has only its
    // Wayland name to go by.
    const char* x = c.Display == Running ? display.Name().c_str()
                    : c.Display == Unreachable ? UnreachableDisplay
                                               : nullptr;
    ScopedVariable variable("DISPLAY", x);
    ScopedVariable wayland("WAYLAND_DISPLAY", c.Display == UnreachableWayland ? "korvanex-none" : nullptr);
    // A Wayland display name is looked up as a socket in this directory.
    ScopedVariable runtime("XDG_RUNTIME_DIR", "/tmp");
    GraphicsConfig().Presenter = c.Choice;
    // The console counts suspends over the whole test, so each case is judged by the difference.
    int suspends = con.Suspends();
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Choice)) + " " + std::to_string(c.Display));
    EXPECT_EQ(GraphOpen(""), c.Opens);
    EXPECT_EQ(con.Suspends() - suspends, c.Suspends);
    // An empty Problem is found in every string, so this line tests only the cases that fail. The
    // next one makes sure that a reason is given exactly when nothing opened.
    EXPECT_NE(GraphOpenProblem().find(c.Problem), std::string::npos) << GraphOpenProblem();
    EXPECT_EQ(GraphOpenProblem().empty(), c.Opens) << GraphOpenProblem();
    GraphClose();
  }
}

// The keys the window gives within a bounded wait for `count` of them.
std::vector<int> WindowKeysRead(WindowPresenter& window, size_t count) {
  std::vector<int> keys;
  // The presses travel through the server and may arrive after PressServerKeys has returned. Each
  // try takes everything that is waiting, so surplus codes also end up in the result and make the
  // caller's comparison fail, as do missing ones after the time limit.
  PollUntil(
      [&] {
        for (int key; window.PollKey(key);) keys.push_back(key);
        return keys.size() >= count;
      },
      std::chrono::seconds(5));
  return keys;
}

TEST_F(WindowPresenterTest, TheKeypadGivesCursorKeysWithNumLockOff) {
  WindowPresenter window;
  SetPresenterOpener([&]() -> GraphicsPresenter* { return window.Open() ? &window : nullptr; });
  ASSERT_TRUE(GraphOpen(""));
  GraphPresent();
  // The server starts with NumLock off: KP_4 and KP_8 are the keypad's
  // arrows, and the keypad's point is Delete.
  ASSERT_TRUE(PressServerKeys(display.Name(), {"KP_Left", "KP_Up", "KP_Right", "KP_Down", "KP_Delete"}));
  // Five keys with two codes each make the ten that are waited for.
  EXPECT_EQ(WindowKeysRead(window, 10),
            (std::vector<int>{0, ExtLeft, 0, ExtUp, 0, ExtRight, 0, ExtDown, 0, ExtDel}));
  // NumLock on: the same keys type digits.
  ASSERT_TRUE(PressServerKeys(display.Name(), {"Num_Lock", "KP_Left", "KP_Up", "Num_Lock"}));
  // The first Num_Lock turns the lock on and the last turns it off again; neither adds a code of
  // its own, so just the two digits are expected.
  EXPECT_EQ(WindowKeysRead(window, 2), (std::vector<int>{'4', '8'}));
  GraphClose();
}

class TerminalPresenterTest : public ConsoleTest {
 protected:
  // Forces a terminal with 24-bit colour and nothing else.
  ScopedVariable term{"TERM", "xterm-256color"};
  // As members, these variables are set while the fixture is constructed, before SetUp and before
  // any presenter looks at the terminal.
  ScopedVariable colour{"COLORTERM", "truecolor"};
  // Kitty and tmux set these two for the programs started inside them, so without these lines the
  // outcome would depend on where the tests are run.
  ScopedVariable kitty{"KITTY_WINDOW_ID", nullptr};
  ScopedVariable tmux{"TMUX", nullptr};
};

// A library that is not there is told when a picture is first wanted,
// with the package that holds it; the other presenter still serves.
TEST_F(TerminalPresenterTest, AMissingLibraryIsToldWhenAPictureIsWanted) {
  struct Case {
    // Points to the global name itself, which the loop overwrites and puts back.
    std::string* Name;
    PresenterChoice Choice;
    bool Opens;
    const char* Problem;
  } cases[] = {
      {&SdlLibraryName, PresenterChoice::Window, false,
       "No window can be shown: the library libkorvanex-absent.so.0 cannot be loaded (install the Debian "
       "package libsdl2-2.0-0)."},
      {&SdlLibraryName, PresenterChoice::Automatic, true, ""},  // the terminal shows it
      {&ChafaLibraryName, PresenterChoice::Terminal, false,
       "No picture can be shown in the terminal: the library libkorvanex-absent.so.0 cannot be loaded "
       "(install the Debian package libchafa0)."},
  };
  // No display can be reached either, yet the Window case must name the library as its reason and
  // not the display.
  ScopedVariable display("DISPLAY", ":1999");
  InstallGraphicsPresenters();
  for (const Case& c : cases) {
    // The name has to be restored after each case, or the last GraphOpen of this test would still
    // look for the absent library.
    const std::string kept = *c.Name;
    *c.Name = "libkorvanex-absent.so.0";
    GraphicsConfig().Presenter = c.Choice;
    EXPECT_EQ(GraphOpen(""), c.Opens) << c.Problem;
    EXPECT_EQ(GraphOpenProblem(), c.Problem);
    GraphClose();
    *c.Name = kept;
  }
  // Found again under its own name.
  GraphicsConfig().Presenter = PresenterChoice::Terminal;
  EXPECT_TRUE(GraphOpen(""));
  GraphClose();
  GraphicsConfig().Presenter = PresenterChoice::Automatic;
}

TEST_F(TerminalPresenterTest, WithoutImagesTheTerminalGetsLineArtInColour) {
  // Detect leaves the kind to be found from the environment; with the fixture's variables it must
  // come out as line art in direct colour.
  TerminalPresenter presenter(TerminalGraphics::Detect);
  SetPresenterOpener([&]() -> GraphicsPresenter* { return presenter.Open() ? &presenter : nullptr; });
  ASSERT_TRUE(GraphOpen(""));
  EXPECT_EQ(presenter.Kind(), TerminalGraphics::LineArt);
  EXPECT_EQ(presenter.Colours(), ColourDepth::Direct);
  EXPECT_EQ(con.Suspends(), 1);
  GraphColour(15);
  GraphRectangle(0, 0, 319, 479);
  GraphPresent();
  std::string shown = con.Raw();
  EXPECT_NE(shown.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(shown.find("255;255;255"), std::string::npos) << "white in 24-bit colour";
  // The low byte of U+284F is 0x4F, which sets braille dots 1, 2, 3 and 7, the whole left column,
  // and dot 4, the upper right one. Together they are the left and top edges meeting in the
  // picture's first cell.
  EXPECT_EQ(presenter.Cells().At(presenter.Geometry().Column, presenter.Geometry().Row).Char, U'\u284f')
      << "the corner of the rectangle in braille";
  GraphClose();
  ConTextMode();
  EXPECT_EQ(con.Resumes(), 1);
  EXPECT_NE(con.Raw().rfind("\x1b[?25h"), std::string::npos) << "cursor shown again";
}

TEST_F(TerminalPresenterTest, SymbolsFillTheirRowsAndOnlyChangedRowsAreSentAgain) {
  TerminalPresenter presenter(TerminalGraphics::Symbols);
  ASSERT_TRUE(presenter.Open());
  auto frame = std::make_unique<Framebuffer>();
  // A diagonal puts one coloured pixel into each row of the frame, so no row of symbols covers an
  // empty part of the picture.
  for (int y = 0; y < GraphicsHeight; ++y) frame->Pixels[y][y % GraphicsWidth] = 14;
  for (auto [columns, rows] : {std::pair{80, 25}, std::pair{200, 60}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    std::string bytes = presenter.Render(*frame, {}, columns, rows);
    const PictureGeometry& g = presenter.Geometry();
    // The terminal's cursor positioning sequence, row first. It counts from 1 and the geometry
    // from 0, hence the added ones below.
    std::regex place("\x1b\\[(\\d+);(\\d+)H");
    int placed = 0;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), place); it != std::sregex_iterator(); ++it) {
      EXPECT_EQ(std::stoi((*it)[1]), g.Row + 1 + placed);
      EXPECT_EQ(std::stoi((*it)[2]), g.Column + 1);
      ++placed;
    }
    EXPECT_EQ(placed, g.Rows);
    EXPECT_EQ(g.Rows, rows) << "the picture is as high as the terminal";
    // Render remembers what it sent, so an unchanged frame of the same size gives no bytes at all.
    EXPECT_EQ(presenter.Render(*frame, {}, columns, rows), "");
    // Pixel row 5 is in the first row of symbols at both sizes: 480 pixel rows make 8 for each of
    // 60 rows and about 19 for each of 25.
    for (int x = 300; x < 330; ++x) frame->Pixels[5][x] = 12;  // one row of symbols changes
    bytes = presenter.Render(*frame, {}, columns, rows);
    EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), place), std::sregex_iterator()), 1);
    // Removes the added pixels so that the second size starts from the plain diagonal; the
    // diagonal's own pixel in this row, at x = 5, is not touched.
    for (int x = 300; x < 330; ++x) frame->Pixels[5][x] = 0;
  }
}

// Collects six bits for each digit and puts out a byte whenever eight or more are waiting; the
// padding sign ends the text. For "QUI=", the digits 16 and 20 make 12 bits, giving 'A' with 4
// left over; the digit 8 makes them 10, giving 'B', and the last 2 are dropped.
std::string FromBase64(const std::string& text) {
  std::string bytes;
  uint32_t group = 0;
  int bits = 0;
  for (char ch : text) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(digits, ch);
    if (ch == '=' || !at) break;
    // Old bits may run off the top of the group, as they have already gone out as bytes.
    group = group << 6 | static_cast<uint32_t>(at - digits);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>(group >> bits & 0xFF);
    }
  }
  return bytes;
}

TEST_F(TerminalPresenterTest, KittyImagesArePngPiecesOfThePicturesRowsOnItsCells) {
  TerminalPresenter presenter(TerminalGraphics::Kitty);
  ASSERT_TRUE(presenter.Open());
  auto frame = std::make_unique<Framebuffer>();
  for (int x = 0; x < GraphicsWidth; ++x) frame->Pixels[GraphicsHeight / 2][x] = 14;
  std::string bytes = presenter.Render(*frame, {}, 120, 40);
  const PictureGeometry& g = presenter.Geometry();
  // One Kitty graphics sequence: the control keys up to the semicolon, then a piece of base64 up
  // to the closing escape and backslash.
  std::regex piece("\x1b_G([^;\x1b]*);([^\x1b]*)\x1b\\\\");
  std::string payload, first;
  int pieces = 0;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), piece); it != std::sregex_iterator(); ++it) {
    // Only the first piece carries the picture's keys. The payloads are joined before decoding,
    // since together they are one base64 text.
    if (pieces++ == 0) first = (*it)[1];
    payload += (*it)[2];
  }
  // The key m tells whether more pieces follow, so it is 0 when the first piece is also the last.
  EXPECT_EQ(first, "a=T,f=100,q=2,C=1,c=" + std::to_string(g.Columns) + ",r=" + std::to_string(g.Rows) + ",m=" +
                       (pieces > 1 ? "1" : "0"));
  std::string png = FromBase64(payload);
  // A PNG begins with 8 bytes of signature and 8 of chunk length and type; the width is at 16 and
  // the height at 20, which makes 24 bytes the least that can be examined.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // PNG numbers have their highest byte first: 640 is 00 00 02 80. Without the casts to uint8_t, a
  // signed char of 0x80 would turn negative and spoil the sum.
  auto big32 = [&](size_t at) {
    return static_cast<int>(static_cast<uint8_t>(png[at]) << 24 | static_cast<uint8_t>(png[at + 1]) << 16 |
                            static_cast<uint8_t>(png[at + 2]) << 8 | static_cast<uint8_t>(png[at + 3]));
  };
  EXPECT_EQ(big32(16), GraphicsWidth);
  EXPECT_EQ(big32(20), g.Source.Height);
  EXPECT_LT(bytes.size(), 8000u) << "a line packs small";
  presenter.Close();
}

// Inside the tmux wrapper a single escape with a backslash would end the wrapper early, which is
// why the inner escapes are doubled. Two sequences in a row must give two complete wrappers, and
// an empty text none.
TEST(TmuxPassthrough, EachSequenceIsWrappedByItselfWithItsEscapesDoubled) {
  struct Case {
    std::string Sequences, Wrapped;
  };
  const Case cases[] = {
      {"\x1b_Ga=d\x1b\\", "\x1bPtmux;\x1b\x1b_Ga=d\x1b\x1b\\\x1b\\"},
      {"\x1b_Gm=1;AB\x1b\\\x1b_Gm=0;C\x1b\\",
       "\x1bPtmux;\x1b\x1b_Gm=1;AB\x1b\x1b\\\x1b\\\x1bPtmux;\x1b\x1b_Gm=0;C\x1b\x1b\\\x1b\\"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TmuxPassthrough(c.Sequences), c.Wrapped);
}

TEST_F(TerminalPresenterTest, SixelAndKittyTerminalsGetImages) {
  struct Case {
    TerminalGraphics Kind;
    const char* Begins;
  };
  for (Case c : {Case{TerminalGraphics::Sixel, "\x1bP"}, Case{TerminalGraphics::Kitty, "\x1b_Ga=T"}}) {
    TerminalPresenter presenter(c.Kind);
    ASSERT_TRUE(presenter.Open());
    auto frame = std::make_unique<Framebuffer>();
    frame->Pixels[100][100] = 14;
    std::string bytes = presenter.Render(*frame, {}, 80, 25);
    EXPECT_NE(bytes.find(c.Begins), std::string::npos) << static_cast<int>(c.Kind);
    EXPECT_EQ(presenter.Render(*frame, {}, 80, 25), "") << "the same picture is not sent again";
    // One neighbouring pixel is enough of a change for an image to be sent again.
    frame->Pixels[100][101] = 14;
    EXPECT_NE(presenter.Render(*frame, {}, 80, 25).find(c.Begins), std::string::npos);
    presenter.Close();
  }
}

}  // namespace
