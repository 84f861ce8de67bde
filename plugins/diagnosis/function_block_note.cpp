// SPDX-License-Identifier: Apache-2.0
#include "plugins/diagnosis/function_block_note.h"

#include <algorithm>
#include <vector>

#include "core/scheme.h"
#include "library/standard_blocks.h"

namespace shp {

namespace {

using zelta::BlockRec;
using zelta::Scheme;

// As deep as lumo builds its tree of blocks.
constexpr int kMaxDepth = 32;

// The seen list spans the whole search, so each type file is constructed at most once, and a file
// that places itself ends that branch instead of recursing.
struct Search {
  std::vector<std::string> seen;  // block type files already searched

  std::string in_scheme(const Scheme& scheme, int depth) {
    for (const BlockRec& block : scheme.blocks) {
      const std::string& type = scheme.name(block.type);
      if (zelta::library::find_standard_block(type)) return type;
      const std::string found = in_type_file(type, block.pins.size(), depth + 1);
      if (!found.empty()) return found;
    }
    return {};
  }

  std::string in_type_file(const std::string& type, std::size_t pins, int depth) {
    // Past kMaxDepth nested files the branch gives up empty.
    if (depth > kMaxDepth) return {};
    // The plain name comes first. If the file T cannot be built, Tn is tried, so TIMER with 3 pins
    // tries TIMER, then TIMER3.
    for (const std::string& name : {type, type + std::to_string(pins)}) {
      // A name already searched ends this block's search at once, without trying the other name.
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) return {};
      Scheme scheme = zelta::construct(name);
      if (!scheme.ok()) continue;
      seen.push_back(name);
      return in_scheme(scheme, depth);
    }
    return {};
  }
};

}  // namespace

std::string first_function_block(const std::string& load_name) {
  const Scheme scheme = zelta::construct(load_name);
  // A scheme that cannot be built has no blocks to search.
  if (!scheme.ok()) return {};
  return Search{}.in_scheme(scheme, 0);
}

std::string function_block_line(const std::string& type) {
  return "lumo cannot run the function block " + type + "; runa can";
}

}  // namespace shp
