// How graphics is shown, chosen on the command line.
#pragma once

#include <string>

enum class PresenterChoice { Automatic, Window, Terminal };
// What a picture in the terminal is drawn with: kitty or sixel images where
// the terminal has them and braille line art elsewhere, or one of the two
// character kinds always.
enum class TerminalPictureChoice { Best, LineArt, Symbols };

struct GraphicsSettings {
  PresenterChoice Presenter = PresenterChoice::Automatic;
  TerminalPictureChoice TerminalPicture = TerminalPictureChoice::Best;
  std::string SnapshotDirectory;  // every frame shown is also written here as PNG
};

GraphicsSettings& GraphicsConfig();

// Makes the window and terminal presenters available to graphics; called
// once by main before the program runs.
void InstallGraphicsPresenters();
