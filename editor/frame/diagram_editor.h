// SPDX-License-Identifier: Apache-2.0
// What the diagram view does with the mouse on the document, without a
// window: the view library's pin hits and link drags with the undo snapshots
// the editor takes after them, and moving the selected elements. Points are
// sheet pixels (the window's point plus the scroll position). The caller
// updates the view model after every change this reports.
#pragma once

#include <array>
#include <cstddef>

#include "editor/document/document.h"
#include "editor/document/selection.h"
#include "editor/view/view_model.h"

namespace zelta::editor {

// What a press of the left button started.
enum class PressResult { nothing, inversion, link_drag, element_move };

class DiagramEditor {
 public:
  explicit DiagramEditor(Document& document) : doc(document) {}

  Document& doc;
  view::ViewModel model;

  int cell() const { return model.cell(); }
  const view::Diagram& diagram() const { return model.diagram(); }
  // Layout pass, link rebuild and routing for the current cell size; notes
  // which element the changes since the last update added, if one did.
  void update();
  // Makes the element the last update found added the only selected one
  // (an inserted element is placed alone, whatever was selected before).
  // False, and the selection kept, when no single element was added.
  bool select_only_added();

  // Left button down at (x, y): a pin's inversion zone toggles it; a pin's
  // hot zone picks up the links ending there (or starts a new one); then,
  // unless an inversion was toggled, the selection becomes the elements
  // under the point (kept as it is when a pin was missed and the point is
  // inside an element of a group selected by the calls below, so that the
  // group moves), and a press inside one starts a move.
  PressResult press(int x, int y);
  // The free ends of the dragged links follow the mouse.
  void drag_to(int x, int y);
  bool dragging() const { return model.dragging(); }
  // Drops the dragged link ends: on a matching pin they connect, elsewhere
  // the connection is gone. Pushes a snapshot. True when a drag ended.
  bool release(int x, int y);

  // Every element's selected flag = whether the point is inside it.
  void select_at(int x, int y);
  // Group selections (selection.h): every element, the elements inside a
  // rectangle (added to the selection with ADD), one element added or
  // removed at a point, or whatever is selected now (a paste's elements).
  void select_all();
  void select_in(const PixelRect& area, bool add);
  bool toggle_at(int x, int y);
  void keep_as_group() { group_ = true; }
  bool group_selected() const { return group_; }
  bool any_selected() const;
  // Moves the selected elements by (dx, dy) pixels, rounded to whole cells,
  // by the rules of move_selection (selection.h).
  bool move_selected(int dx, int dy, bool amend = false);

  // The first selected block, or -1.
  int first_selected_block() const;

 private:
  // Records in the blocks, inputs, constants and outputs tables.
  using TableSizes = std::array<std::size_t, 4>;
  TableSizes sizes_{};
  int added_table_ = -1;  // the table whose last record was just added, or -1
  // Whether the selection was made as a group; selections of one kind each
  // that inserts leave behind are not one.
  bool group_ = false;
};

}  // namespace zelta::editor
