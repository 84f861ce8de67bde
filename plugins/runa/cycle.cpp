#include "plugins/runa/cycle.h"

#include <iterator>

namespace zelta::runa {

namespace {

template <std::size_t Targets = kMaxTargets>
void store_result(const Op& op, double result, double* lreals) {
  lreals[op.output] = result;
  for (std::size_t i = 0; i < Targets; ++i) lreals[op.targets[i]] = result;
}

template <std::size_t Targets>
void run_own(const Op& op, double* lreals, std::uint32_t now_ms) {
  store_result<Targets>(op, op.own(lreals + op.first, op.count, now_ms), lreals);
}

template <std::size_t Targets>
void run_builtin(const Op& op, double* lreals) {
  store_result<Targets>(op, op.builtin(lreals + op.first, op.count, nullptr), lreals);
}

}  // namespace

void run_cycle(FlatProgram& program, Cells& cells, std::uint32_t now_ms) {
  if (program.ops.empty()) return;  // never flattened
  double* const lreals = cells.lreals.data();
  // Each operation jumps straight to the code of the next: a dispatch point
  // per kind, whose jumps the processor predicts better than those of one
  // shared switch.
  static void* const kCode[] = {&&copies, &&own0,      &&own1,      &&own2,      &&own3,      &&own4,      &&builtin0,
                                &&builtin1, &&builtin2, &&builtin3, &&builtin4, &&zero, &&function_block, &&end};
  static_assert(std::size(kCode) == kOpKindCount);
  const auto code_of = [](const Op* op) { return kCode[static_cast<std::size_t>(op->kind)]; };
  const Op* op = program.ops.data();
  goto *code_of(op);
copies:
  run_copies_of_kind(op->copy_kind, std::span(program.copies).subspan(op->first, op->count), cells,
                     op->bool_inversion);
  goto *code_of(++op);
own0:
  run_own<0>(*op, lreals, now_ms);
  goto *code_of(++op);
own1:
  run_own<1>(*op, lreals, now_ms);
  goto *code_of(++op);
own2:
  run_own<2>(*op, lreals, now_ms);
  goto *code_of(++op);
own3:
  run_own<3>(*op, lreals, now_ms);
  goto *code_of(++op);
own4:
  run_own<4>(*op, lreals, now_ms);
  goto *code_of(++op);
builtin0:
  run_builtin<0>(*op, lreals);
  goto *code_of(++op);
builtin1:
  run_builtin<1>(*op, lreals);
  goto *code_of(++op);
builtin2:
  run_builtin<2>(*op, lreals);
  goto *code_of(++op);
builtin3:
  run_builtin<3>(*op, lreals);
  goto *code_of(++op);
builtin4:
  run_builtin<4>(*op, lreals);
  goto *code_of(++op);
zero:
  store_result(*op, 0.0, lreals);
  goto *code_of(++op);
function_block:
  run_function_block(program.blocks[op->first], cells, now_ms);
  goto *code_of(++op);
end:
  return;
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
