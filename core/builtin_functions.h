// SPDX-License-Identifier: Apache-2.0
// What the simple engines compute for each built-in code, as inline functions
// in a table known at compile time: an engine that knows a block's code at
// load can instantiate its own call of the function, which the compiler then
// inlines, and computes exactly what the table computes.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/integer_conversion.h"
#include "runtime/sh_plc.h"

namespace zelta {

// Milliseconds for CLOCK; the engine says where they come from.
using ClockMs = double (*)();

// The result from `count` inputs (at least one).
using BuiltinFn = double (*)(const double* inputs, std::size_t count, ClockMs clock_ms);

namespace builtin_functions {

// A value the compiler must take as it is, not knowing where it came from:
// a choice between it and another stays a branch, where the compiler would
// otherwise choose by an instruction (max, a conditional move) that waits for
// the comparison.
inline double opaque(double v) {
#if defined(__x86_64__) || defined(__i386__)
  asm("" : "+x"(v));
#endif
  return v;
}

// One of two values by a comparison, picked by a branch. The comparisons of
// a scheme mostly give what they gave the step before (a level stays above
// its limit for many cycles), so the processor predicts the branch and goes
// on with the picked value at once, as it does in the compiled scheme; a
// pick by mask would keep the comparison's latency on every path through it.
template <typename Compare>
inline double pick_if(double a, double b, double if_true, double if_false) {
  return Compare{}(a, b) ? opaque(if_true) : if_false;
}

// `x` where it is greater than `r`, else `r`; and where it is less.
inline double greater_or(double x, double r) { return pick_if<std::greater<>>(x, r, x, r); }
inline double less_or(double x, double r) { return pick_if<std::less<>>(x, r, x, r); }

// TRUE (-1) or FALSE (0) by a comparison.
template <typename Compare>
inline double bool_of(double a, double b) {
  return pick_if<Compare>(a, b, -1.0, 0.0);
}

// A second operand a call does not give reads 0.
inline double second(const double* x, std::size_t n) { return n > 1 ? x[1] : 0.0; }

// Sums and differences on 64-bit integers wrap around instead of overflowing.
struct BitAnd {
  std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a & b; }
};
struct BitOr {
  std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a | b; }
};
struct BitXor {
  std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a ^ b; }
};
struct WrappingSub {
  std::int64_t operator()(std::int64_t a, std::int64_t b) const {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
  }
};
struct WrappingAdd {
  std::int64_t operator()(std::int64_t a, std::int64_t b) const {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
  }
};

// The loops below are unrolled: an engine that calls a function on a known
// number of inputs then keeps them in registers, not in an array on the stack.
template <typename Combine>
double folded_int64(const double* x, std::size_t n, ClockMs) {
  std::int64_t acc = truncate_to_int64(x[0]);
#pragma GCC unroll 8
  for (std::size_t i = 1; i < n; ++i) acc = Combine{}(acc, truncate_to_int64(x[i]));
  return static_cast<double>(acc);
}

template <double (*Unary)(double)>
double unary(const double* x, std::size_t, ClockMs) {
  return Unary(x[0]);
}

inline double add(const double* x, std::size_t n, ClockMs) {
  double r = 0;
#pragma GCC unroll 8
  for (std::size_t i = 0; i < n; ++i) r += x[i];
  return r;
}
inline double mul(const double* x, std::size_t n, ClockMs) {
  double r = 1;
#pragma GCC unroll 8
  for (std::size_t i = 0; i < n; ++i) r *= x[i];
  return r;
}
// The first of equal extremes wins.
inline double max(const double* x, std::size_t n, ClockMs) {
  double r = x[0];
#pragma GCC unroll 8
  for (std::size_t i = 1; i < n; ++i) r = greater_or(x[i], r);
  return r;
}
inline double min(const double* x, std::size_t n, ClockMs) {
  double r = x[0];
#pragma GCC unroll 8
  for (std::size_t i = 1; i < n; ++i) r = less_or(x[i], r);
  return r;
}
inline double sub(const double* x, std::size_t n, ClockMs) { return x[0] - second(x, n); }
inline double div(const double* x, std::size_t n, ClockMs) { return x[0] / second(x, n); }
inline double mod(const double* x, std::size_t n, ClockMs) { return remainder_int32(x[0], second(x, n)); }
inline double eq(const double* x, std::size_t n, ClockMs) { return bool_of<std::equal_to<>>(x[0], second(x, n)); }
inline double ne(const double* x, std::size_t n, ClockMs) { return bool_of<std::not_equal_to<>>(x[0], second(x, n)); }
inline double gt(const double* x, std::size_t n, ClockMs) { return bool_of<std::greater<>>(x[0], second(x, n)); }
inline double ge(const double* x, std::size_t n, ClockMs) { return bool_of<std::greater_equal<>>(x[0], second(x, n)); }
inline double lt(const double* x, std::size_t n, ClockMs) { return bool_of<std::less<>>(x[0], second(x, n)); }
inline double le(const double* x, std::size_t n, ClockMs) { return bool_of<std::less_equal<>>(x[0], second(x, n)); }
inline double expt(const double* x, std::size_t n, ClockMs) { return std::pow(x[0], second(x, n)); }
inline double sel(const double* x, std::size_t n, ClockMs) {
  return pick_if<std::not_equal_to<>>(x[0], 0.0, n > 2 ? x[2] : 0.0, second(x, n));
}
inline double clock(const double* x, std::size_t, ClockMs clock_ms) {
  return (truncate_to_int64(x[0]) != 0 && clock_ms) ? clock_ms() : 0.0;
}

// NOT by its comparison with 0, as the run-time's not1 computes it.
inline double not_of(double v) { return bool_of<std::equal_to<>>(v, 0.0); }

// The functions of one input are the run-time's own, so that the engines and
// compiled schemes compute them with the same code.
template <sh_number (*Function)(double)>
double unary_runtime(const double* x, std::size_t, ClockMs) {
  return Function(x[0]);
}

}  // namespace builtin_functions

constexpr std::size_t kBuiltinCodeCount = 46;

// The function of each code; null for codes outside the catalogue (0 and 9).
inline constexpr std::array<BuiltinFn, kBuiltinCodeCount> kBuiltinFunctions = [] {
  namespace f = builtin_functions;
  std::array<BuiltinFn, kBuiltinCodeCount> t{};
  t[1] = f::add;
  t[2] = f::mul;
  t[3] = f::folded_int64<f::BitAnd>;
  t[4] = f::folded_int64<f::BitOr>;
  t[5] = f::folded_int64<f::BitXor>;
  t[6] = f::max;
  t[7] = f::min;
  t[8] = f::sub;
  t[10] = f::div;
  t[11] = f::mod;
  t[12] = f::eq;
  t[13] = f::ne;
  t[14] = f::gt;
  t[15] = f::ge;
  t[16] = f::lt;
  t[17] = f::le;
  t[18] = f::expt;
  t[19] = f::unary_runtime<move1>;
  t[20] = f::unary_runtime<abs1>;
  t[21] = f::unary_runtime<sqrt1>;
  t[22] = f::unary_runtime<ln1>;
  t[23] = f::unary_runtime<log1>;
  t[24] = f::unary_runtime<exp1>;
  t[25] = f::unary_runtime<sin1>;
  t[26] = f::unary_runtime<cos1>;
  t[27] = f::unary_runtime<tan1>;
  t[28] = f::unary_runtime<asin1>;
  t[29] = f::unary_runtime<acos1>;
  t[30] = f::unary_runtime<atan1>;
  t[31] = f::unary<f::not_of>;
  t[32] = f::unary_runtime<trunc1>;
  t[33] = f::unary_runtime<int_to_real1>;
  t[34] = f::unary_runtime<dint_to_lreal1>;
  t[35] = f::unary_runtime<real_to_int1>;
  t[36] = f::unary_runtime<lreal_to_dint1>;
  t[37] = f::sel;
  t[38] = f::clock;
  t[39] = f::unary_runtime<move1>;  // DO_COMPLEX keeps its first input, as do_complex2 does
  t[40] = f::unary_runtime<re1>;
  t[41] = f::unary_runtime<im1>;
  t[42] = f::unary_runtime<xabs1>;
  t[43] = f::unary_runtime<xangle1>;
  t[44] = f::folded_int64<f::WrappingSub>;
  t[45] = f::folded_int64<f::WrappingAdd>;
  return t;
}();

// Whether the code has a function in the table: every code but 0 and 9. The
// test of the code, not of the pointer, is what a template may branch on (a
// function's address is no constant in every build).
constexpr bool has_builtin_function(std::uint16_t code) { return code >= 1 && code < kBuiltinCodeCount && code != 9; }

// Whether the result of the code is its first input as it is: MOVE, and the
// complex functions, which carry their first part only.
constexpr bool gives_first_input(std::uint16_t code) { return code == 19 || (code >= 39 && code <= 43); }

// Whether the result of the code is its first input read through a negation
// circle: NOT, whose -1 for 0 and 0 for anything else is that read.
constexpr bool gives_first_input_inverted(std::uint16_t code) { return code == 31; }

// Whether every result of the code is -1 or 0 (the comparisons and NOT).
constexpr bool gives_bool_value(std::uint16_t code) { return (code >= 12 && code <= 17) || code == 31; }

}  // namespace zelta
