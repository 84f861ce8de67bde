// SPDX-License-Identifier: Apache-2.0
// What the view derives for one scheme besides the sizes kept in its
// records: temp variable label widths, resolved block types and the link
// list, with the grid cells of every pin.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/document/builtin_types.h"
#include "editor/document/scheme.h"
#include "editor/view/link.h"

namespace zelta::view {

// Block types whose prototype slot is above the last built-in one are
// library types: their pins are named and their name takes a row above them.
using editor::kLastBuiltinSlot;

struct Diagram {
  std::vector<int> temp_widths;             // per temp variable, in cells
  std::vector<std::string> resolved_types;  // per block; empty when none
  std::vector<Link> links;
  // While links are dragged: the pin cell a drop at the mouse would connect.
  std::optional<Cell> drop_target;
};

// The temp variable attached to output PIN of block B, or -1.
int temp_on_pin(const editor::Scheme& scheme, int b, int pin);
// The label width of the temp variable on that pin, 0 when there is none.
int label_width_on_pin(const editor::Scheme& scheme, const Diagram& diagram, int b, int pin);

// Pin cells (integer cells; a link record keeps them as bytes).
Cell block_input_cell(const editor::Block& block, int pin);
// Output PIN of block B: after the label when a temp variable sits on it.
Cell block_output_cell(const editor::Scheme& scheme, const Diagram& diagram, int b, int pin);
// Where the label of a temp variable on output PIN of block B is drawn.
Cell temp_label_cell(const editor::Block& block, int pin);
Cell input_pin_cell(const editor::Input& input);
Cell constant_pin_cell(const editor::Constant& constant);
Cell output_pin_cell(const editor::Output& output);

// The identifier shared by every link leaving one pin; never 0.
std::uint16_t block_source_id(int b, int pin);
std::uint16_t input_source_id(int index);
std::uint16_t constant_source_id(int index);

}  // namespace zelta::view
