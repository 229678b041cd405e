/*
 * Creates both presenters once and registers an opener that tries the window first and the
 * terminal second, as far as the choice allows. The settings are read at each opening, so a change
 * takes effect at the next one.
 */
#include "graphics/graphics_presenter.h"
#include "graphics/graphics_settings.h"
#include "graphics/presenters/terminal_presenter.h"
#include "graphics/presenters/window_presenter.h"

void InstallGraphicsPresenters() {
  static WindowPresenter window;
  static TerminalPresenter terminal;
  SetPresenterOpener([]() -> GraphicsPresenter* {
    PresenterChoice choice = GraphicsConfig().Presenter;
    // Indexed by TerminalPictureChoice, so the order must match that enum: Symbols is 2 and picks
    // the third entry.
    static constexpr TerminalGraphics kinds[] = {TerminalGraphics::Detect, TerminalGraphics::LineArt,
                                                 TerminalGraphics::Symbols};
    terminal.Want(kinds[static_cast<int>(GraphicsConfig().TerminalPicture)]);
    // Once the window's display is gone the terminal is all there is.
    bool windowGone = window.DisplayLost();
    if (choice != PresenterChoice::Terminal && !windowGone && window.Open()) return &window;
    if ((choice != PresenterChoice::Window || windowGone) && terminal.Open()) return &terminal;
    if (choice == PresenterChoice::Window) {
      SetGraphicsOpenProblem(window.Problem());
    } else if (!terminal.Problem().empty()) {
      SetGraphicsOpenProblem(terminal.Problem());
    }
    return nullptr;
  });
}
