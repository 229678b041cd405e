// The main menu's items by name. Commands return the item they suggest the
// menu offers next; only the shell knows where an item stands on the menu.
#pragma once

enum class MenuItem {
  NoSuggestion,  // the bar stays on the item that ran
  EndProgram,    // Quit went through: the menu loop ends
  LoadModel,
  SegmentLength,
  AddElement,
  EditElement,
  DeleteElement,
  EditMajorNode,
  Translate,
  Rotate,
  Mirror,
  CheckSegments,
  ViewElement,
  ViewModel,
  SaveModel,
  CreateNecFile,
  EditElectrical,
  ComputeWithNec,
  Quit,
};

// What a command suggests after running `earlier` then `later`: the later
// suggestion, where it makes one.
constexpr MenuItem Then(MenuItem earlier, MenuItem later) {
  return later == MenuItem::NoSuggestion ? earlier : later;
}
