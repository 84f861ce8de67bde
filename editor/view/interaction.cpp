// SPDX-License-Identifier: Apache-2.0
#include "editor/view/interaction.h"

namespace zelta::view {
namespace {

// Both axes are half-open, so a point on the right or bottom edge belongs to the next square.
bool in_square(int x, int y, int left, int top, int size) {
  return x >= left && x < left + size && y >= top && y < top + size;
}

// At s 16, cell (3,2) covers x 48..63 and y 32..47.
bool in_cell(Cell c, int s, int x, int y) { return in_square(x, y, s * c.x, s * c.y, s); }

// The source pins of scheme inputs, then of constants.
template <typename Test>
PinHit find_scheme_source(const editor::Scheme& scheme, Test&& at) {
  // Inputs are tried before constants, so where pins share a cell the input wins.
  for (std::size_t i = 0; i < scheme.inputs.size(); ++i)
    if (const Cell c = input_pin_cell(scheme.inputs[i]); at(c)) return {PinKind::input, static_cast<int>(i), -1, c};
  for (std::size_t i = 0; i < scheme.constants.size(); ++i)
    if (const Cell c = constant_pin_cell(scheme.constants[i]); at(c))
      return {PinKind::constant, static_cast<int>(i), -1, c};
  return {};
}

template <typename Test>
PinHit find_source(const editor::Scheme& scheme, const Diagram& diagram, Test&& at) {
  if (const PinHit hit = find_scheme_source(scheme, at); hit.kind != PinKind::none) return hit;
  // Block outputs come after scheme sources, and their cells depend on the diagram's current temp
  // label widths.
  for (std::size_t b = 0; b < scheme.blocks.size(); ++b)
    for (int j = 0; j < scheme.blocks[b].output_count; ++j)
      if (const Cell c = block_output_cell(scheme, diagram, static_cast<int>(b), j); at(c))
        return {PinKind::block_output, static_cast<int>(b), j, c};
  return {};
}

template <typename Test>
PinHit find_sink(const editor::Scheme& scheme, Test&& at) {
  // Scheme outputs are tried before block inputs.
  for (std::size_t i = 0; i < scheme.outputs.size(); ++i)
    if (const Cell c = output_pin_cell(scheme.outputs[i]); at(c)) return {PinKind::output, static_cast<int>(i), -1, c};
  for (std::size_t b = 0; b < scheme.blocks.size(); ++b)
    for (std::size_t j = 0; j < scheme.blocks[b].pins.size(); ++j)
      if (const Cell c = block_input_cell(scheme.blocks[b], static_cast<int>(j)); at(c))
        return {PinKind::block_input, static_cast<int>(b), static_cast<int>(j), c};
  return {};
}

bool is_source(PinKind kind) {
  return kind == PinKind::input || kind == PinKind::constant || kind == PinKind::block_output;
}

// What a sink refers to when connected to the source pin HIT.
SourceRef reference_to(const editor::Scheme& scheme, const PinHit& hit, std::uint8_t mode) {
  switch (hit.kind) {
    case PinKind::input: return {mode, kSourceInput, static_cast<std::uint8_t>(hit.element)};
    case PinKind::constant: return {mode, kSourceConstant, static_cast<std::uint8_t>(hit.element)};
    default: {
      // A block output that feeds a temp is referenced through that temp. Only a bare output is
      // named by block number in the kind byte and pin in the index byte.
      const int t = temp_on_pin(scheme, hit.element, hit.pin);
      if (t >= 0) return {mode, kSourceTemp, static_cast<std::uint8_t>(t)};
      return {mode, static_cast<std::uint8_t>(hit.element), static_cast<std::uint8_t>(hit.pin)};
    }
  }
}

// Calls F(SourceRef&) for every sink whose pin cell is CELL.
template <typename F>
void for_sinks_at(editor::Scheme& scheme, Cell cell, F&& f) {
  // Every sink whose pin is on the cell is visited, so overlapping pins change together.
  for (editor::Output& output : scheme.outputs)
    if (output_pin_cell(output) == cell) f(output.source);
  for (editor::Block& block : scheme.blocks)
    for (std::size_t j = 0; j < block.pins.size(); ++j)
      if (block_input_cell(block, static_cast<int>(j)) == cell) f(block.pins[j]);
}

// This names input 255. rebuild_links drops a ref whose index is past the inputs table, so with
// fewer than 256 inputs the link vanishes.
void disconnect(SourceRef& ref) {
  ref.kind = kSourceInput;
  ref.index = 255;
}

// These are the identifiers the link rebuild gives, so a new link from a pin shares source_id with
// the links already leaving it.
std::uint16_t identifier_of(const PinHit& hit) {
  switch (hit.kind) {
    case PinKind::input: return input_source_id(hit.element);
    case PinKind::constant: return constant_source_id(hit.element);
    default: return block_source_id(hit.element, hit.pin);
  }
}

}  // namespace

PinHit pin_pressed(const editor::Scheme& scheme, const Diagram& diagram, int cell, int x, int y) {
  const int s = cell;
  // A whole cell is easy to hit where the centre half of one was not.
  const auto hot = [&](Cell c) { return in_cell(c, s, x, y); };
  if (const PinHit hit = find_scheme_source(scheme, hot); hit.kind != PinKind::none) return hit;
  for (std::size_t i = 0; i < scheme.outputs.size(); ++i)
    if (const Cell c = output_pin_cell(scheme.outputs[i]); hot(c)) return {PinKind::output, static_cast<int>(i), -1, c};
  for (std::size_t b = 0; b < scheme.blocks.size(); ++b) {
    const editor::Block& block = scheme.blocks[b];
    for (int j = 0; j < block.output_count; ++j)
      if (const Cell c = block_output_cell(scheme, diagram, static_cast<int>(b), j); hot(c))
        return {PinKind::block_output, static_cast<int>(b), j, c};
    for (std::size_t j = 0; j < block.pins.size(); ++j) {
      // At s 16 the inversion zone is 8 px square: its left edge is 12 px into the pin cell and
      // its top is 4 px down. It covers the pin cell's last 4 px and the block's first 4 px. Being
      // tested first, it takes that strip from the pin.
      const Cell c = block_input_cell(block, static_cast<int>(j));
      // A square straddling the block's left edge on the pin's row.
      if (in_square(x, y, s * c.x + 3 * s / 4, s * c.y + s / 4, s / 2))
        return {PinKind::inversion, static_cast<int>(b), static_cast<int>(j), c};
      if (hot(c)) return {PinKind::block_input, static_cast<int>(b), static_cast<int>(j), c};
    }
  }
  return {};
}

// Unlike pressing, releasing tests no inversion zone, and block outputs come before every sink.
PinHit pin_released(const editor::Scheme& scheme, const Diagram& diagram, int cell, int x, int y) {
  const auto at = [&](Cell c) { return in_cell(c, cell, x, y); };
  const PinHit source = find_source(scheme, diagram, at);
  if (source.kind != PinKind::none) return source;
  return find_sink(scheme, at);
}

void toggle_inversion(editor::Scheme& scheme, int block, int pin) {
  SourceRef& ref = scheme.blocks[block].pins[pin];
  ref.mode = ref.mode == kLinkInverted ? kLinkDirect : kLinkInverted;
}

void begin_link_drag(editor::Scheme& scheme, Diagram& diagram, const PinHit& pin, int x, int y) {
  // An empty spot or an inversion zone starts no drag.
  if (pin.kind == PinKind::none || pin.kind == PinKind::inversion) return;
  const bool source = is_source(pin.kind);
  bool picked = false;
  for (Link& link : diagram.links) {
    // Pressing a source grabs every link leaving it; pressing a sink grabs every link reaching it.
    if (!((source ? link.source : link.sink) == pin.cell)) continue;
    link.dragging = 1;
    // The end opposite the pressed pin stays fixed. From a source, the source end moves, so the
    // links can be re-sourced elsewhere.
    link.free_end = source ? 0 : 1;
    link.mouse_x = x;
    link.mouse_y = y;
    // Sinks are disconnected at once, so a drop on empty sheet leaves them unconnected.
    for_sinks_at(scheme, link.sink, disconnect);
    picked = true;
  }
  if (picked) return;
  Link link;
  link.sink = pin.cell;
  // A new link starts with zero length at the pressed pin. A link begun on a sink has source_id 0.
  link.source = pin.cell;
  link.current = pin.cell;
  link.source_id = source ? identifier_of(pin) : 0;
  link.dragging = 1;
  link.free_end = source ? 1 : 0;
  link.mouse_x = x;
  link.mouse_y = y;
  diagram.links.push_back(link);
}

void move_link_drag(const editor::Scheme& scheme, Diagram& diagram, int cell, int x, int y) {
  const auto at = [&](Cell c) { return in_cell(c, cell, x, y); };
  // The target is cleared on each move, so it shows only while the mouse is over a suitable pin.
  diagram.drop_target.reset();
  for (Link& link : diagram.links) {
    if (!link.dragging) continue;
    link.mouse_x = x;
    link.mouse_y = y;
    const PinHit pin = link.free_end == 0 ? find_source(scheme, diagram, at) : find_sink(scheme, at);
    if (pin.kind != PinKind::none) diagram.drop_target = pin.cell;
  }
}

bool end_link_drag(editor::Scheme& scheme, Diagram& diagram, int cell, int x, int y) {
  const auto at = [&](Cell c) { return in_cell(c, cell, x, y); };
  // Both hits are found once; each dragged link uses the one matching its free end.
  const PinHit source = find_source(scheme, diagram, at);
  const PinHit sink = find_sink(scheme, at);
  diagram.drop_target.reset();
  bool any = false;
  for (Link& link : diagram.links) {
    if (!link.dragging) continue;
    any = true;
    link.dragging = 0;
    // Every sink at the link's sink cell is pointed at the new source, keeping its own inversion
    // mode.
    if (link.free_end == 0 && source.kind != PinKind::none) {
      for_sinks_at(scheme, link.sink, [&](SourceRef& ref) { ref = reference_to(scheme, source, ref.mode); });
    } else if (link.free_end == 1 && sink.kind != PinKind::none) {
      // The fixed source is found again by its cell. A link begun on a sink has no source pin
      // there, so its drop does nothing.
      const PinHit from = find_source(scheme, diagram, [&](Cell c) { return c == link.source; });
      if (from.kind == PinKind::none) continue;
      SourceRef& ref = sink.kind == PinKind::output ? scheme.outputs[sink.element].source
                                                    : scheme.blocks[sink.element].pins[sink.pin];
      ref = reference_to(scheme, from, ref.mode);
    }
  }
  // This is true whenever a drag was under way, even if the drop connected nothing.
  return any;
}

bool select_at(editor::Scheme& scheme, int cell, int x, int y) {
  bool any = false;
  const auto pick = [&](auto& table) {
    for (auto& e : table) {
      // Every flag is rewritten, so a click clears the previous selection, and all overlapping
      // elements are selected.
      e.selected = x >= cell * e.x && x < cell * (e.x + e.width) && y >= cell * e.y && y < cell * (e.y + e.height);
      any = any || e.selected;
    }
  };
  pick(scheme.blocks);
  pick(scheme.inputs);
  pick(scheme.constants);
  pick(scheme.outputs);
  return any;
}

}  // namespace zelta::view
