/*
 * Registers an opener that tries the window first and then the terminal; a fixed choice skips the
 * other one, and null means that neither opened.
 */
#include "platform/graphics_presenter.h"
#include "platform/graphics_settings.h"
#include "platform/presenters/terminal_presenter.h"
#include "platform/presenters/window_presenter.h"

void InstallGraphicsPresenters() {
  // Static, since the opener hands out their addresses after this function has returned.
  static WindowPresenter window;
  static TerminalPresenter terminal;
  SetPresenterOpener([]() -> GraphicsPresenter* {
    PresenterChoice choice = GraphicsConfig().Presenter;
    if (choice != PresenterChoice::Terminal && window.Open()) return &window;
    if (choice != PresenterChoice::Window && terminal.Open()) return &terminal;
    return nullptr;
  });
}
