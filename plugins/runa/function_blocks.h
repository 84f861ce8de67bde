// SPDX-License-Identifier: Apache-2.0
// The standard function blocks SR, RS, TP, TON, TOF, CTU, CTD, CTUD, F_TRIG and
// R_TRIG: their pins and what one cycle does to them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "plugins/runa/value_cells.h"

namespace zelta::runa {

// In the order a level runs them.
enum class BlockKind : std::uint8_t { kSR, kRS, kTP, kTON, kTOF, kCTU, kCTD, kCTUD, kFTrig, kRTrig };
constexpr int kBlockKindCount = 10;

struct PinSpec {
  const char* name;
  ValueType type;
};

struct BlockLayout {
  BlockKind kind;
  const char* type_name;
  std::vector<PinSpec> inputs;
  std::vector<PinSpec> outputs;
};

// The block kind of a type name, or nullptr when it is no function block.
const BlockLayout* find_function_block(std::string_view type_name);
const BlockLayout& block_layout(BlockKind kind);

constexpr int kMaxBlockInputs = 5;   // CTUD
constexpr int kMaxBlockOutputs = 3;  // CTUD

struct FunctionBlock {
  BlockKind kind;
  // Cell of each pin, in the layout's order; the types are the layout's.
  std::array<std::uint32_t, kMaxBlockInputs> in{};
  std::array<std::uint32_t, kMaxBlockOutputs> out{};

  // Memory from the previous cycle: the edge inputs (IN, CU and CD, CLK) as
  // they were, and a running timer.
  std::array<bool, 2> was{};
  bool timing = false;
  std::uint32_t start_ms = 0;
};

// A block of this kind with fresh cells for its pins.
FunctionBlock make_function_block(BlockKind kind, Cells& cells);

// One cycle of the block. `now_ms` is the time of day in milliseconds; timers
// measure real time on it.
void run_function_block(FunctionBlock& block, Cells& cells, std::uint32_t now_ms);

constexpr std::uint32_t kMsPerDay = 86'400'000;

// Milliseconds from start to now on a clock that rolls over at midnight.
std::uint32_t elapsed_ms(std::uint32_t start_ms, std::uint32_t now_ms);

}  // namespace zelta::runa
