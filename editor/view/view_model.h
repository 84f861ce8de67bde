// SPDX-License-Identifier: Apache-2.0
// One diagram view's state without a window: its cell size, its router and
// what it derives from the scheme. The view widget keeps one and calls it;
// the scheme itself stays the document's.
#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QString>
#include <memory>

#include "editor/document/scheme.h"
#include "editor/view/diagram.h"
#include "editor/view/painter.h"
#include "editor/view/router.h"

namespace zelta::view {

class ViewModel {
 public:
  ViewModel() : router_(std::make_unique<Router>()) {}

  int cell() const { return cell_; }
  // The size the view takes when it is first shown.
  void shown() { set_cell(kShownCellSize); }
  // One zoom step; false (nothing changes) at the limit. A zoom ends any
  // link drag.
  bool zoom_in();
  bool zoom_out();
  bool dragging() const { return dragging_; }
  void set_dragging(bool dragging) { dragging_ = dragging; }

  // Whether a debug run shows the values of blocks' outputs beside their pins.
  bool pin_values_shown() const { return pin_values_shown_; }
  void set_pin_values_shown(bool shown) { pin_values_shown_ = shown; }

  // After loading and after every edit: sizes, links, routes.
  void update(editor::Scheme& scheme);

  const Diagram& diagram() const { return diagram_; }
  Diagram& diagram() { return diagram_; }

  // The screen: the part CLIP of the sheet, through a buffer of its size.
  void paint(QPainter& painter, const editor::Scheme& scheme, const QRect& clip, bool grid, bool debug) const;
  // The clipboard bitmap at the current cell size.
  QImage bitmap(const editor::Scheme& scheme, bool grid) const;
  // The printed page.
  void print(QPaintDevice& device, const editor::Scheme& scheme, const QString& title) const;

 private:
  void set_cell(int cell);

  int cell_ = kFirstCellSize;
  bool dragging_ = false;
  bool pin_values_shown_ = true;
  std::unique_ptr<Router> router_;
  Diagram diagram_;
};

}  // namespace zelta::view
