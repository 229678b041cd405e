// The main menu: its rows, the bar's position and the loop.
#include "shell/main_menu.h"

#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/electrical_table.h"
#include "commands/menu_commands.h"
#include "console/screen.h"
#include "model/store.h"

// Kept as an item and not as a position, since a row moves between the short and the full menu:
// "Compute with NEC." is 4th of 5 for an empty model and 16th of 17 otherwise.
MenuItem MenuChoice = MenuItem::LoadModel;

namespace {

constexpr ShownWhen Always = ShownWhen::Always;
constexpr ShownWhen Full = ShownWhen::ModelHasElements;

const MenuRow Rows[] = {
    {MenuItem::LoadModel, "Load a model.", LoadModelCommand, Always},
    {MenuItem::SegmentLength, "Specify nominal segment length.", SegmentLengthCommand, Always},
    {MenuItem::AddElement, "Add a major element.", AddElementCommand, Always},
    {MenuItem::EditElement, "Edit a major element.", EditElementCommand, Full},
    {MenuItem::DeleteElement, "Delete a major element.", DeleteCommand, Full},
    {MenuItem::EditMajorNode, "Edit a major node.", EditMajorNode, Full},
    {MenuItem::Translate, "Translate major elements.", TranslateElements, Full},
    {MenuItem::Rotate, "Rotate major elements.", RotateElements, Full},
    {MenuItem::Mirror, "Mirror major elements.", MirrorElements, Full},
    {MenuItem::CheckSegments, "Check number of segments.", CheckSegmentsCommand, Full},
    {MenuItem::ViewElement, "View a major element.", ViewElementCommand, Full},
    {MenuItem::ViewModel, "View model.", ViewModelCommand, Full},
    {MenuItem::SaveModel, "Save model.", SaveModelCommand, Full},
    {MenuItem::CreateNecFile, "Create input file for NEC.", CreateNecFileCommand, Full},
    {MenuItem::EditElectrical, "Edit loads, lines and ground.", EditElectricalCommand, Full},
    {MenuItem::ComputeWithNec, "Compute with NEC.", ComputeWithNecCommand, Always},
    {MenuItem::Quit, "Quit.", QuitCommand, Always},
};

// The rows the menu shows for the model as it stands.
std::vector<const MenuRow*> ShownRows() {
  const bool full = Model.ElementCount > 0;
  std::vector<const MenuRow*> shown;
  for (const MenuRow& row : Rows) {
    // The pointers lead into the constant table, so they outlast this vector and need no freeing.
    if (row.Shown == ShownWhen::Always || full) shown.push_back(&row);
  }
  return shown;
}

// The bar's position (1-based) of `item`, 0 when the menu does not show it.
int16_t PositionOf(MenuItem item, const std::vector<const MenuRow*>& shown) {
  for (size_t i = 0; i < shown.size(); ++i) {
    // The first row counts as 1, which leaves 0 free for an item that is not shown.
    if (shown[i]->Item == item) return static_cast<int16_t>(i + 1);
  }
  return 0;
}

}  // namespace

std::span<const MenuRow> MenuRows() { return Rows; }

void RunMenuLoop() {
  for (;;) {
    // Built anew each round, because a command may add the first element or delete the last and so
    // change which rows there are.
    const std::vector<const MenuRow*> shown = ShownRows();
    std::vector<std::string> texts;
    for (const MenuRow* row : shown) texts.emplace_back(row->Text);
    int16_t position = PositionOf(MenuChoice, shown);
    // `position` goes in as the bar's start, 0 when the item is not shown, and comes back as the
    // choice; it must then lie between 1 and the number of rows, as it indexes `shown` below.
    ChooseOption(static_cast<int>(texts.size()), texts.data(), position, "KORVANEX MODELLING FOR NEC");
    const MenuRow& chosen = *shown[static_cast<size_t>(position - 1)];
    // Set before the command runs, so that Then below starts from the row just chosen and not from
    // the one the bar stood on.
    MenuChoice = chosen.Item;
    const MenuItem next = chosen.Command();
    // Returns ahead of the assignment below, so EndProgram is not taken as a suggestion for the
    // bar.
    if (next == MenuItem::EndProgram) return;
    MenuChoice = Then(MenuChoice, next);
  }
}
