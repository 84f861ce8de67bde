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

}  // namespace

FunctionObject make_function(std::uint16_t code, std::uint32_t input_count, Cells& cells) {
  const std::uint32_t first = cells.add_many(ValueType::kLreal, input_count).index;
  return {code, first, input_count, cells.add(ValueType::kLreal).index};
}

double evaluate_function(std::uint16_t code, std::span<const double> x, std::uint32_t now_ms) {
  switch (code) {
    case kAnd: return fold_int16(x, [](int a, int b) { return a & b; });
    case kOr: return fold_int16(x, [](int a, int b) { return a | b; });
    case kXor: return fold_int16(x, [](int a, int b) { return a ^ b; });
    case kMod: return fold_int16(x, [](int a, int b) { return b == 0 ? 0 : a % b; });
    case kNot: return static_cast<std::int16_t>(~to_int16(x[0]));
    case kTrunc:
    case kRealToInt:
    case kLrealToDint: return to_int16(x[0]);
    case kIntToReal:
    case kDintToLreal: return x[0];
    case kClock: return x[0] != 0 ? std::uint64_t{now_ms} * 100.0 : 0.0;
    case kUsub: return static_cast<std::uint32_t>(to_uint32(x[0]) - (x.size() > 1 ? to_uint32(x[1]) : 0u));
    case kUadd: {
      std::uint32_t sum = 0;
      for (double v : x) sum += to_uint32(v);
      return sum;
    }
    default: {
      double result = 0;
      return evaluate_builtin(code, x, result) ? result : 0.0;
    }
  }
}

void run_function(const FunctionObject& function, Cells& cells, std::uint32_t now_ms) {
  if (function.code == 0 || function.input_count == 0) return;
  const std::span<const double> inputs(cells.lreals.data() + function.first_input, function.input_count);
  cells.lreals[function.output] = evaluate_function(function.code, inputs, now_ms);
}

}  // namespace zelta::runa
