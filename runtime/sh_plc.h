// SPDX-License-Identifier: Apache-2.0
// sh_plc.h: the reference run-time of the headers y7comp writes, so that
// compiled schemes build and run on a PC exactly as the simple simulation
// engine runs them. A controller's run-time offers the same names: a value
// type SH_<type> per elementary type, INSECOND, and one function per built-in
// function and arity, named in lower case with the arity (add2, not1, sel3).
#ifndef SH_PLC_H
#define SH_PLC_H

#include <chrono>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

// Every value is one double, as in the simple engine. A BOOL holds -1 for true
// and 0 for false: whatever it is given, non-zero is stored as -1.
template <bool kBool>
class sh_value {
 public:
  constexpr sh_value(double v = 0) : v_(kBool ? (v != 0 ? -1.0 : 0.0) : v) {}
  template <bool kOther>
  constexpr sh_value(sh_value<kOther> other) : sh_value(static_cast<double>(other)) {}

  constexpr operator double() const { return v_; }

  // "~" is the inversion of a link: -1 for 0, else 0.
  constexpr sh_value<false> operator~() const { return v_ == 0 ? -1.0 : 0.0; }

 private:
  double v_;
};

using sh_number = sh_value<false>;

using SH_BOOL = sh_value<true>;
using SH_SINT = sh_number;
using SH_INT = sh_number;
using SH_DINT = sh_number;
using SH_LINT = sh_number;
using SH_USINT = sh_number;
using SH_UINT = sh_number;
using SH_UDINT = sh_number;
using SH_ULINT = sh_number;
using SH_BYTE = sh_number;
using SH_WORD = sh_number;
using SH_DWORD = sh_number;
using SH_LWORD = sh_number;
using SH_REAL = sh_number;
using SH_LREAL = sh_number;
using SH_COMPLEX = sh_number;  // carries its first part only
using SH_TIME = sh_number;     // a count of milliseconds
// Texts and dates carry no value here, as in the simple engine.
using SH_STRING = sh_number;
using SH_WSTRING = sh_number;
using SH_DATE = sh_number;
using SH_TOD = sh_number;
using SH_TIME_OF_DATE = sh_number;
using SH_DT = sh_number;
using SH_DATE_AND_TIME = sh_number;

// TIME ticks per second. Constants are written as seconds times INSECOND; the
// product is a whole number of ticks, as the simple engine counts them.
struct sh_ticks_per_second {
  constexpr operator double() const { return 1000; }
};
inline constexpr sh_ticks_per_second INSECOND{};

template <typename Seconds, typename = std::enable_if_t<std::is_arithmetic<Seconds>::value>>
inline double operator*(Seconds seconds, sh_ticks_per_second) {
  return std::round(static_cast<double>(seconds) * 1000);
}

// Integer conversions, defined for every double: NaN gives 0, values beyond
// the range saturate before they are wrapped.
inline std::int64_t sh_truncate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return INT64_MAX;
  if (v <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<std::int64_t>(v);
}

inline double sh_wrap16(std::int64_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v)));
}

inline double sh_wrap32(std::int64_t v) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

inline double sh_bool(bool b) { return b ? -1.0 : 0.0; }

// The functions of any number of inputs, over the inputs in pin order.
inline double sh_add(std::initializer_list<double> x) {
  double sum = 0;
  for (double v : x) sum += v;
  return sum;
}

inline double sh_mul(std::initializer_list<double> x) {
  double product = 1;
  for (double v : x) product *= v;
  return product;
}

// Bitwise and unsigned functions work on 64-bit integers; sums and
// differences wrap around.
template <typename Combine>
inline double sh_fold_int64(std::initializer_list<double> x, Combine combine) {
  const double* v = x.begin();
  std::uint64_t acc = static_cast<std::uint64_t>(sh_truncate(*v));
  for (++v; v != x.end(); ++v) acc = combine(acc, static_cast<std::uint64_t>(sh_truncate(*v)));
  return static_cast<double>(static_cast<std::int64_t>(acc));
}

inline double sh_and(std::initializer_list<double> x) {
  return sh_fold_int64(x, [](std::uint64_t a, std::uint64_t b) { return a & b; });
}
inline double sh_or(std::initializer_list<double> x) {
  return sh_fold_int64(x, [](std::uint64_t a, std::uint64_t b) { return a | b; });
}
inline double sh_xor(std::initializer_list<double> x) {
  return sh_fold_int64(x, [](std::uint64_t a, std::uint64_t b) { return a ^ b; });
}
inline double sh_usub(std::initializer_list<double> x) {
  return sh_fold_int64(x, [](std::uint64_t a, std::uint64_t b) { return a - b; });
}
inline double sh_uadd(std::initializer_list<double> x) {
  return sh_fold_int64(x, [](std::uint64_t a, std::uint64_t b) { return a + b; });
}

// The first of equal extremes wins.
inline double sh_max(std::initializer_list<double> x) {
  double result = *x.begin();
  for (double v : x) {
    if (v > result) result = v;
  }
  return result;
}

inline double sh_min(std::initializer_list<double> x) {
  double result = *x.begin();
  for (double v : x) {
    if (v < result) result = v;
  }
  return result;
}

// name1 .. name8 for a function of any number of inputs.
#define SH_PLC_FUNCTIONS_1_TO_8(name)                                                                               \
  inline sh_number name##1(double a) { return sh_##name({a}); }                                                     \
  inline sh_number name##2(double a, double b) { return sh_##name({a, b}); }                                        \
  inline sh_number name##3(double a, double b, double c) { return sh_##name({a, b, c}); }                           \
  inline sh_number name##4(double a, double b, double c, double d) { return sh_##name({a, b, c, d}); }              \
  inline sh_number name##5(double a, double b, double c, double d, double e) { return sh_##name({a, b, c, d, e}); } \
  inline sh_number name##6(double a, double b, double c, double d, double e, double f) {                            \
    return sh_##name({a, b, c, d, e, f});                                                                           \
  }                                                                                                                 \
  inline sh_number name##7(double a, double b, double c, double d, double e, double f, double g) {                  \
    return sh_##name({a, b, c, d, e, f, g});                                                                        \
  }                                                                                                                 \
  inline sh_number name##8(double a, double b, double c, double d, double e, double f, double g, double h) {        \
    return sh_##name({a, b, c, d, e, f, g, h});                                                                     \
  }

SH_PLC_FUNCTIONS_1_TO_8(add)
SH_PLC_FUNCTIONS_1_TO_8(mul)
SH_PLC_FUNCTIONS_1_TO_8(and)
SH_PLC_FUNCTIONS_1_TO_8(or)
SH_PLC_FUNCTIONS_1_TO_8(xor)
SH_PLC_FUNCTIONS_1_TO_8(max)
SH_PLC_FUNCTIONS_1_TO_8(min)
SH_PLC_FUNCTIONS_1_TO_8(usub)
SH_PLC_FUNCTIONS_1_TO_8(uadd)

#undef SH_PLC_FUNCTIONS_1_TO_8

inline sh_number sub2(double a, double b) { return a - b; }
inline sh_number div2(double a, double b) { return a / b; }  // a zero divisor gives an infinity or NaN

// The remainder of the 32-bit integer division, its sign that of the dividend;
// a zero divisor gives 0.
inline sh_number mod2(double a, double b) {
  const std::int64_t dividend = static_cast<std::int32_t>(sh_wrap32(sh_truncate(a)));
  const std::int64_t divisor = static_cast<std::int32_t>(sh_wrap32(sh_truncate(b)));
  if (divisor == 0) return 0;
  return static_cast<double>(dividend % divisor);
}

inline sh_number eq2(double a, double b) { return sh_bool(a == b); }
inline sh_number ne2(double a, double b) { return sh_bool(a != b); }
inline sh_number gt2(double a, double b) { return sh_bool(a > b); }
inline sh_number ge2(double a, double b) { return sh_bool(a >= b); }
inline sh_number lt2(double a, double b) { return sh_bool(a < b); }
inline sh_number le2(double a, double b) { return sh_bool(a <= b); }
inline sh_number expt2(double a, double b) { return std::pow(a, b); }

inline sh_number move1(double a) { return a; }
inline sh_number abs1(double a) { return std::fabs(a); }
inline sh_number sqrt1(double a) { return std::sqrt(a); }
inline sh_number ln1(double a) { return std::log(a); }
inline sh_number log1(double a) { return std::log10(a); }
inline sh_number exp1(double a) { return std::exp(a); }
inline sh_number sin1(double a) { return std::sin(a); }
inline sh_number cos1(double a) { return std::cos(a); }
inline sh_number tan1(double a) { return std::tan(a); }
inline sh_number asin1(double a) { return std::asin(a); }
inline sh_number acos1(double a) { return std::acos(a); }
inline sh_number atan1(double a) { return std::atan(a); }

// NOT is the logical negation in the BOOL representation.
inline sh_number not1(double a) { return sh_bool(a == 0); }

inline sh_number trunc1(double a) { return static_cast<double>(sh_truncate(a)); }
inline sh_number int_to_real1(double a) { return sh_wrap16(sh_truncate(a)); }
inline sh_number dint_to_lreal1(double a) { return sh_wrap32(sh_truncate(a)); }

// Single precision, rounded half away from zero, limited to the INT range.
inline sh_number real_to_int1(double a) {
  if (std::isnan(a)) return 0;
  if (a >= 32767) return 32767;
  if (a <= -32768) return -32768;
  return std::round(static_cast<double>(static_cast<float>(a)));
}

inline sh_number lreal_to_dint1(double a) { return sh_wrap32(sh_truncate(std::round(a))); }

inline sh_number sel3(double g, double in0, double in1) { return g != 0 ? in1 : in0; }

// The run-time's one clock, for the function blocks' timers and CLOCK:
// milliseconds on a monotonic clock, counted in 32 bits and wrapping around. A
// controller, or a test, supplies its own by defining SH_PLC_OWN_CLOCK and this
// function.
#ifdef SH_PLC_OWN_CLOCK
std::uint32_t sh_clock_ms();
#else
inline std::uint32_t sh_clock_ms() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
#endif

// Milliseconds since the program started, on the run-time's clock, while the
// input is not 0.
inline const std::uint32_t sh_start_ms = sh_clock_ms();

inline sh_number clock1(double enable) {
  if (sh_truncate(enable) == 0) return 0;
  return static_cast<double>(static_cast<std::uint32_t>(sh_clock_ms() - sh_start_ms));
}

// A complex value carries its first part only.
inline sh_number do_complex2(double re, double) { return re; }
inline sh_number re1(double a) { return a; }
inline sh_number im1(double a) { return a; }
inline sh_number xabs1(double a) { return a; }
inline sh_number xangle1(double a) { return a; }

#endif
