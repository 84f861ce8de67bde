#include "plugins/runa/cycle.h"

namespace zelta::runa {

void run_cycle(Program& program, Cells& cells, std::uint32_t now_ms) {
  run_copies(program.input_copies, cells, BoolInversion::kTrueIsMinusOne);
  for (Level& level : program.levels) {
    for (const FunctionObject& function : level.functions) run_function(function, cells, now_ms);
    for (Program& nested : level.nested) run_cycle(nested, cells, now_ms);
    for (FunctionBlock& block : level.blocks) run_function_block(block, cells, now_ms);
    run_copies(level.copies, cells, BoolInversion::kTrueIsOne);
  }
}

bool reads_clock(const Program& program) {
  constexpr std::uint16_t kClockCode = 38;
  for (const Level& level : program.levels) {
    for (const FunctionObject& function : level.functions) {
      if (function.code == kClockCode) return true;
    }
    for (const FunctionBlock& block : level.blocks) {
      if (block.kind == BlockKind::kTP || block.kind == BlockKind::kTON || block.kind == BlockKind::kTOF) return true;
    }
    for (const Program& nested : level.nested) {
      if (reads_clock(nested)) return true;
    }
  }
  return false;
}

}  // namespace zelta::runa
