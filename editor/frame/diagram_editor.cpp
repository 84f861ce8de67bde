// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/diagram_editor.h"

#include "editor/view/interaction.h"

namespace zelta::editor {

namespace {

// Calls F on the blocks, inputs, constants and outputs tables in turn.
template <typename F>
void for_tables(Scheme& s, F&& f) {
  // The order matters: select_only_added counts tables in this order, and it must match the order
  // of TableSizes built in update.
  f(s.blocks);
  f(s.inputs);
  f(s.constants);
  f(s.outputs);
}

}  // namespace

void DiagramEditor::update() {
  Scheme& s = doc.scheme;
  const TableSizes now{s.blocks.size(), s.inputs.size(), s.constants.size(), s.outputs.size()};
  // Only a change in sizes resets added_table_. An update with no size change keeps the earlier
  // finding until select_only_added consumes it.
  if (now != sizes_) {
    // An insertion appends one record to one table.
    int grown = -1;
    int changed = 0;
    // Example: sizes {3,1,0,2} becoming {3,2,0,2} change one table, by one record, so added_table_
    // = 1 (inputs). A paste that grows both blocks and inputs gives changed = 2, so the result is
    // -1. One table growing by two leaves grown at -1.
    for (std::size_t t = 0; t < now.size(); ++t) {
      if (now[t] == sizes_[t]) continue;
      ++changed;
      if (now[t] == sizes_[t] + 1) grown = static_cast<int>(t);
    }
    added_table_ = changed == 1 ? grown : -1;
    sizes_ = now;
  }
  // Runs on every update, whether or not any table size changed.
  model.update(s);
}

bool DiagramEditor::select_only_added() {
  if (added_table_ < 0) return false;
  group_ = false;
  int table = 0;
  // Clears the flags in all four tables, then selects the last record of the table at position
  // added_table_ in for_tables order. The empty check covers a table emptied since the update.
  // Resetting added_table_ makes a second call return false.
  for_tables(doc.scheme, [&](auto& records) {
    for (auto& r : records) r.selected = false;
    if (table++ == added_table_ && !records.empty()) records.back().selected = true;
  });
  added_table_ = -1;
  return true;
}

PressResult DiagramEditor::press(int x, int y) {
  // The hit test uses the diagram from the model's last update, so update must follow every change
  // to the scheme.
  const view::PinHit hit = view::pin_pressed(doc.scheme, model.diagram(), cell(), x, y);
  if (hit.kind == view::PinKind::inversion) {
    view::toggle_inversion(doc.scheme, hit.element, hit.pin);
    // Unlike a plain redraw, the toggle is kept in the history: it changes
    // the file and must be undoable and make the diagram modified.
    doc.push_snapshot();
    return PressResult::inversion;
  }
  if (hit.kind != view::PinKind::none) {
    view::begin_link_drag(doc.scheme, model.diagram(), hit, x, y);
    model.set_dragging(true);
    select_at(x, y);
    return PressResult::link_drag;
  }
  // A press on an element that already belongs to a group keeps the whole group selected, so all
  // of it moves. Any other press goes through select_at, which also ends the group.
  if (!group_ || !selected_at(doc.scheme, cell(), x, y)) select_at(x, y);
  return any_selected() ? PressResult::element_move : PressResult::nothing;
}

void DiagramEditor::drag_to(int x, int y) { view::move_link_drag(doc.scheme, model.diagram(), cell(), x, y); }

bool DiagramEditor::release(int x, int y) {
  // Only a link drag ends here, with one snapshot for the whole drag. Element moves go through
  // move_selected instead.
  if (!model.dragging()) return false;
  model.set_dragging(false);
  view::end_link_drag(doc.scheme, model.diagram(), cell(), x, y);
  doc.push_snapshot();
  return true;
}

void DiagramEditor::select_at(int x, int y) {
  group_ = false;
  view::select_at(doc.scheme, cell(), x, y);
}

void DiagramEditor::select_all() {
  editor::select_all(doc.scheme);
  group_ = true;
}

void DiagramEditor::select_in(const PixelRect& area, bool add) {
  select_in_rect(doc.scheme, cell(), area, add);
  group_ = true;
}

bool DiagramEditor::toggle_at(int x, int y) {
  group_ = true;
  return editor::toggle_at(doc.scheme, cell(), x, y);
}

bool DiagramEditor::any_selected() const {
  const Scheme& s = doc.scheme;
  const auto any = [](const auto& table) {
    for (const auto& r : table) {
      if (r.selected) return true;
    }
    return false;
  };
  return any(s.blocks) || any(s.inputs) || any(s.constants) || any(s.outputs);
}

int DiagramEditor::first_selected_block() const {
  for (std::size_t b = 0; b < doc.scheme.blocks.size(); ++b) {
    if (doc.scheme.blocks[b].selected) return static_cast<int>(b);
  }
  return -1;
}

bool DiagramEditor::move_selected(int dx, int dy, bool amend) {
  // The pixel offsets are rounded to whole cells using the current cell size; amend is passed on
  // unchanged.
  return move_selection(doc, dx, dy, cell(), view::kGridCells, amend);
}

}  // namespace zelta::editor
