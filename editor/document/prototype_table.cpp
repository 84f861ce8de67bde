// SPDX-License-Identifier: Apache-2.0
#include "editor/document/prototype_table.h"

#include <algorithm>

#include "editor/document/builtin_types.h"

namespace zelta::editor {

int PrototypeTable::find(std::string_view type) const {
  // Every slot is checked and empty ones are skipped, so the lowest filled slot with that name is
  // returned.
  for (int slot = 0; slot < kPrototypeSlots; ++slot) {
    const std::optional<Scheme>& s = slots[static_cast<std::size_t>(slot)];
    if (s && s->name(0) == type) return slot;
  }
  return -1;
}

bool match_to_prototype(Block& block, const Scheme& diagram, const PrototypeTable& table) {
  const int slot = table.find(diagram.name(block.type));
  if (slot < 0) return false;
  const Scheme& type = *table.slots[static_cast<std::size_t>(slot)];
  // The built-in slots run up to kLastBuiltinSlot, and their pins are labelled by number instead
  // of by name.
  const bool builtin = slot <= kLastBuiltinSlot;
  block.prototype = slot;
  // The lists are cleared, so matching again replaces the labels instead of appending to them.
  block.input_labels.clear();
  block.input_types.clear();
  block.output_labels.clear();
  block.output_types.clear();
  for (std::size_t j = 0; j < block.pins.size(); ++j) {
    // For a type with no inputs, each pin gets an empty type and a numbered or empty label.
    if (type.inputs.empty()) {
      block.input_labels.push_back(builtin ? std::to_string(j) : std::string());
      block.input_types.emplace_back();
      continue;
    }
    // If the type has 2 inputs and the block has 4 pins, pins 2 and 3 take input 0's name and
    // type.
    const Input& pin = j < type.inputs.size() ? type.inputs[j] : type.inputs[0];
    block.input_labels.push_back(builtin ? std::to_string(j) : type.name(pin.name));
    block.input_types.push_back(type.name(pin.type));
  }
  // The count is stored in 8 bits; links and pasting read it to tell which output pins exist.
  block.output_count = static_cast<std::uint8_t>(type.outputs.size());
  for (std::size_t k = 0; k < type.outputs.size(); ++k) {
    const Output& pin = type.outputs[k];
    block.output_labels.push_back(builtin ? std::to_string(k) : type.name(pin.name));
    block.output_types.push_back(type.name(pin.type));
  }
  return true;
}

int cell_of_coordinate(int coordinate, int cell_size) {
  // With a cell size of 10, coordinate 3 becomes max(3, 10) = 10, then (10 + 5) / 10 = 1.
  // Coordinate 24 gives 2 and coordinate 25 gives 3, so the result rounds half up and is never
  // below 1.
  const int cell = (std::max(coordinate, cell_size) + cell_size / 2) / cell_size;
  // Cells are held in 8 bits, so 255 is the highest cell.
  return std::min(cell, 255);
}

int add_block(Scheme& diagram, const PrototypeTable& table, const std::string& instance, const std::string& type, int x,
              int y) {
  const int slot = table.find(type);
  // Both checks run before any name is added, so a refusal leaves the diagram as it was.
  if (slot < 0 || diagram.blocks.size() >= static_cast<std::size_t>(kMaxBlocks)) return -1;
  Block block;
  block.name = find_or_add_name(diagram, instance);
  block.type = find_or_add_name(diagram, type);
  block.x = static_cast<std::uint8_t>(x);
  block.y = static_cast<std::uint8_t>(y);
  // There is one unconnected pin for each of the type's declared inputs.
  block.pins.assign(table.slots[static_cast<std::size_t>(slot)]->inputs.size(), kUnconnected);
  // The type name was just found in the table, so this match succeeds on the same slot.
  match_to_prototype(block, diagram, table);
  diagram.blocks.push_back(std::move(block));
  // The new block is last, so its index is the table size minus one.
  return static_cast<int>(diagram.blocks.size() - 1);
}

}  // namespace zelta::editor
