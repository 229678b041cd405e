// The framebuffer drawn into the terminal itself: kitty or sixel images
// where the terminal has them, Unicode symbols in colour elsewhere.
#pragma once

#include <chafa.h>

#include <string>
#include <vector>

#include "platform/graphics_presenter.h"

enum class TerminalGraphics { Detect, Symbols, Sixel, Kitty };

class TerminalPresenter : public GraphicsPresenter {
 public:
  explicit TerminalPresenter(TerminalGraphics kind = TerminalGraphics::Detect) : wanted_(kind) {}
  ~TerminalPresenter() override;

  bool Open() override;
  void Show(const Framebuffer& frame) override;
  void Close() override;

  // What the terminal is drawn with since the last Open.
  TerminalGraphics Kind() const { return kind_; }
  // The bytes that show `frame` at the terminal size in cells.
  std::string Render(const Framebuffer& frame, int columns, int rows);

 private:
  void Forget();

  TerminalGraphics wanted_;
  TerminalGraphics kind_ = TerminalGraphics::Symbols;
  ChafaTermInfo* termInfo_ = nullptr;
  ChafaCanvas* canvas_ = nullptr;
  int canvasColumns_ = 0, canvasRows_ = 0;
  std::vector<uint8_t> rgba_;
};
