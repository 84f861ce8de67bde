// SPDX-License-Identifier: Apache-2.0
#include "editor/view/layout.h"

#include <algorithm>
#include <vector>

#include "editor/view/constant_text.h"

namespace zelta::view {
namespace {

// An empty list gives 0.
int widest(const std::vector<std::string>& texts, const TextMeasure& measure) {
  int w = 0;
  for (const std::string& text : texts) w = std::max(w, measure.width(text));
  return w;
}

}  // namespace

void layout_pass(editor::Scheme& scheme, Diagram& diagram, const TextMeasure& measure, int cell) {
  // The cell size is at least 1, so the divisions below never divide by zero.
  const int s = std::max(cell, 1);
  for (editor::Block& block : scheme.blocks) {
    const int inputs = static_cast<int>(block.pins.size());
    // Pins start one row below the block's top, so the height is the longer pin column plus one.
    // Three inputs and one output give 4.
    block.height = std::max(inputs, static_cast<int>(block.output_count)) + 1;
    const int by_type = s + measure.width(scheme.name(block.type));
    const int by_pins = 2 * s + widest(block.input_labels, measure) + widest(block.output_labels, measure);
    // The width is in whole cells, rounded down. At s 16, a 40 px type name gives 56/16 = 3, while
    // pin labels of 20 and 30 px give 82/16 = 5; the width is 5.
    block.width = std::max(by_type, by_pins) / s;
  }
  for (editor::Input& input : scheme.inputs) {
    input.height = 1;
    // An input is five cells beyond its rounded-down name width. Constants get two cells, outputs
    // five.
    input.width = measure.width(scheme.name(input.name)) / s + 5;
  }
  for (editor::Constant& constant : scheme.constants) {
    constant.height = 1;
    constant.width = measure.width(constant_shown(scheme.name(constant.text))) / s + 2;
  }
  for (editor::Output& output : scheme.outputs) {
    output.height = 1;
    output.width = measure.width(scheme.name(output.name)) / s + 5;
  }
  // Temp widths are refilled in full, indexed like scheme.temps.
  diagram.temp_widths.assign(scheme.temps.size(), 0);
  for (std::size_t t = 0; t < scheme.temps.size(); ++t)
    diagram.temp_widths[t] = measure.width(scheme.name(scheme.temps[t].name)) / s + 5;
}

}  // namespace zelta::view
