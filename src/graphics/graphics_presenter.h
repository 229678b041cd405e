// How the framebuffer reaches the user: a presenter takes the display when
// graphics opens, shows frames and gives the display back when it closes.
#pragma once

#include <functional>

#include "graphics/graphics.h"

class GraphicsPresenter {
 public:
  virtual ~GraphicsPresenter() = default;
  // Takes the display; false when this presenter cannot show graphics here.
  virtual bool Open() = 0;
  virtual void Show(const Framebuffer& frame) = 0;
  virtual void Close() = 0;
  // True once the display shown on has gone away (the window's server
  // ended): nothing shown is seen any more, and no key will come from it.
  virtual bool DisplayLost() const { return false; }
};

// Picks and opens the presenter for a new graphics screen; nullptr when
// none can show graphics. The presenter stays owned by whoever made it.
using PresenterOpener = std::function<GraphicsPresenter*()>;
void SetPresenterOpener(PresenterOpener opener);
// For an opener that finds no presenter: why, as a sentence for the user.
void SetGraphicsOpenProblem(const std::string& problem);
