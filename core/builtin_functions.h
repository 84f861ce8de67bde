// What the simple engines compute for each built-in code, as inline functions
// in a table known at compile time: an engine that knows a block's code at
// load can instantiate its own call of the function, which the compiler then
// inlines, and computes exactly what the table computes.
#pragma once

#include <array>
#include <functional>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/integer_conversion.h"

namespace zelta {

// Milliseconds for CLOCK; the engine says where they come from.
using ClockMs = double (*)();

// The result from `count` inputs (at least one).
using BuiltinFn = double (*)(const double* inputs, std::size_t count, ClockMs clock_ms);

namespace builtin_functions {

// One of two values by a comparison, picked with the mask the comparison
// leaves in a floating-point register: the comparisons of a scheme follow its
// data, and a branch on them would be mispredicted often. (Two lanes because
// the vector types of the compiler have at least two.)
using DoublePair = double __attribute__((vector_size(16)));
using MaskPair = std::int64_t __attribute__((vector_size(16)));

template <typename Compare>
inline double pick_if(double a, double b, double if_true, double if_false) {
  const MaskPair mask = Compare{}(DoublePair{a, a}, DoublePair{b, b});
  const MaskPair picked = (mask & reinterpret_cast<MaskPair>(DoublePair{if_true, if_true})) |
                          (~mask & reinterpret_cast<MaskPair>(DoublePair{if_false, if_false}));
  return reinterpret_cast<DoublePair>(picked)[0];
}

// TRUE (-1) or FALSE (0) by a comparison.
template <typename Compare>
inline double bool_of(double a, double b) { return pick_if<Compare>(a, b, -1.0, 0.0); }

// A second operand a call does not give reads 0.
inline double second(const double* x, std::size_t n) { return n > 1 ? x[1] : 0.0; }

// Sums and differences on 64-bit integers wrap around instead of overflowing.
struct BitAnd { std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a & b; } };
struct BitOr { std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a | b; } };
struct BitXor { std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a ^ b; } };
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

template <typename Combine>
double folded_int64(const double* x, std::size_t n, ClockMs) {
  std::int64_t acc = truncate_to_int64(x[0]);
  for (std::size_t i = 1; i < n; ++i) acc = Combine{}(acc, truncate_to_int64(x[i]));
  return static_cast<double>(acc);
}

template <double (*Unary)(double)>
double unary(const double* x, std::size_t, ClockMs) {
  return Unary(x[0]);
}

inline double add(const double* x, std::size_t n, ClockMs) {
  double r = 0;
  for (std::size_t i = 0; i < n; ++i) r += x[i];
  return r;
}
inline double mul(const double* x, std::size_t n, ClockMs) {
  double r = 1;
  for (std::size_t i = 0; i < n; ++i) r *= x[i];
  return r;
}
// The first of equal extremes wins. Written so that the processor's max and
// min instructions compute exactly this, without a branch.
inline double max(const double* x, std::size_t n, ClockMs) {
  double r = x[0];
  for (std::size_t i = 1; i < n; ++i) r = x[i] > r ? x[i] : r;
  return r;
}
inline double min(const double* x, std::size_t n, ClockMs) {
  double r = x[0];
  for (std::size_t i = 1; i < n; ++i) r = x[i] < r ? x[i] : r;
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

inline double identity(double v) { return v; }
inline double fabs_of(double v) { return std::fabs(v); }
inline double sqrt_of(double v) { return std::sqrt(v); }
inline double log_of(double v) { return std::log(v); }
inline double log10_of(double v) { return std::log10(v); }
inline double exp_of(double v) { return std::exp(v); }
inline double sin_of(double v) { return std::sin(v); }
inline double cos_of(double v) { return std::cos(v); }
inline double tan_of(double v) { return std::tan(v); }
inline double asin_of(double v) { return std::asin(v); }
inline double acos_of(double v) { return std::acos(v); }
inline double atan_of(double v) { return std::atan(v); }
inline double not_of(double v) { return bool_of<std::equal_to<>>(v, 0.0); }
inline double trunc_of(double v) { return static_cast<double>(truncate_to_int64(v)); }
inline double int_to_real_of(double v) { return wrap_to_int16(truncate_to_int64(v)); }
inline double dint_to_lreal_of(double v) { return wrap_to_int32(truncate_to_int64(v)); }
inline double real_to_int_of(double v) { return real_to_int(v); }
inline double lreal_to_dint_of(double v) { return wrap_to_int32(round_to_int64(v)); }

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
  t[19] = f::unary<f::identity>;
  t[20] = f::unary<f::fabs_of>;
  t[21] = f::unary<f::sqrt_of>;
  t[22] = f::unary<f::log_of>;
  t[23] = f::unary<f::log10_of>;
  t[24] = f::unary<f::exp_of>;
  t[25] = f::unary<f::sin_of>;
  t[26] = f::unary<f::cos_of>;
  t[27] = f::unary<f::tan_of>;
  t[28] = f::unary<f::asin_of>;
  t[29] = f::unary<f::acos_of>;
  t[30] = f::unary<f::atan_of>;
  t[31] = f::unary<f::not_of>;
  t[32] = f::unary<f::trunc_of>;
  t[33] = f::unary<f::int_to_real_of>;
  t[34] = f::unary<f::dint_to_lreal_of>;
  t[35] = f::unary<f::real_to_int_of>;
  t[36] = f::unary<f::lreal_to_dint_of>;
  t[37] = f::sel;
  t[38] = f::clock;
  for (std::size_t code = 39; code <= 43; ++code) t[code] = f::unary<f::identity>;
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

// Whether every result of the code is -1 or 0 (the comparisons and NOT).
constexpr bool gives_bool_value(std::uint16_t code) { return (code >= 12 && code <= 17) || code == 31; }

}  // namespace zelta
