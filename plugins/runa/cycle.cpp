#include "plugins/runa/cycle.h"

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
  double* const lreals = cells.lreals.data();
  for (const Op& op : program.ops) {
    switch (op.kind) {
      case OpKind::kCopies:
        run_copies_of_kind(op.copy_kind, std::span(program.copies).subspan(op.first, op.count), cells,
                           op.bool_inversion);
        break;
      case OpKind::kOwnFunction: run_own<0>(op, lreals, now_ms); break;
      case OpKind::kOwnFunction1: run_own<1>(op, lreals, now_ms); break;
      case OpKind::kOwnFunction2: run_own<2>(op, lreals, now_ms); break;
      case OpKind::kOwnFunction3: run_own<3>(op, lreals, now_ms); break;
      case OpKind::kOwnFunction4: run_own<4>(op, lreals, now_ms); break;
      case OpKind::kBuiltinFunction: run_builtin<0>(op, lreals); break;
      case OpKind::kBuiltinFunction1: run_builtin<1>(op, lreals); break;
      case OpKind::kBuiltinFunction2: run_builtin<2>(op, lreals); break;
      case OpKind::kBuiltinFunction3: run_builtin<3>(op, lreals); break;
      case OpKind::kBuiltinFunction4: run_builtin<4>(op, lreals); break;
      case OpKind::kZeroFunction: store_result(op, 0.0, lreals); break;
      case OpKind::kFunctionBlock: run_function_block(program.blocks[op.first], cells, now_ms); break;
    }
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
