#include "nec/findings_report.h"

#include <string>

#include "console/prompts.h"
#include "console/screen.h"
#include "terminal/console.h"

namespace {

// Rows the findings may fill: row 23 is kept for the paging line and rows
// 24 and 25 for messages and key help.
constexpr int LastListRow = 22;
constexpr int PagingRow = 23;

int SeverityColour(Severity level) {
  switch (level) {
    case Severity::Error: return LightRed;
    case Severity::Warning: return Yellow;
    case Severity::Note: return LightCyan;
  }
  return LightCyan;
}

// Room for `rows` more rows, after a page break if need be; false when the
// user stopped the list with Esc.
bool MakeRoom(int rows) {
  if (ConWhereY() + rows - 1 <= LastListRow) return true;
  const TextColours saved = ConColours();
  ConGotoXY(1, PagingRow);
  ConTextColour(White);
  ConWrite("Press any key for more, Esc to stop...");
  const int key = ConReadKey();
  if (key == 0) ConReadKey();  // the rest of an extended key
  ConSetColours(saved);
  // Esc keeps the page in view; the list ends on the paging row.
  if (key == KeyEsc) {
    FillRow(1, ScreenColumns, PagingRow, U' ');
    ConGotoXY(1, PagingRow);
    return false;
  }
  ConClearScreen();
  return true;
}

bool ShowLine(const std::string& text, int colour) {
  if (!MakeRoom(text.size() >= ScreenColumns ? 2 : 1)) return false;
  const TextColours saved = ConColours();
  ConTextColour(colour);
  ConWriteWrapped(text);
  ConNewLine();
  ConSetColours(saved);
  return true;
}

}  // namespace

void ShowFindings(const Findings& findings) {
  if (findings.List.empty()) {
    if (!ShowLine(PassedText(), LightGreen)) return;
  }
  for (const Finding& f : findings.List) {
    if (!ShowLine(FindingText(f), SeverityColour(f.Level))) return;
  }
  if (findings.PlateGrid) ShowLine(PlateGridText(), LightCyan);
}

bool AgreeToWriteDeck(const Findings& findings) {
  if (findings.Errors == 0 && findings.Warnings == 0) return true;
  const TextColours saved = ConColours();
  ConClearScreen();
  ConTextColour(White);
  ConWrite("                       NEC MODELLING RULES CHECKED");
  ConNewLine();
  // The list ends on row 23 at the latest, which the question then takes.
  ShowFindings(findings);
  ConTextColour(LightGreen);
  ConWrite("Write the NEC file anyway");
  const char answer = AskKey(findings.Errors > 0 ? "NY" : "YN");
  ConNewLine();
  ConSetColours(saved);
  return answer == 'Y';
}
