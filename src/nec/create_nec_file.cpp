#include "nec/create_nec_file.h"

#include <string>

#include "console/entry.h"
#include "console/file_prompts.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "nec/card_layout.h"
#include "nec/control_statements.h"
#include "nec/excitation_selection.h"
#include "nec/findings_report.h"
#include "nec/geometry_cards.h"
#include "nec/segment_total_report.h"
#include "terminal/console.h"
#include "platform/files.h"
#include "segmentation/geometry.h"
#include "segmentation/geometry_plan.h"

namespace {

// The configuration may hold anything on the format line; only "CS" makes
// commas the default.
std::string FormatAnswerLetters() {
  std::string letters = Shell.FormatLetters;
  for (char& c : letters) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return letters == "CS" ? "CS" : "SC";
}

// Whether a new file can be put into the directory of `path`, tried with a
// file beside it that is removed again; the old deck is not touched.
bool DeckCanBeCreated(const std::string& path, std::string& reason) {
  const std::string trial = path + ".korvanex-trial";
  if (!WriteFileReplacing(trial, "", reason)) return false;
  RemoveFile(trial);
  return true;
}

// The deck name, with the old deck of that name kept unless the user agrees
// to write over it. Esc ends the name field before AskFileName's own
// question and before its refusal of an empty name, so both are done here
// in that case.
void AskDeckName(std::string& name) {
  const int row = ConWhereY();
  const int column = ConWhereX();
  for (;;) {
    TerminatingKey key = AskFileName(Shell.NecDirectory, name, ".nec");
    if (!key.IsEsc()) return;
    if (name.empty()) {
      Beep();  // ".nec" alone would be a hidden file no listing shows
      ConGotoXY(column, row);
      continue;
    }
    if (!FileExists(Shell.NecDirectory + "/" + name + ".nec")) return;
    TextColours saved = ConColours();
    ConGotoXY(1, row + 1);
    ConTextColour(LightMagenta);
    ConWrite("Do you want to write over old " + name);
    char answer = AskKey("NY");
    // A long name wraps the question onto more than one row.
    for (int last = ConWhereY(); last > row; --last) {
      ConGotoXY(1, row + 1);
      ConDeleteRow();
    }
    ConSetColours(saved);
    if (answer == 'Y') {
      ConGotoXY(1, row + 1);
      return;
    }
    ConGotoXY(column, row);
  }
}

void DiscardWaitingKeys() {
  while (ConKeyPressed()) ConReadKey();
}

}  // namespace

void WriteCommentCards(Deck& deck, const std::string& comment) {
  deck.Text += "CM" + comment + "\r\n";
  deck.Text += "CEModel parameters are stored in " + Shell.ModelName + ".he and -.seg\r\n";
}

DeckOutcome CreateNecFile() {
  WrittenDeck written;
  return CreateNecFile(written);
}

DeckOutcome CreateNecFile(WrittenDeck& written) {
  CountSegments(LightGreen);
  ConWrite("Do you want to change it before creating NEC data file");
  char change = AskKey("NY");
  ConNewLine();
  if (change == 'Y') return DeckOutcome::ChangeSegmentation;
  Deck deck;
  const GeometryPlan plan = PlanGeometry(Model);

  ConWrite("Directory for NEC data files: ");
  AskDirectory(Shell.NecDirectory);
  std::string name = Shell.ModelName;
  ConWrite("NEC data filename without extension: ");
  AskDeckName(name);
  const std::string path = Shell.NecDirectory + "/" + name + ".nec";
  std::string reason;
  if (!DeckCanBeCreated(path, reason)) {
    ReportFileFault("Cannot create " + path + ": " + reason);
    DiscardWaitingKeys();
    return DeckOutcome::NotWritten;
  }

  ConWrite("Data format in file: fields separated by (C)ommas or (S)paces");
  if (AskKey(FormatAnswerLetters()) == 'C') {
    deck.Layout = CommaLayout();
    Shell.FormatLetters = "CS";
  } else {
    deck.Layout = ColumnLayout();
    Shell.FormatLetters = "SC";
  }
  ConNewLine();
  std::string comment;
  ConWrite("Comment in first line: ");
  ReadText(comment);
  ConNewLine();

  WriteCommentCards(deck, comment);
  WriteGeometryCards(deck, plan);

  if (ModelHasSelectableWire()) {
    ConWrite("(E)nter control statements manually in NEC file, or (P)roceed with");
    ConNewLine();
    ConWrite("  generation of coupling and radiation pattern statements");
    if (AskKey("PE") == 'P') {
      WriteControlStatements(deck, plan);
      written.HasControlStatements = true;
    }
  } else {
    ConWrite("Edit NEC data file manually for additional instructions.");
    ConNewLine();
    ConWrite("Press any key to proceed...");
    ConNewLine();
    ConReadKey();
  }

  if (!AgreeToWriteDeck(CheckModel(plan, deck.Choices))) {
    DiscardWaitingKeys();
    return DeckOutcome::NotWritten;
  }
  const bool onDisc = WriteFileReplacing(path, deck.Text, reason);
  if (!onDisc) ReportFileFault("Cannot write " + path + ": " + reason);
  DiscardWaitingKeys();
  if (!onDisc) return DeckOutcome::NotWritten;
  written.Path = path;
  return DeckOutcome::Written;
}
