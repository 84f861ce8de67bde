#include "plugins/runa/functions.h"

#include "core/builtin.h"

namespace zelta::runa {

namespace {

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
double fold_int16(std::span<const double> inputs, Combine combine) {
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

int bit_and(int a, int b) { return a & b; }
int bit_or(int a, int b) { return a | b; }
int bit_xor(int a, int b) { return a ^ b; }
int remainder16(int a, int b) { return b == 0 ? 0 : a % b; }

double not16(const double* x, std::size_t, std::uint32_t) { return static_cast<std::int16_t>(~to_int16(x[0])); }
double truncate16(const double* x, std::size_t, std::uint32_t) { return to_int16(x[0]); }
double copy_first(const double* x, std::size_t, std::uint32_t) { return x[0]; }
double clock_ticks(const double* x, std::size_t, std::uint32_t now_ms) {
  return x[0] != 0 ? std::uint64_t{now_ms} * 100.0 : 0.0;
}
double usub32(const double* x, std::size_t n, std::uint32_t) {
  return static_cast<std::uint32_t>(to_uint32(x[0]) - (n > 1 ? to_uint32(x[1]) : 0u));
}
double uadd32(const double* x, std::size_t n, std::uint32_t) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += to_uint32(x[i]);
  return sum;
}

// runa's own version of a code for that many inputs, or null where it computes
// as the catalogue does.
OwnFunction own_function(std::uint16_t code, std::size_t input_count) {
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

}  // namespace

FunctionObject make_function(std::uint16_t code, std::uint32_t input_count, Cells& cells) {
  const std::uint32_t first = cells.add_many(ValueType::kLreal, input_count).index;
  const OwnFunction own = own_function(code, input_count);
  return {code, first, input_count, cells.add(ValueType::kLreal).index, own, own ? nullptr : builtin_function(code)};
}

double evaluate_function(std::uint16_t code, std::span<const double> x, std::uint32_t now_ms) {
  if (const OwnFunction own = own_function(code, x.size())) return own(x.data(), x.size(), now_ms);
  double result = 0;
  return evaluate_builtin(code, x, result) ? result : 0.0;
}

void run_function(const FunctionObject& function, Cells& cells, std::uint32_t now_ms) {
  if (function.code == 0 || function.input_count == 0) return;
  const double* inputs = cells.lreals.data() + function.first_input;
  double& result = cells.lreals[function.output];
  if (function.own) {
    result = function.own(inputs, function.input_count, now_ms);
  } else {
    result = function.builtin ? function.builtin(inputs, function.input_count, nullptr) : 0.0;
  }
}

}  // namespace zelta::runa
