// SPDX-License-Identifier: Apache-2.0
// The standard function blocks of IEC 61131-3 that Zelta knows by type name:
// SR, RS, TP, TON, TOF, CTU, CTD, CTUD, F_TRIG and R_TRIG, with their pins.
// One table for every tool: the library's prototype files are written from
// it, runa builds its blocks from it, lumo refuses the types it names.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace zelta::library {

struct BlockPin {
  const char* name;
  const char* type;  // "BOOL", "INT" or "TIME"
};

struct StandardBlock {
  const char* type_name;
  std::vector<BlockPin> inputs;   // in pin order
  std::vector<BlockPin> outputs;  // in pin order
};

// The ten blocks, in the order runa runs their kinds within a level.
std::span<const StandardBlock> standard_blocks();

// The block of that exact (case-sensitive) type name, or nullptr.
const StandardBlock* find_standard_block(std::string_view type_name);

}  // namespace zelta::library
