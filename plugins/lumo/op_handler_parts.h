// SPDX-License-Identifier: Apache-2.0
// The parts every op handler is made of: how it reads an argument, where it
// takes it from, and how it hands on to the next op.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>

#include "core/builtin_functions.h"
#include "plugins/lumo/step_program.h"

namespace zelta::lumo {

template <Read R>
inline double read_as(double value) {
  if constexpr (R == Read::kInvert) {
    return builtin_functions::bool_of<std::equal_to<>>(value, 0.0);
  } else if constexpr (R == Read::kToBool) {
    return builtin_functions::bool_of<std::not_equal_to<>>(value, 0.0);
  } else {
    return value;
  }
}

// Where an op takes an argument from: memory, or what one of the two ops
// before it stored, handed on in registers.
enum class Source : std::uint8_t { kMemory, kLast, kBefore };

template <Read R, Source S>
struct Pin {};

template <Read R, Source S>
inline double argument(Pin<R, S>, const double* value, double last, double before) {
  if constexpr (S == Source::kLast) {
    return read_as<R>(last);
  } else if constexpr (S == Source::kBefore) {
    return read_as<R>(before);
  } else {
    return read_as<R>(*value);
  }
}

// A call of F on up to three arguments, each read its own way from its own
// place: the function is inlined and its loops run a known number of times.
template <BuiltinFn F, typename... P, std::size_t... I>
inline double call_with(const Op* op, ClockMs clock_ms, double last, double before, std::index_sequence<I...>) {
  const double x[] = {argument(P{}, op->in[I], last, before)...};
  return F(x, sizeof...(P), clock_ms);
}

// Each handler ends by running the next op of its run, as a tail call the
// compiler turns into a jump: every handler then has a jump of its own, whose
// target the processor learns, where one loop would share one between all.
//
// The next op's handler is read before the result is stored: the processor
// first matches a read against the stores before it by the last 12 bits of
// their addresses, so where a program's values lie 4 KiB apart from its ops
// that read would wait for the store, in every op of the program alike.
inline void store_and_run_next(const Op* op, OpHandler next, ClockMs clock_ms, double result, double last) {
  *op->out = result;
  next(op + 1, clock_ms, result, last);
}

// The handler of the op after `op`, read at the start of a handler.
inline OpHandler next_handler(const Op* op) { return op[1].run; }

}  // namespace zelta::lumo
