// Laying the framebuffer out on a terminal of any size: where the picture
// goes (keeping the pixels' proportions), which rows below it carry the
// picture's texts, and the picture in braille dots (line art).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/presenters/terminal_cells.h"

// Braille cells carry 2 x 4 dots.
constexpr int DotsAcrossCell = 2;
constexpr int DotsDownCell = 4;
// Letters this many picture units tall (dots, or screen pixels for images)
// are read in the picture itself; smaller ones are written as text.
constexpr int LegibleLetterUnits = 8;

struct FrameRegion {
  int Left = 0, Top = 0, Width = GraphicsWidth, Height = GraphicsHeight;
};

struct PictureGeometry {
  FrameRegion Source;
  int Column = 0, Row = 0;    // top left cell, from 0
  int Columns = 1, Rows = 1;  // cells covered
  int DotsWide = 1, DotsHigh = 1;  // line-art dots
};

// Fits `source` into `columns` x `rows` cells whose height is `cellAspect`
// times their width, each framebuffer pixel `pixelAspect` times as high as
// wide; centred. With `lineArt` the size is counted in braille dots (never
// more dots than pixels), else in whole cells.
PictureGeometry FitPicture(FrameRegion source, int columns, int rows, long double pixelAspect,
                           long double cellAspect, bool lineArt);

// The part of the framebuffer the picture shows: all of it, less the bands
// at the top and the bottom that held only texts now written as text
// (their rows `textTop` to `textBottom`; -1 for none) and are blank in
// `picture`.
// Rows `keptTop` to `keptBottom` (-1: none) belong to the picture in any
// case: texts shown within it.
FrameRegion PictureRows(const Framebuffer& picture, int textTop, int textBottom, int keptTop = -1,
                        int keptBottom = -1);

// The picture in braille dots into `grid` at the geometry's place: a dot is
// lit when any pixel it covers is, so no lit pixel row or column and no
// line is lost; a cell takes the colour most of its lit pixels have.
void DrawLineArt(const Framebuffer& frame, const PictureGeometry& geometry, CellGrid& grid);

struct PlacedText {
  size_t Index = 0;  // in the texts handed in
  int Column = 0, Row = 0;  // row counted from the first text row
};

// The terminal column of screen pixel column `x` in the picture laid out
// as `geometry` (the cell its dot or pixel lands in).
int PictureColumn(const PictureGeometry& geometry, int x);

// Places the texts `chosen` (indices into `texts`) on text rows `columns`
// wide, in the order they are read on the picture; texts on one line of the
// picture share a row. A text keeps its column of the 80-column grid of the
// 8 x 8 font (the grid centred on a wider terminal), unless `picture` is
// given and `followsPicture` marks it: then its anchor (its left edge, or
// its centre when centred) stands in the column of the picture that anchor
// was drawn on, so a label stays under or beside what it names. A text that
// meets another on its row moves aside to the nearest free columns. At most
// `maxRows` rows; texts that find no room are left out.
std::vector<PlacedText> PlaceTexts(const std::vector<DrawnText>& texts, const std::vector<size_t>& chosen,
                                   int columns, int maxRows, int& rowsUsed,
                                   const PictureGeometry* picture = nullptr,
                                   const std::vector<bool>& followsPicture = {});

// Which texts name something of the picture (see PlaceTexts): those drawn
// centred on a point, and those on a line of the framebuffer that also holds
// the picture's own pixels (beside a ring, a bar, a line).
std::vector<bool> TextsNamingThePicture(const Framebuffer& frame, const std::vector<DrawnText>& texts);
// True when every lit pixel of the frame belongs to one of its texts.
bool OnlyTexts(const Framebuffer& frame, const std::vector<DrawnText>& texts);

// Places the texts `chosen`, which name parts of the line-art picture laid
// out as `geometry`, over the picture itself: each on the cell row its
// middle was drawn on and in the column of its anchor (see PlaceTexts),
// moved aside when it meets another; Column and Row are the terminal's.
std::vector<PlacedText> PlaceInPicture(const std::vector<DrawnText>& texts, const std::vector<size_t>& chosen,
                                       const PictureGeometry& geometry, int columns);
