// SPDX-License-Identifier: Apache-2.0
// The parts the handlers of operations are made of: where a function takes
// an input from, how it stores its result, how a handler hands on to the
// next operation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "plugins/runa/flat_program.h"

namespace zelta::runa {

// The handler of the operation after `op`, which each handler reads first:
// the processor first matches a read against the stores before it by the
// last 12 bits of their addresses, so where a program's cells lie 4 KiB apart
// from its operations, a read after the handler's stores would wait for them
// in every operation alike.
inline OpHandler next_handler(const Op* op) { return op[1].run; }

// Each handler ends by running the next operation, handing on its result.
inline void run_next(const Op* op, OpHandler next, const CycleState& state, double result, double last) {
  next(op + 1, state, result, last);
}

// What an operation that is no function hands on: nothing.
inline void run_next(const Op* op, OpHandler next, const CycleState& state) { run_next(op, next, state, 0.0, 0.0); }

template <std::size_t Targets>
inline void store_result(const Op& op, double result, double* lreals) {
  lreals[op.output] = result;
  for (std::size_t i = 0; i < Targets; ++i) lreals[op.targets[i]] = result;
}

// Where a function takes an input from: its cell, or the result of one of
// the two functions before it, handed on.
enum class Source : std::uint8_t { kCell, kLast, kBefore };

template <Source S>
inline double input(const double* cell, double last, double before) {
  if constexpr (S == Source::kLast) {
    return last;
  } else if constexpr (S == Source::kBefore) {
    return before;
  } else {
    return *cell;
  }
}

// F on exactly as many inputs as sources: inlined, its loops run a known
// number of times.
template <auto F, bool Own, Source... S, std::size_t... I>
inline double fixed_result(const Op* op, const CycleState& state, double last, double before,
                           std::index_sequence<I...>) {
  const double* cells = state.lreals + op->first;
  const double inputs[] = {input<S>(cells + I, last, before)...};
  if constexpr (Own) {
    return F(inputs, sizeof...(S), state.now_ms);
  } else {
    return F(inputs, sizeof...(S), nullptr);
  }
}

}  // namespace zelta::runa
