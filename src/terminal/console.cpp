/*
 * Joins one shared screen grid to one installed device. Writing, cursor and colour calls change
 * only the grid; reading or polling keys, presenting and returning to text mode hand that grid to
 * the device. ConInstall must run before any call that uses the device, because the pointer starts
 * null and is not checked.
 */
#include "terminal/console.h"

namespace {
TextScreen screen;
ConsoleDevice* device = nullptr;
void (*keyWaitHook)() = nullptr;
bool (*helpKeyHook)(bool) = nullptr;
// The code of an extended key read while looking for F1, handed out next.
int pendingCode = -1;
}  // namespace

void ConInstall(ConsoleDevice* d) {
  device = d;
  screen = TextScreen();
  // A code left over from the earlier device would otherwise be the first key read; the hooks stay
  // set.
  pendingCode = -1;
}
ConsoleDevice* ConDevice() { return device; }
TextScreen& ConScreen() { return screen; }

void ConWrite(std::string_view utf8) { screen.Write(utf8); }
void ConWriteWrapped(std::string_view utf8) { screen.WriteWrapped(utf8); }
void ConWriteChar(char32_t ch) { screen.WriteChar(ch); }
void ConWriteWideChar(char32_t ch) { screen.WriteWideChar(ch); }
void ConNewLine() { screen.NewLine(); }
void ConGotoXY(int column, int row) { screen.MoveCursor(column, row); }
int ConWhereX() { return screen.CursorColumn(); }
int ConWhereY() { return screen.CursorRow(); }
void ConTextColour(int colour) { screen.SetForeground(colour); }
void ConTextBackground(int colour) { screen.SetBackground(colour); }
TextColours ConColours() { return screen.Colours(); }
void ConSetColours(TextColours colours) { screen.SetColours(colours); }
void ConClearScreen() { screen.Clear(); }
void ConInsertRow() { screen.InsertRow(); }
void ConDeleteRow() { screen.DeleteRow(); }
void ConWindow(int left, int top, int right, int bottom) {
  screen.SetWindow(left, top, right, bottom);
}
void ConOnKeyWait(void (*hook)()) { keyWaitHook = hook; }
void ConOnHelpKey(bool (*hook)(bool questionMark)) { helpKeyHook = hook; }
int ConReadKey() {
  if (pendingCode >= 0) {
    int code = pendingCode;
    pendingCode = -1;
    return code;
  }
  for (;;) {
    if (keyWaitHook) keyWaitHook();
    int key = device->ReadKey(screen);
    if (!helpKeyHook) return key;
    // A "?" the hook declines falls through and is returned as an ordinary key.
    if (key == '?' && helpKeyHook(true)) continue;
    if (key != 0) return key;
    // After a 0 the code is fetched at once, since only it tells whether this is F1.
    int code = device->ReadKey(screen);
    if (code == ExtF1 && helpKeyHook(false)) continue;
    // The caller must see the 0 first, so Up gives 0 now and 72 on the next call.
    pendingCode = code;
    return 0;
  }
}
// A held-back code has already left the device's input, so it is counted here.
bool ConKeyPressed() { return pendingCode >= 0 || device->KeyPressed(screen); }
void ConTone(int hertz) { device->Tone(hertz); }
void ConSilence() { device->Silence(); }
void ConDelay(int milliseconds) { device->Delay(milliseconds); }
int64_t ConHundredths() { return device->Hundredths(); }
void ConTextMode() { device->ResumeText(screen); }
void ConPresent() { device->Present(screen); }
