// The framebuffer drawn into the terminal itself, over the whole terminal:
// kitty or sixel images where the terminal has them (through tmux when the
// terminal outside it has them), braille line art elsewhere, or Unicode
// block symbols when asked for. Small texts of the picture are written as
// terminal text on rows below it, and only what changed is sent.
#pragma once

#include <chafa.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/graphics_presenter.h"
#include "graphics/presenters/terminal_cells.h"
#include "graphics/presenters/terminal_colours.h"
#include "graphics/presenters/terminal_picture.h"

enum class TerminalGraphics { Detect, LineArt, Symbols, Sixel, Kitty };

class TerminalPresenter : public GraphicsPresenter {
 public:
  explicit TerminalPresenter(TerminalGraphics kind = TerminalGraphics::Detect) : wanted_(kind) {}
  ~TerminalPresenter() override;

  bool Open() override;
  void Show(const Framebuffer& frame) override;
  void Close() override;

  // What the next Open draws with.
  void Want(TerminalGraphics kind) { wanted_ = kind; }
  // Why the last Open failed, as a sentence ("" when nothing was said).
  const std::string& Problem() const { return problem_; }
  // What the terminal is drawn with since the last Open.
  TerminalGraphics Kind() const { return kind_; }
  ColourDepth Colours() const { return depth_; }
  // True when images go through tmux to the terminal outside it.
  bool ThroughTmux() const { return passthrough_; }
  // The bytes that bring a terminal of `columns` x `rows` cells from what
  // this presenter sent last to `frame` with its shown `texts`.
  std::string Render(const Framebuffer& frame, const std::vector<DrawnText>& texts, int columns, int rows);
  // The terminal lost what it showed: the next frame is sent whole.
  void Forget();
  // Where the last picture went and the cells last sent (line art and texts).
  const PictureGeometry& Geometry() const { return geometry_; }
  const CellGrid& Cells() const { return shown_; }

 private:
  void ChooseKind();
  void ForgetCanvas();
  std::string EnlargeRequest(int columns, int rows);
  std::string PictureBytes(bool whole);
  std::string SymbolRows(bool whole);
  std::string Wrapped(const std::string& sequence) const;

  TerminalGraphics wanted_;
  std::string problem_;
  TerminalGraphics kind_ = TerminalGraphics::LineArt;
  ColourDepth depth_ = ColourDepth::Sixteen;
  bool passthrough_ = false;
  int cellWidth_ = 10, cellHeight_ = 20;
  ChafaTermInfo* termInfo_ = nullptr;
  ChafaCanvas* canvas_ = nullptr;
  int canvasColumns_ = 0, canvasRows_ = 0;
  std::vector<uint8_t> rgba_;

  std::unique_ptr<Framebuffer> picture_ = std::make_unique<Framebuffer>();  // the frame without its texts
  std::unique_ptr<Framebuffer> sentPicture_;  // the image last sent (images and symbols)
  PictureGeometry geometry_, sentGeometry_;
  CellGrid shown_;
  bool shownValid_ = false;
  std::vector<std::string> sentRows_;  // symbol rows as sent
  int requestShownFor_ = -1;  // columns * 1000 + rows of the enlarge request on show
};
