// How graphics is shown, chosen on the command line.
#pragma once

#include <string>

enum class PresenterChoice { Automatic, Window, Terminal };

struct GraphicsSettings {
  PresenterChoice Presenter = PresenterChoice::Automatic;
  std::string SnapshotDirectory;  // every frame shown is also written here as PNG
};

GraphicsSettings& GraphicsConfig();

// Makes the window and terminal presenters available to graphics; called
// once by main before the program runs.
void InstallGraphicsPresenters();
