#include "plugins/runa/cycle.h"

namespace zelta::runa {

void run_cycle(Program& program, Cells& cells, std::uint32_t now_ms) {
  run_copies(program.input_copies, cells, BoolInversion::kTrueIsMinusOne);
  for (Level& level : program.levels) {
    for (auto f = level.functions.rbegin(); f != level.functions.rend(); ++f) run_function(*f, cells, now_ms);
    for (auto n = level.nested.rbegin(); n != level.nested.rend(); ++n) run_cycle(*n, cells, now_ms);
    for (auto& blocks : level.blocks) {
      for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) run_function_block(*b, cells, now_ms);
    }
    run_copies(level.copies, cells, BoolInversion::kTrueIsOne);
  }
}

}  // namespace zelta::runa
