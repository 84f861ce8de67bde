// SPDX-License-Identifier: Apache-2.0
#include "editor/view/routing.h"

#include "editor/view/links.h"

namespace zelta::view {

void build_routing_maps(Router& router, const editor::Scheme& scheme, const Diagram& diagram) {
  // Cleared on every rebuild, so the cells of an element's old place are freed; route_all expects
  // maps that were cleared and then blocked.
  router.clear();
  for (const editor::Block& block : scheme.blocks) {
    // Past the built-in slots a block also blocks the row above it: x=10, y=2, width 4, height 3
    // blocks columns 9 to 14 and rows 1 to 4 (rows 2 to 4 for a built-in).
    const int name_row = block.prototype > kLastBuiltinSlot ? 1 : 0;
    router.block(block.x - 1, block.y - name_row, block.x + block.width, block.y + block.height - 1);
  }
  for (const editor::Input& input : scheme.inputs)
    router.block(input.x, input.y, input.x + input.width, input.y + input.height - 1);
  for (const editor::Constant& constant : scheme.constants)
    router.block(constant.x, constant.y, constant.x + constant.width, constant.y + constant.height - 1);
  for (const editor::Output& output : scheme.outputs)
    router.block(output.x - 1, output.y, output.x + output.width - 1, output.y + output.height - 1);
  // Only temps fed by a block output block a strip, one row high, from the block's last column
  // through label width plus two columns past the block; the width is 0 when the diagram holds
  // none for that temp.
  for (std::size_t t = 0; t < scheme.temps.size(); ++t) {
    const SourceRef& feed = scheme.temps[t].source;
    if (feed.kind >= scheme.blocks.size() || feed.kind > kMaxBlockKind) continue;
    const editor::Block& block = scheme.blocks[feed.kind];
    const int row = block.y + 1 + feed.index;
    const int width = t < diagram.temp_widths.size() ? diagram.temp_widths[t] : 0;
    router.block(block.x + block.width - 1, row, block.x + block.width + width + 1, row);
  }
}

void route_links(Router& router, const editor::Scheme& scheme, Diagram& diagram) {
  build_routing_maps(router, scheme, diagram);
  router.route_all(diagram.links);
}

// Layout runs first because routing reads the temp widths it measures.
void update_diagram(editor::Scheme& scheme, Diagram& diagram, Router& router, const TextMeasure& measure, int cell) {
  layout_pass(scheme, diagram, measure, cell);
  rebuild_links(scheme, diagram);
  route_links(router, scheme, diagram);
}

}  // namespace zelta::view
