// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/editor_view.h"

#include <memory>

#include "core/y7_file.h"
#include "editor/document/library.h"
#include "editor/document/scheme_file.h"
#include "editor/view/routing.h"
#include "library/prototype.h"

namespace zelta::bxe {

namespace {

// Writes the scheme out with scheme_bytes and reads the bytes back with the editor's own reader,
// so the view code below sees the scheme as the editor would load it; false when the reader
// rejects the bytes.
bool read_as_editor(const Scheme& scheme, editor::Scheme& into) {
  const std::vector<std::uint8_t> bytes = scheme_bytes(scheme);
  return editor::read_scheme_bytes(bytes.data(), bytes.size(), into);
}

// The built-in types come first, then each standard block's prototype in the slot after
// last_filled; a prototype the editor cannot read is skipped and takes no slot, so the types after
// it move up one.
editor::PrototypeTable block_types() {
  editor::PrototypeTable table;
  editor::add_builtin_types(table);
  for (const library::StandardBlock& block : library::standard_blocks()) {
    editor::Scheme type;
    if (!read_as_editor(library::prototype_of(block).scheme(), type)) continue;
    table.slots[static_cast<std::size_t>(++table.last_filled)] = std::move(type);
  }
  return table;
}

// The scheme as the editor reads it, its blocks matched to their types.
bool as_diagram(const Scheme& scheme, editor::Scheme& diagram) {
  if (!read_as_editor(scheme, diagram)) return false;
  const editor::PrototypeTable types = block_types();
  for (editor::Block& block : diagram.blocks) editor::match_to_prototype(block, diagram, types);
  return true;
}

}  // namespace

// A scheme the editor cannot read counts every link as unrouted, so such a layout scores no better
// than any readable one. A link whose routed field is zero after the router runs counts once.
int unrouted_links(const Scheme& scheme, const view::TextMeasure& measure, int cell) {
  editor::Scheme diagram;
  if (!as_diagram(scheme, diagram)) return static_cast<int>(scheme.links.size());
  view::Diagram derived;
  const auto router = std::make_unique<view::Router>();
  view::update_diagram(diagram, derived, *router, measure, cell);
  int unrouted = 0;
  for (const view::Link& link : derived.links) unrouted += link.routed == 0 ? 1 : 0;
  return unrouted;
}

// On a read failure the sizes come back empty. Only the layout pass runs here, not the router.
ElementSizes measure_elements(const Scheme& scheme, const view::TextMeasure& measure, int cell) {
  ElementSizes sizes;
  editor::Scheme diagram;
  if (!as_diagram(scheme, diagram)) return sizes;
  view::Diagram derived;
  view::layout_pass(diagram, derived, measure, cell);
  for (const editor::Block& block : diagram.blocks) {
    // name_row holds when the block's matched prototype slot lies past the last built-in slot,
    // that is, for a standard library block.
    sizes.blocks.push_back(BlockSize{block.width, block.height, block.prototype > editor::kLastBuiltinSlot});
  }
  for (const editor::Input& input : diagram.inputs) sizes.inputs.push_back(input.width);
  for (const editor::Constant& constant : diagram.constants) sizes.constants.push_back(constant.width);
  for (const editor::Output& output : diagram.outputs) sizes.outputs.push_back(output.width);
  // Temp label widths exist only in the derived diagram, not in the editor scheme.
  sizes.temps = derived.temp_widths;
  return sizes;
}

}  // namespace zelta::bxe
