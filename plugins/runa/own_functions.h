// SPDX-License-Identifier: Apache-2.0
// runa's own versions of the built-in codes it computes in its own integer
// widths, inline so that a cycle can be made with them built in.
#pragma once

#include <cstdint>
#include <span>

#include "plugins/runa/functions.h"
#include "plugins/runa/value_cells.h"

namespace zelta::runa {

namespace own_functions {

enum Code : std::uint16_t {
  kAnd = 3,
  kOr = 4,
  kXor = 5,
  kMod = 11,
  kNot = 31,
  kTrunc = 32,
  kIntToReal = 33,
  kDintToLreal = 34,
  kRealToInt = 35,
  kLrealToDint = 36,
  kClock = 38,
  kUsub = 44,
  kUadd = 45,
};

template <typename Combine>
inline double fold_int16(std::span<const double> inputs, Combine combine) {
  int acc = to_int16(inputs[0]);
  for (std::size_t i = 1; i < inputs.size(); ++i) acc = combine(acc, to_int16(inputs[i]));
  return static_cast<std::int16_t>(acc);
}

template <int (*Combine)(int, int)>
double folded16(const double* x, std::size_t n, std::uint32_t) {
  return fold_int16(std::span<const double>(x, n), Combine);
}

// The same for exactly two inputs, the usual case, without the loop.
template <int (*Combine)(int, int)>
double paired16(const double* x, std::size_t, std::uint32_t) {
  return static_cast<std::int16_t>(Combine(to_int16(x[0]), to_int16(x[1])));
}

inline int bit_and(int a, int b) { return a & b; }
inline int bit_or(int a, int b) { return a | b; }
inline int bit_xor(int a, int b) { return a ^ b; }
inline int remainder16(int a, int b) { return b == 0 ? 0 : a % b; }

// Whether `v` is a whole number from `low` to `high` (within the 32-bit range).
inline bool is_whole_within(double v, double low, double high) {
  return v >= low && v <= high && v == static_cast<double>(static_cast<std::int32_t>(v));
}

// The usual values (BOOLs, whole INTs, a sum of two INTs that overflowed)
// each by a branch the processor predicts, so that the result follows the
// value without the conversions to an integer and back on its path.
inline double not16(const double* x, std::size_t, std::uint32_t) {
  const double v = x[0];
  if (v == 0.0) return -1.0;
  if (v == -1.0) return 0.0;
  if (is_whole_within(v, -32768.0, 32767.0)) return -1.0 - v;  // ~v, which stays within INT
  return static_cast<std::int16_t>(~to_int16(v));
}
inline double truncate16(const double* x, std::size_t, std::uint32_t) {
  const double v = x[0];
  if (v == 0.0) return 0.0;  // also for -0
  if (is_whole_within(v, -65536.0, 65535.0)) {
    if (v > 32767.0) return v - 65536.0;
    if (v < -32768.0) return v + 65536.0;
    return v;
  }
  return to_int16(v);
}
inline double copy_first(const double* x, std::size_t, std::uint32_t) { return x[0]; }
inline double clock_ticks(const double* x, std::size_t, std::uint32_t now_ms) {
  return x[0] != 0 ? std::uint64_t{now_ms} * 100.0 : 0.0;
}
inline double usub32(const double* x, std::size_t n, std::uint32_t) {
  return static_cast<std::uint32_t>(to_uint32(x[0]) - (n > 1 ? to_uint32(x[1]) : 0u));
}
inline double uadd32(const double* x, std::size_t n, std::uint32_t) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += to_uint32(x[i]);
  return sum;
}

}  // namespace own_functions

// Whether runa has a version of its own of the code.
constexpr bool has_own_function(std::uint16_t code) {
  using namespace own_functions;
  switch (code) {
    case kAnd:
    case kOr:
    case kXor:
    case kMod:
    case kNot:
    case kTrunc:
    case kRealToInt:
    case kLrealToDint:
    case kIntToReal:
    case kDintToLreal:
    case kClock:
    case kUsub:
    case kUadd: return true;
    default: return false;
  }
}

// runa's own version of a code for that many inputs, or null where it computes
// as the catalogue does.
constexpr OwnFunction own_function(std::uint16_t code, std::size_t input_count) {
  using namespace own_functions;
  const bool pair = input_count == 2;
  switch (code) {
    case kAnd: return pair ? paired16<bit_and> : folded16<bit_and>;
    case kOr: return pair ? paired16<bit_or> : folded16<bit_or>;
    case kXor: return pair ? paired16<bit_xor> : folded16<bit_xor>;
    case kMod: return pair ? paired16<remainder16> : folded16<remainder16>;
    case kNot: return not16;
    case kTrunc:
    case kRealToInt:
    case kLrealToDint: return truncate16;
    case kIntToReal:
    case kDintToLreal: return copy_first;
    case kClock: return clock_ticks;
    case kUsub: return usub32;
    case kUadd: return uadd32;
    default: return nullptr;
  }
}

}  // namespace zelta::runa
