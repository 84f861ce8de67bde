// SPDX-License-Identifier: Apache-2.0
// Drawing a laid-out, routed scheme with QPainter on any paint device: the
// screen, the clipboard bitmap, a vector picture and the printed page use the
// same code and differ only in the frame around it.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

#include "editor/document/scheme.h"
#include "editor/view/diagram.h"

namespace zelta::view {

inline const QColor kBackground{255, 255, 200};
inline const QColor kInputFill{200, 255, 200};
inline const QColor kConstantFill{255, 255, 255};
inline const QColor kOutputFill{210, 230, 255};
inline const QColor kElementFill{255, 255, 255};
inline const QColor kDrawingColour{0, 0, 0};
inline const QColor kGridColour{240, 240, 0};
inline const QColor kErrorColour{255, 50, 50};
inline const QColor kDragColour{50, 200, 50};

inline constexpr int kFirstCellSize = 20;  // at construction
inline constexpr int kShownCellSize = 16;  // once the view is shown
inline constexpr int kZoomStep = 2;
inline constexpr int kZoomInBelow = 50;
inline constexpr int kZoomOutAbove = 5;
inline constexpr int kGridCells = 256;

struct DrawOptions {
  int cell = kShownCellSize;
  bool background = true;  // the printed page has none
  bool grid = false;
  bool trackers = true;    // selection marks; never on the printed page
  bool debug = false;      // texts as "name: value"
  bool pin_values = true;  // in debug mode, blocks' output values beside their pins
  QRect area;              // logical pixels to fill; empty: the whole sheet
};

// Pixel rectangle of cells (x, y) to (x + w, y + h).
QRect cell_rect(int x, int y, int w, int h, int cell);

// Background, grid, then blocks, inputs, constants, outputs, links, the
// values of block outputs, temp variable labels and annotation lines; last
// the drop target of a link drag.
void draw_diagram(QPainter& painter, const editor::Scheme& scheme, const Diagram& diagram, const DrawOptions& options);

// The screen's way: the part CLIP of the sheet (logical pixels) is drawn
// into a buffer of its size, then copied onto PAINTER at CLIP's place; when
// no buffer can be had it is drawn straight onto PAINTER.
void paint_screen(QPainter& painter, const editor::Scheme& scheme, const Diagram& diagram, DrawOptions options,
                  const QRect& clip);

// The annotation lines: a line "@C,R TEXT" moves to column C, row R; "#"
// lines are skipped; each character takes one cell.
void draw_annotations(QPainter& painter, const std::vector<std::string>& lines, int cell);

}  // namespace zelta::view
