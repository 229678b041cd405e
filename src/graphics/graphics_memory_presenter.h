// The presenter of the tests: keeps every frame shown, needs no display.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "graphics/graphics_presenter.h"

class MemoryPresenter : public GraphicsPresenter {
 public:
  bool Open() override;
  void Show(const Framebuffer& frame) override;
  void Close() override { ++closes_; }

  // Makes every later Open fail, as on a machine without graphics.
  void SetUnavailable(bool unavailable) { unavailable_ = unavailable; }
  // The display goes away once `frames` more frames have been shown.
  void LoseDisplayAfter(size_t frames) { loseAt_ = frames_.size() + frames; }
  bool DisplayLost() const override { return frames_.size() >= loseAt_; }
  // Installs this presenter as the one graphics opens.
  void Install();

  int Opens() const { return opens_; }
  int Closes() const { return closes_; }
  size_t FrameCount() const { return frames_.size(); }
  const Framebuffer& Frame(size_t index) const { return *frames_[index]; }
  const Framebuffer& LastFrame() const { return *frames_.back(); }

 private:
  bool unavailable_ = false;
  size_t loseAt_ = static_cast<size_t>(-1);
  int opens_ = 0;
  int closes_ = 0;
  std::vector<std::unique_ptr<Framebuffer>> frames_;
};
