// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/op_handlers.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <utility>

#include "core/builtin_functions.h"
#include "core/op_pairs.h"
#include "plugins/runa/op_handler_parts.h"
#include "plugins/runa/own_functions.h"
#include "plugins/runa/pair_handlers.h"

namespace zelta::runa {

namespace {

// The operation after the last of a run: it ends the run.
void end_of_run(const Op*, const CycleState&, double, double) {}

void copies(const Op* op, const CycleState& state, double, double) {
  const OpHandler next = next_handler(op);
  run_copies_of_kind(op->copy_kind, std::span(state.program->copies).subspan(op->first, op->count), *state.cells,
                     op->bool_inversion);
  run_next(op, next, state);
}

// A lone plain copy, the common case between nested schemes and their parents.
void one_lreal_copy(const Op* op, const CycleState& state, double, double) {
  const OpHandler next = next_handler(op);
  const Copy& copy = state.program->copies[op->first];
  state.lreals[copy.to.index] = state.lreals[copy.from.index];
  run_next(op, next, state);
}

void one_bool_copy(const Op* op, const CycleState& state, double, double) {
  const OpHandler next = next_handler(op);
  const Copy& copy = state.program->copies[op->first];
  std::vector<std::int32_t>& bools = state.cells->bools;
  bools[copy.to.index] = bools[copy.from.index];
  run_next(op, next, state);
}

// Converting copies between BOOL and LREAL cells, as store_converted does
// them: a BOOL becomes its number, a number a BOOL of -1 for non-zero.
void bools_to_lreals(const Op* op, const CycleState& state, double, double) {
  const OpHandler next = next_handler(op);
  const std::int32_t* bools = state.cells->bools.data();
  for (const Copy& copy : std::span(state.program->copies).subspan(op->first, op->count)) {
    state.lreals[copy.to.index] = bools[copy.from.index];
  }
  run_next(op, next, state);
}

void lreals_to_bools(const Op* op, const CycleState& state, double, double) {
  const OpHandler next = next_handler(op);
  std::int32_t* bools = state.cells->bools.data();
  for (const Copy& copy : std::span(state.program->copies).subspan(op->first, op->count)) {
    bools[copy.to.index] = converted_bool(state.lreals[copy.from.index]);
  }
  run_next(op, next, state);
}

// Whether every copy of a converting operation goes, not inverted, from
// `from` to `to`.
bool converts_all(const Op& op, const FlatProgram& program, ValueType from, ValueType to) {
  const auto copies = std::span(program.copies).subspan(op.first, op.count);
  return std::all_of(copies.begin(), copies.end(),
                     [&](const Copy& copy) { return !copy.inverted && copy.from.type == from && copy.to.type == to; });
}

void function_block(const Op* op, const CycleState& state, double, double) {
  const OpHandler next = next_handler(op);
  run_function_block(state.program->blocks[op->first], *state.cells, state.now_ms);
  run_next(op, next, state);
}

// A code outside the catalogue gives 0.
void zero(const Op* op, const CycleState& state, double last, double) {
  const OpHandler next = next_handler(op);
  store_result<kMaxTargets>(*op, 0.0, state.lreals);
  run_next(op, next, state, 0.0, last);
}

template <std::size_t Targets>
void own_call(const Op* op, const CycleState& state, double last, double) {
  const OpHandler next = next_handler(op);
  const double result = op->own(state.lreals + op->first, op->count, state.now_ms);
  store_result<Targets>(*op, result, state.lreals);
  run_next(op, next, state, result, last);
}

template <std::size_t Targets>
void builtin_call(const Op* op, const CycleState& state, double last, double) {
  const OpHandler next = next_handler(op);
  const double result = op->builtin(state.lreals + op->first, op->count, nullptr);
  store_result<Targets>(*op, result, state.lreals);
  run_next(op, next, state, result, last);
}

template <auto F, std::size_t Targets, bool Own, Source... S>
void fixed_call(const Op* op, const CycleState& state, double last, double before) {
  const OpHandler next = next_handler(op);
  const double result = fixed_result<F, Own, S...>(op, state, last, before, std::make_index_sequence<sizeof...(S)>{});
  store_result<Targets>(*op, result, state.lreals);
  run_next(op, next, state, result, last);
}

constexpr std::size_t kMaxFixedInputs = 3;
constexpr std::size_t kTargetCounts = kMaxTargets + 1;

// The handler of F on N inputs taken from `sources`, chosen one input at a time.
template <auto F, std::size_t N, std::size_t Targets, bool Own, Source... Fixed>
OpHandler with_sources(const Source* sources) {
  if constexpr (sizeof...(Fixed) == N) {
    return fixed_call<F, Targets, Own, Fixed...>;
  } else {
    switch (sources[sizeof...(Fixed)]) {
      case Source::kLast: return with_sources<F, N, Targets, Own, Fixed..., Source::kLast>(sources);
      case Source::kBefore: return with_sources<F, N, Targets, Own, Fixed..., Source::kBefore>(sources);
      case Source::kCell: break;
    }
    return with_sources<F, N, Targets, Own, Fixed..., Source::kCell>(sources);
  }
}

using HandlerChoice = OpHandler (*)(const Source*);

template <std::uint16_t Code, std::size_t N, std::size_t Targets>
constexpr HandlerChoice fixed_handler() {
  if constexpr (has_own_function(Code)) {
    return with_sources<own_function(Code, N), N, Targets, true>;
  } else if constexpr (has_builtin_function(Code)) {
    return with_sources<kBuiltinFunctions[Code], N, Targets, false>;
  } else {
    return nullptr;
  }
}

// Entry (code * 3 + inputs - 1) * 5 + targets.
template <std::size_t... I>
constexpr auto fixed_handlers(std::index_sequence<I...>) {
  return std::array<HandlerChoice, sizeof...(I)>{
      fixed_handler<static_cast<std::uint16_t>(I / (kMaxFixedInputs * kTargetCounts)),
                    (I / kTargetCounts) % kMaxFixedInputs + 1, I % kTargetCounts>()...};
}

constexpr auto kFixedHandlers =
    fixed_handlers(std::make_index_sequence<kBuiltinCodeCount * kMaxFixedInputs * kTargetCounts>{});

// Whether the operation stores into the cell (its output or a target).
bool stores_into(const Op& op, std::uint32_t cell) {
  return hands_on_result(op.kind) &&
         (op.output == cell || std::find(op.targets.begin(), op.targets.end(), cell) != op.targets.end());
}

// Where each input of ops[at] is taken from: what the two functions right
// before it store into its input cells they hand on.
std::array<Source, kMaxFixedInputs> sources_of(const std::vector<Op>& ops, std::size_t at) {
  std::array<Source, kMaxFixedInputs> sources{};
  for (std::uint32_t i = 0; i < ops[at].count && i < kMaxFixedInputs; ++i) {
    const std::uint32_t cell = ops[at].first + i;
    if (at >= 1 && stores_into(ops[at - 1], cell)) {
      sources[i] = Source::kLast;
    } else if (at >= 2 && hands_on_result(ops[at - 1].kind) && stores_into(ops[at - 2], cell)) {
      sources[i] = Source::kBefore;
    }
  }
  return sources;
}

// A function called through its pointer, by number of targets.
constexpr OpHandler kOwnCalls[] = {own_call<0>, own_call<1>, own_call<2>, own_call<3>, own_call<4>};
constexpr OpHandler kBuiltinCalls[] = {builtin_call<0>, builtin_call<1>, builtin_call<2>, builtin_call<3>,
                                       builtin_call<4>};
static_assert(std::size(kOwnCalls) == kTargetCounts && std::size(kBuiltinCalls) == kTargetCounts);

bool is_own(const Op& op) { return op.kind >= OpKind::kOwnFunction && op.kind <= OpKind::kOwnFunction4; }
bool is_builtin(const Op& op) { return op.kind >= OpKind::kBuiltinFunction && op.kind <= OpKind::kBuiltinFunction4; }

std::size_t target_count(const Op& op) {
  return static_cast<std::size_t>(op.kind) -
         static_cast<std::size_t>(is_own(op) ? OpKind::kOwnFunction : OpKind::kBuiltinFunction);
}

// The made handler of a function, without its choice of sources; null where
// none is made.
HandlerChoice fixed_choice(const Op& op) {
  if (!is_own(op) && !is_builtin(op)) return nullptr;
  if (op.count < 1 || op.count > kMaxFixedInputs || op.code >= kBuiltinCodeCount) return nullptr;
  return kFixedHandlers[(op.code * kMaxFixedInputs + op.count - 1) * kTargetCounts + target_count(op)];
}

OpHandler handler_for(const Op& op, const FlatProgram& program, const std::array<Source, kMaxFixedInputs>& sources) {
  if (const HandlerChoice fixed = fixed_choice(op)) return fixed(sources.data());
  if (is_own(op)) return kOwnCalls[target_count(op)];
  if (is_builtin(op)) return kBuiltinCalls[target_count(op)];
  switch (op.kind) {
    case OpKind::kCopies:
      if (op.count == 1 && op.copy_kind == CopyKind::kPlainLreal) return one_lreal_copy;
      if (op.count == 1 && op.copy_kind == CopyKind::kPlainBool) return one_bool_copy;
      if (op.copy_kind == CopyKind::kConverting) {
        if (converts_all(op, program, ValueType::kBool, ValueType::kLreal)) return bools_to_lreals;
        if (converts_all(op, program, ValueType::kLreal, ValueType::kBool)) return lreals_to_bools;
      }
      return copies;
    case OpKind::kFunctionBlock: return function_block;
    default: return zero;
  }
}

// Whether ops[reader] takes the value of `cell` from what the op `distance`
// before it hands on.
bool takes_handed_on(const std::vector<Op>& ops, const std::vector<std::array<Source, kMaxFixedInputs>>& sources,
                     std::size_t reader, std::size_t distance, std::uint32_t cell) {
  if (reader >= ops.size() || !hands_on_result(ops[reader].kind)) return false;
  const Op& op = ops[reader];
  if (cell < op.first || cell >= op.first + op.count || cell - op.first >= kMaxFixedInputs) return false;
  return sources[reader][cell - op.first] == (distance == 1 ? Source::kLast : Source::kBefore);
}

// A target that is an input cell of one of the two functions after its
// writer, which takes the value handed on, is not stored: every function has
// input cells of its own, which only it reads, and it reads this one never.
void leave_out_targets_handed_on(FlatProgram& program,
                                 const std::vector<std::array<Source, kMaxFixedInputs>>& sources) {
  for (std::size_t at = 0; at < program.ops.size(); ++at) {
    Op& op = program.ops[at];
    if (!is_own(op) && !is_builtin(op)) continue;
    std::array<std::uint32_t, kMaxTargets> kept;
    kept.fill(op.output);
    std::size_t count = 0;
    for (std::size_t i = 0; i < target_count(op); ++i) {
      const std::uint32_t cell = op.targets[i];
      if (!takes_handed_on(program.ops, sources, at + 1, 1, cell) &&
          !takes_handed_on(program.ops, sources, at + 2, 2, cell)) {
        kept[count++] = cell;
      }
    }
    op.kind = static_cast<OpKind>(
        static_cast<std::size_t>(is_own(op) ? OpKind::kOwnFunction : OpKind::kBuiltinFunction) + count);
    op.targets = kept;
  }
}

}  // namespace

void choose_handlers(FlatProgram& program) {
  std::vector<std::array<Source, kMaxFixedInputs>> sources(program.ops.size());
  for (std::size_t at = 0; at < program.ops.size(); ++at) {
    if (fixed_choice(program.ops[at])) sources[at] = sources_of(program.ops, at);
  }
  leave_out_targets_handed_on(program, sources);
  for (std::size_t at = 0; at < program.ops.size(); ++at) {
    program.ops[at].run = handler_for(program.ops[at], program, sources[at]);
  }
  const std::vector<bool> starts =
      pair_starts(program.ops.size(), [&](std::size_t at) { return may_pair(program.ops[at]); });
  for (std::size_t at = 0; at < program.ops.size(); ++at) {
    if (starts[at]) {
      program.ops[at].run =
          pair_handler(program.ops[at], program.ops[at + 1], sources[at].data(), sources[at + 1].data());
    }
  }
  Op stop{};
  stop.run = end_of_run;
  program.runs = in_runs(program.ops, stop);
}

}  // namespace zelta::runa
