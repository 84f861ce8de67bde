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
inline void run_next(const Op* op, ClockMs clock_ms, double result, double last) {
  ++op;
  op->run(op, clock_ms, result, last);
}

}  // namespace zelta::lumo
