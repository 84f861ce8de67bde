// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/pair_handlers.h"

#include <utility>

#include "core/builtin_functions.h"

namespace zelta::runa {

namespace {

template <std::uint16_t Code, std::size_t Place0, std::size_t Place1>
inline double pair_call(const Op* op, const CycleState& state, double last, double before) {
  if constexpr (paired_inputs(Code) == 1) {
    return fixed_result<own_function(Code, 1), true, static_cast<Source>(Place0)>(op, state, last, before,
                                                                                  std::make_index_sequence<1>{});
  } else {
    return fixed_result<kBuiltinFunctions[Code], false, static_cast<Source>(Place0), static_cast<Source>(Place1)>(
        op, state, last, before, std::make_index_sequence<2>{});
  }
}

// Into the output cell and, in a pair where a function has a target, the
// one target, which names the output cell again where there is none.
template <bool WithTarget>
inline void store(const Op& op, double result, double* lreals) {
  lreals[op.output] = result;
  if constexpr (WithTarget) lreals[op.targets[0]] = result;
}

// The first function hands its result on to the second as the last value.
template <PairShape Shape, bool WithTarget>
void pair(const Op* op, const CycleState& state, double last, double before) {
  const OpHandler next = next_handler(op + 1);
  const double a = pair_call<Shape.first_code, Shape.places[0], Shape.places[1]>(op, state, last, before);
  const double b = pair_call<Shape.second_code, Shape.places[2], Shape.places[3]>(op + 1, state, a, last);
  store<WithTarget>(op[0], a, state.lreals);
  store<WithTarget>(op[1], b, state.lreals);
  run_next(op + 1, next, state, b, a);
}

template <PairShape Shape>
struct Stored {
  static constexpr OpHandler handler = pair<Shape, false>;
};

template <PairShape Shape>
struct StoredWithTarget {
  static constexpr OpHandler handler = pair<Shape, true>;
};

// Pairs whose functions store into their output cells only, and pairs where
// one stores into a target too.
constexpr auto kPairs = pair_table<kRunaPairedCodes, OpHandler, Stored>();
constexpr auto kPairsWithTarget = pair_table<kRunaPairedCodes, OpHandler, StoredWithTarget>();

bool has_target(const Op& op) { return op.kind == OpKind::kBuiltinFunction1 || op.kind == OpKind::kOwnFunction1; }

}  // namespace

bool may_pair(const Op& op) {
  // A function without targets names its output cell as its first, which a
  // pair with a target stores into again.
  const bool no_target =
      (op.kind == OpKind::kBuiltinFunction || op.kind == OpKind::kOwnFunction) && op.targets[0] == op.output;
  return (no_target || has_target(op)) && kRunaPairedCodes.index(op.code) >= 0 && op.count == paired_inputs(op.code);
}

OpHandler pair_handler(const Op& first, const Op& second, const Source* first_sources, const Source* second_sources) {
  const auto& pairs = has_target(first) || has_target(second) ? kPairsWithTarget : kPairs;
  return pairs[kRunaPairedCodes.entry(first.code, second.code, first_sources, second_sources)];
}

}  // namespace zelta::runa
