// SPDX-License-Identifier: Apache-2.0
// The block types a diagram can use: 256 slots, the built-in types first,
// then the library's, and the matching of a placed block to its type.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/scheme.h"

namespace zelta::editor {

constexpr int kPrototypeSlots = 256;

struct PrototypeTable {
  std::vector<std::optional<Scheme>> slots = std::vector<std::optional<Scheme>>(kPrototypeSlots);
  int last_filled = -1;

  // The first filled slot whose type name (name 0) is TYPE, else -1.
  int find(std::string_view type) const;
};

// Fills the block's prototype slot, pin labels, pin types and output count
// from the first type named like the block's type. A built-in type's pins
// are labelled by number; pins past the type's own repeat its input 0.
// False (block unchanged) when no type has that name.
bool match_to_prototype(Block& block, const Scheme& diagram, const PrototypeTable& table);

// The grid cell of a view coordinate when a dragged item is dropped: at
// least one cell in, rounded to the nearest cell, at most the last cell.
int cell_of_coordinate(int coordinate, int cell_size);

// Places a block of type TYPE with its pins unconnected; returns its index,
// or -1 when no type has that name or the diagram already holds the most
// blocks a link can name (nothing is then added).
int add_block(Scheme& diagram, const PrototypeTable& table, const std::string& instance, const std::string& type, int x,
              int y);

}  // namespace zelta::editor
