// SPDX-License-Identifier: Apache-2.0
#include "editor/view/view_model.h"

#include "editor/view/font.h"
#include "editor/view/picture.h"
#include "editor/view/routing.h"
#include "editor/view/zoom.h"

namespace zelta::view {

// Every cell change passes through here, so shown() and both zooms each end a link drag.
void ViewModel::set_cell(int cell) {
  cell_ = cell;
  dragging_ = false;
}

bool ViewModel::zoom_in() {
  // Checked before set_cell, so at the limit a drag in progress is kept and false is returned.
  if (!can_zoom_in(cell_)) return false;
  set_cell(zoomed_in(cell_));
  return true;
}

bool ViewModel::zoom_out() {
  if (!can_zoom_out(cell_)) return false;
  set_cell(zoomed_out(cell_));
  return true;
}

// The text measure is built for the current cell on each update, and the routing pass rebuilds the
// router's maps from scratch.
void ViewModel::update(editor::Scheme& scheme) {
  update_diagram(scheme, diagram_, *router_, FontMeasure(cell_), cell_);
}

void ViewModel::paint(QPainter& painter, const editor::Scheme& scheme, const QRect& clip, bool grid, bool debug) const {
  // Every drawing option comes from this model except grid and debug, which each caller passes.
  DrawOptions options;
  options.cell = cell_;
  options.grid = grid;
  options.debug = debug;
  options.pin_values = pin_values_shown_;
  paint_screen(painter, scheme, diagram_, options, clip);
}

QImage ViewModel::bitmap(const editor::Scheme& scheme, bool grid) const {
  return render_bitmap(scheme, diagram_, cell_, grid);
}

void ViewModel::print(QPaintDevice& device, const editor::Scheme& scheme, const QString& title) const {
  print_page(device, scheme, diagram_, cell_, title);
}

}  // namespace zelta::view
