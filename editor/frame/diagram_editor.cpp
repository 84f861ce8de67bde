#include "editor/frame/diagram_editor.h"

#include "editor/view/painter.h"
#include "editor/view/routing.h"

namespace zelta::editor {

namespace {

using view::Cell;

// The middle half of a pin's cell starts a drag.
bool in_hot_zone(Cell pin, int x, int y, int s) {
  const int left = s * pin.x + s / 4;
  const int top = s * pin.y + s / 4;
  return x >= left && x < left + s / 2 && y >= top && y < top + s / 2;
}

// The inversion circle's square straddles the block's left edge on the pin's row.
bool in_inversion_zone(Cell pin, int x, int y, int s) {
  const int left = s * pin.x + 3 * s / 4;
  const int top = s * pin.y + s / 4;
  return x >= left && x < left + s / 2 && y >= top && y < top + s / 2;
}

template <typename Record>
bool inside(const Record& r, int x, int y, int s) {
  return view::cell_rect(r.x, r.y, r.width, r.height, s).contains(x, y);
}

void disconnect(SourceRef& ref) {
  ref.kind = kSourceInput;
  ref.index = 255;
}

// Moves each selected record of TABLE; stops at the first that may not go
// there. True when one moved.
template <typename Record>
bool move_table(std::vector<Record>& table, int dx, int dy, int s) {
  bool moved = false;
  for (Record& r : table) {
    if (!r.selected) continue;
    const int left = s * r.x + dx;
    const int top = s * r.y + dy;
    const int x = (left + s / 2) / s;
    const int y = (top + s / 2) / s;
    if (left < s || top < s || x + r.width >= view::kGridCells || y + r.height >= view::kGridCells) break;
    moved = moved || x != r.x || y != r.y;
    r.x = static_cast<std::uint8_t>(x);
    r.y = static_cast<std::uint8_t>(y);
  }
  return moved;
}

}  // namespace

DiagramEditor::DiagramEditor(Document& document)
    : doc(document), cell(view::kFirstCellSize), router_(std::make_unique<view::Router>()) {}

void DiagramEditor::update(const view::TextMeasure& measure) {
  view::update_diagram(doc.scheme, diagram, *router_, measure, cell);
}

PressResult DiagramEditor::press(int x, int y) {
  if (toggle_inversion_at(x, y)) {
    doc.push_snapshot();
    return PressResult::inversion;
  }
  if (pick_up_at(x, y)) {
    dragging_ = true;
    drag_to(x, y);
    select_at(x, y);
    return PressResult::link_drag;
  }
  select_at(x, y);
  return any_selected() ? PressResult::element_move : PressResult::nothing;
}

bool DiagramEditor::toggle_inversion_at(int x, int y) {
  for (Block& block : doc.scheme.blocks) {
    for (std::size_t j = 0; j < block.pins.size(); ++j) {
      const Cell pin = view::block_input_cell(block, static_cast<int>(j));
      if (in_inversion_zone(pin, x, y, cell)) {
        SourceRef& ref = block.pins[j];
        ref.mode = ref.mode == kLinkInverted ? kLinkDirect : kLinkInverted;
        return true;
      }
    }
  }
  return false;
}

bool DiagramEditor::pick_up_at(int x, int y) {
  Scheme& s = doc.scheme;
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    const Cell pin = view::input_pin_cell(s.inputs[i]);
    if (in_hot_zone(pin, x, y, cell)) return pick_up_source(pin, view::input_source_id(static_cast<int>(i))), true;
  }
  for (std::size_t i = 0; i < s.constants.size(); ++i) {
    const Cell pin = view::constant_pin_cell(s.constants[i]);
    if (in_hot_zone(pin, x, y, cell))
      return pick_up_source(pin, view::constant_source_id(static_cast<int>(i))), true;
  }
  for (const Output& output : s.outputs) {
    const Cell pin = view::output_pin_cell(output);
    if (in_hot_zone(pin, x, y, cell)) return pick_up_sink(pin), true;
  }
  for (std::size_t b = 0; b < s.blocks.size(); ++b) {
    const int bi = static_cast<int>(b);
    for (int j = 0; j < s.blocks[b].output_count; ++j) {
      const Cell pin = view::block_output_cell(s, diagram, bi, j);
      if (in_hot_zone(pin, x, y, cell)) return pick_up_source(pin, view::block_source_id(bi, j)), true;
    }
    for (std::size_t j = 0; j < s.blocks[b].pins.size(); ++j) {
      const Cell pin = view::block_input_cell(s.blocks[b], static_cast<int>(j));
      if (in_hot_zone(pin, x, y, cell)) return pick_up_sink(pin), true;
    }
  }
  return false;
}

void DiagramEditor::pick_up_source(Cell pin, std::uint16_t source_id) {
  bool any = false;
  for (view::Link& link : diagram.links) {
    if (!(link.source == pin)) continue;
    any = true;
    link.dragging = 1;
    link.free_end = 0;
    if (SourceRef* sink = sink_at_cell(link.sink)) disconnect(*sink);
  }
  if (any) return;
  view::Link link;
  link.sink = link.source = pin;
  link.source_id = source_id;
  link.dragging = 1;
  link.free_end = 1;
  diagram.links.push_back(link);
}

void DiagramEditor::pick_up_sink(Cell pin) {
  bool any = false;
  for (view::Link& link : diagram.links) {
    if (!(link.sink == pin)) continue;
    any = true;
    link.dragging = 1;
    link.free_end = 1;
    if (SourceRef* sink = sink_at_cell(link.sink)) disconnect(*sink);
  }
  if (any) return;
  view::Link link;
  link.sink = link.source = pin;
  link.dragging = 1;
  link.free_end = 0;
  diagram.links.push_back(link);
}

void DiagramEditor::drag_to(int x, int y) {
  for (view::Link& link : diagram.links) {
    if (!link.dragging) continue;
    link.mouse_x = x;
    link.mouse_y = y;
  }
}

bool DiagramEditor::release(int x, int y) {
  if (!dragging_) return false;
  dragging_ = false;
  // The pins under the point, if any: a whole pin cell counts.
  const int px = x / cell;
  const int py = y / cell;
  const bool on_sheet = x >= 0 && y >= 0 && px < view::kGridCells && py < view::kGridCells;
  const Cell at{static_cast<std::uint8_t>(on_sheet ? px : 0), static_cast<std::uint8_t>(on_sheet ? py : 0)};
  SourceRef dropped_source;
  const bool on_source = on_sheet && source_at_cell(at, dropped_source);
  const bool on_sink = on_sheet && sink_at_cell(at) != nullptr;
  for (view::Link& link : diagram.links) {
    if (!link.dragging) continue;
    link.dragging = 0;
    if (link.free_end == 0 && on_source) {
      connect_sinks_at(link.sink, at);
    } else if (link.free_end == 1 && on_sink) {
      connect_sinks_at(at, link.source);
    }
  }
  doc.push_snapshot();
  return true;
}

void DiagramEditor::connect_sinks_at(Cell sink, Cell source_pin) {
  SourceRef source;
  if (!source_at_cell(source_pin, source)) return;
  if (SourceRef* ref = sink_at_cell(sink)) {
    ref->kind = source.kind;
    ref->index = source.index;
  }
}

bool DiagramEditor::source_at_cell(Cell at, SourceRef& ref) const {
  const Scheme& s = doc.scheme;
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    if (view::input_pin_cell(s.inputs[i]) == at) {
      ref = {kLinkDirect, kSourceInput, static_cast<std::uint8_t>(i)};
      return true;
    }
  }
  for (std::size_t i = 0; i < s.constants.size(); ++i) {
    if (view::constant_pin_cell(s.constants[i]) == at) {
      ref = {kLinkDirect, kSourceConstant, static_cast<std::uint8_t>(i)};
      return true;
    }
  }
  for (std::size_t b = 0; b < s.blocks.size(); ++b) {
    for (int j = 0; j < s.blocks[b].output_count; ++j) {
      if (!(view::block_output_cell(s, diagram, static_cast<int>(b), j) == at)) continue;
      const int temp = view::temp_on_pin(s, static_cast<int>(b), j);
      ref = temp >= 0 ? SourceRef{kLinkDirect, kSourceTemp, static_cast<std::uint8_t>(temp)}
                      : SourceRef{kLinkDirect, static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(j)};
      return true;
    }
  }
  return false;
}

SourceRef* DiagramEditor::sink_at_cell(Cell at) {
  Scheme& s = doc.scheme;
  for (Output& output : s.outputs) {
    if (view::output_pin_cell(output) == at) return &output.source;
  }
  for (Block& block : s.blocks) {
    for (std::size_t j = 0; j < block.pins.size(); ++j) {
      if (view::block_input_cell(block, static_cast<int>(j)) == at) return &block.pins[j];
    }
  }
  return nullptr;
}

void DiagramEditor::select_at(int x, int y) {
  Scheme& s = doc.scheme;
  for (Block& r : s.blocks) r.selected = inside(r, x, y, cell);
  for (Input& r : s.inputs) r.selected = inside(r, x, y, cell);
  for (Constant& r : s.constants) r.selected = inside(r, x, y, cell);
  for (Output& r : s.outputs) r.selected = inside(r, x, y, cell);
}

void DiagramEditor::clear_selection() { select_at(-1, -1); }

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

bool DiagramEditor::move_selected(int dx, int dy) {
  Scheme& s = doc.scheme;
  bool moved = move_table(s.blocks, dx, dy, cell);
  moved = move_table(s.inputs, dx, dy, cell) || moved;
  moved = move_table(s.constants, dx, dy, cell) || moved;
  moved = move_table(s.outputs, dx, dy, cell) || moved;
  if (moved) doc.push_snapshot();
  return moved;
}

}  // namespace zelta::editor
