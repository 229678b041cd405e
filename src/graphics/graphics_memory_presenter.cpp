/*
 * Stores each shown frame as its own heap copy, so references handed out earlier survive later
 * frames.
 */
#include "graphics/graphics_memory_presenter.h"

bool MemoryPresenter::Open() {
  if (unavailable_) return false;
  ++opens_;
  return true;
}

void MemoryPresenter::Show(const Framebuffer& frame) {
  frames_.push_back(std::make_unique<Framebuffer>(frame));
}

void MemoryPresenter::Install() {
  SetPresenterOpener([this]() -> GraphicsPresenter* { return Open() ? this : nullptr; });
}
