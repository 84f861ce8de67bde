// What the diagram view does with the mouse, without a window: hit tests of
// pins and elements, picking up and dropping link ends, toggling an input's
// inversion, selecting and moving elements. Points are sheet pixels (the
// window's point plus the scroll position). The caller lays out, rebuilds
// and routes the links (update) after every change this reports.
#pragma once

#include <memory>

#include "editor/document/document.h"
#include "editor/view/diagram.h"
#include "editor/view/layout.h"
#include "editor/view/router.h"

namespace zelta::editor {

// What a press of the left button started.
enum class PressResult { nothing, inversion, link_drag, element_move };

class DiagramEditor {
 public:
  explicit DiagramEditor(Document& doc);

  Document& doc;
  view::Diagram diagram;
  int cell;

  // Layout pass, link rebuild and routing for the current cell size.
  void update(const view::TextMeasure& measure);

  // Left button down at (x, y): a pin's inversion zone toggles it; a pin's
  // hot zone picks up the links ending there (or starts a new one); then,
  // unless an inversion was toggled, the selection becomes the elements
  // under the point, and a press inside a selected element starts a move.
  PressResult press(int x, int y);
  // The free ends of the dragged links follow the mouse.
  void drag_to(int x, int y);
  bool dragging() const { return dragging_; }
  // Drops the dragged link ends: on a matching pin they connect, elsewhere
  // the connection is gone. Pushes a snapshot. True when a drag ended.
  bool release(int x, int y);

  // Every element's selected flag = whether the point is inside it.
  void select_at(int x, int y);
  bool any_selected() const;
  void clear_selection();
  // Moves the selected elements by (dx, dy) pixels, rounded to whole cells.
  // An element whose left or top edge would fall into the first cell is not
  // moved, and neither are the rest of its kind. Pushes a snapshot; true when
  // something moved.
  bool move_selected(int dx, int dy);

  // The first selected block, or -1.
  int first_selected_block() const;

 private:
  bool toggle_inversion_at(int x, int y);
  bool pick_up_at(int x, int y);
  void pick_up_source(view::Cell pin, std::uint16_t source_id);
  void pick_up_sink(view::Cell pin);
  void connect_sinks_at(view::Cell sink, view::Cell source_pin);
  bool source_at_cell(view::Cell cell, SourceRef& ref) const;
  SourceRef* sink_at_cell(view::Cell cell);

  std::unique_ptr<view::Router> router_;
  bool dragging_ = false;
};

}  // namespace zelta::editor
