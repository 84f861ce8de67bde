// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/cycle.h"

#include <algorithm>

namespace zelta::runa {

namespace {

// A function's result, in its output cell; nothing from other operations.
double handed_on(const Op& op, const CycleState& state) {
  // A block or copy operation before a run hands on 0.0, whatever its cells hold; only function
  // kinds pass their output cell's value.
  return hands_on_result(op.kind) ? state.lreals[op.output] : 0.0;
}

}  // namespace

void run_cycle(FlatProgram& program, Cells& cells, std::uint32_t now_ms) {
  // The state is built once per cycle and shared by every run, which reach the LREAL cells through
  // the pointer taken here.
  const CycleState state{cells.lreals.data(), &cells, &program, now_ms};
  const Op* const ops = program.ops.data();
  const std::size_t count = program.ops.size();
  const Op* run = program.runs.data();
  // Each step covers kOpsPerRun operations of `ops` but advances `runs` by kOpsPerRun + 1 entries,
  // so the two vectors stay in step only at those strides.
  for (std::size_t first = 0; first < count; first += kOpsPerRun, run += kOpsPerRun + 1) {
    // What the two operations before the run would have handed on.
    const double last = first >= 1 ? handed_on(ops[first - 1], state) : 0.0;
    // The first run gets 0.0 for both values; each later run gets the results of the two
    // operations that end the run before it.
    const double before = first >= 2 ? handed_on(ops[first - 2], state) : 0.0;
    run->run(run, state, last, before);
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
      // A timer or CLOCK in any nested scheme, however deep, makes the outer cycle read the time
      // too.
      if (reads_clock(nested)) return true;
    }
  }
  return false;
}

}  // namespace zelta::runa
