#include "core/builtin.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/integer_conversion.h"

namespace zelta {

namespace {

using enum Arity;

std::vector<BuiltinFunction> make_catalogue() {
  const char* num = "ANY_NUM";
  const char* bit = "ANY_BIT";
  const char* elem = "ANY_ELEMENTARY";
  const char* real = "ANY_REAL";
  const char* mag = "ANY_MAGNITUDE";
  return {
      {1, "ADD", kExtensible, {num}, num, "сложение"},
      {2, "MUL", kExtensible, {num}, num, "умножение"},
      {3, "AND", kExtensible, {bit}, bit, "побитное И"},
      {4, "OR", kExtensible, {bit}, bit, "побитное ИЛИ"},
      {5, "XOR", kExtensible, {bit}, bit, "побитное исключающее ИЛИ"},
      {6, "MAX", kExtensible, {elem}, elem, "максимальный элемент"},
      {7, "MIN", kExtensible, {elem}, elem, "минимальный элемент"},
      {8, "SUB", kFixed2, {num}, num, "вычитание"},
      {10, "DIV", kFixed2, {num}, num, "деление"},
      {11, "MOD", kFixed2, {num}, num, "остаток от деления"},
      {12, "EQ", kFixed2, {elem}, "BOOL", "равно"},
      {13, "NE", kFixed2, {elem}, "BOOL", "не равно"},
      {14, "GT", kFixed2, {elem}, "BOOL", "больше"},
      {15, "GE", kFixed2, {elem}, "BOOL", "больше или равно"},
      {16, "LT", kFixed2, {elem}, "BOOL", "меньше"},
      {17, "LE", kFixed2, {elem}, "BOOL", "меньше или равно"},
      {18, "EXPT", kFixed2, {num}, num, "возведение в степень"},
      {19, "MOVE", kFixed1, {elem}, elem, "присваивание"},
      {20, "ABS", kFixed1, {num}, num, "модуль числа"},
      {21, "SQRT", kFixed1, {real}, real, "квадратный корень"},
      {22, "LN", kFixed1, {real}, real, "натуральный логарифм"},
      {23, "LOG", kFixed1, {real}, real, "десятичный логарифм"},
      {24, "EXP", kFixed1, {real}, real, "экспонента"},
      {25, "SIN", kFixed1, {real}, real, "синус"},
      {26, "COS", kFixed1, {real}, real, "косинус"},
      {27, "TAN", kFixed1, {real}, real, "тангенс"},
      {28, "ASIN", kFixed1, {real}, real, "арксинус"},
      {29, "ACOS", kFixed1, {real}, real, "арккосинус"},
      {30, "ATAN", kFixed1, {real}, real, "арктангенс"},
      {31, "NOT", kFixed1, {bit}, bit, "побитная инверсия"},
      {32, "TRUNC", kFixed1, {"LREAL"}, "DINT", "отброс дробной части"},
      {33, "INT_TO_REAL", kFixed1, {"INT"}, "REAL", "преобразование типов"},
      {34, "DINT_TO_LREAL", kFixed1, {"DINT"}, "LREAL", "преобразование типов"},
      {35, "REAL_TO_INT", kFixed1, {"REAL"}, "INT", "округление"},
      {36, "LREAL_TO_DINT", kFixed1, {"LREAL"}, "DINT", "округление"},
      {37, "SEL", kFixed3, {"BOOL", elem, elem}, elem, "переключатель"},
      {38, "CLOCK", kFixed1, {"BOOL"}, "TIME", "счётчик времени"},
      {39, "DO_COMPLEX", kFixed2, {"LREAL", "LREAL"}, "COMPLEX", ""},
      {40, "RE", kFixed1, {"COMPLEX"}, "LREAL", ""},
      {41, "IM", kFixed1, {"COMPLEX"}, "LREAL", ""},
      {42, "XABS", kFixed1, {"COMPLEX"}, "LREAL", ""},
      {43, "XANGLE", kFixed1, {"COMPLEX"}, "LREAL", ""},
      {44, "USUB", kExtensible, {mag}, mag, "беззнаковое вычитание"},
      {45, "UADD", kExtensible, {mag}, mag, "беззнаковое сложение"},
  };
}

int fixed_arity(Arity arity) {
  switch (arity) {
    case kFixed1: return 1;
    case kFixed2: return 2;
    case kFixed3: return 3;
    case kExtensible: break;
  }
  return 0;
}

double bool_value(bool b) { return b ? -1.0 : 0.0; }

template <typename Combine>
double fold_int64(std::span<const double> inputs, Combine combine) {
  std::int64_t acc = truncate_to_int64(inputs[0]);
  for (std::size_t i = 1; i < inputs.size(); ++i) acc = combine(acc, truncate_to_int64(inputs[i]));
  return static_cast<double>(acc);
}

// Sums and differences on 64-bit integers wrap around instead of overflowing.
std::int64_t wrapping_add(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}
std::int64_t wrapping_sub(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b));
}

}  // namespace

const std::vector<BuiltinFunction>& builtin_catalogue() {
  static const std::vector<BuiltinFunction> catalogue = make_catalogue();
  return catalogue;
}

const BuiltinFunction* find_builtin(std::string_view name) {
  for (const BuiltinFunction& f : builtin_catalogue()) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

const BuiltinFunction* find_builtin(std::uint16_t code) {
  for (const BuiltinFunction& f : builtin_catalogue()) {
    if (f.code == code) return &f;
  }
  return nullptr;
}

const char* builtin_input_type(const BuiltinFunction& function, int pin) {
  if (function.input_types.size() == 1) return function.input_types[0];
  return function.input_types[static_cast<std::size_t>(pin)];
}

void build_prototype(Scheme& scheme, std::string_view builtin_name) {
  scheme = Scheme{};
  scheme.is_prototype = true;

  std::string_view name = builtin_name;
  int digit = 0;
  if (!name.empty() && name.back() >= '0' && name.back() <= '9') {
    digit = name.back() - '0';
    name.remove_suffix(1);
  }
  const BuiltinFunction* function = find_builtin(name);
  if (!function) {
    scheme.status = kStatusUnknownBuiltin;
    return;
  }
  int arity = fixed_arity(function->arity);
  if (arity == 0) {
    if (digit == 0) {
      scheme.status = kStatusNoArity;
      return;
    }
    arity = digit;
  }
  if (arity < 1 || arity > 8) {
    scheme.status = kStatusBadArity;
    return;
  }

  scheme.builtin_code = function->code;
  scheme.name_capacity = 256;
  scheme.names = {std::string(name), std::string()};
  scheme.input_capacity = arity;
  scheme.output_capacity = 2;
  scheme.block_capacity = scheme.constant_capacity = scheme.temp_capacity = 1;

  for (int i = 0; i < arity; ++i) {
    const int index = add_input(scheme);
    InputRec& input = scheme.inputs[static_cast<std::size_t>(index)];
    input.name = 1;
    input.x = 0;
    input.y = static_cast<std::uint8_t>(2 + 2 * i);
  }
  const int output_index = add_output(scheme);
  OutputRec& output = scheme.outputs[static_cast<std::size_t>(output_index)];
  output.name = 1;
  output.x = 10;
  output.y = 2;

  // Type names enter the name table in the order the pins first use them.
  for (int i = 0; i < arity; ++i) {
    scheme.inputs[static_cast<std::size_t>(i)].type =
        static_cast<std::uint16_t>(find_or_add_name(scheme, builtin_input_type(*function, i)));
  }
  output.type = static_cast<std::uint16_t>(find_or_add_name(scheme, function->result_type));
}

bool evaluate_builtin(std::uint16_t code, std::span<const double> x, double& result, ClockMs clock_ms) {
  if (x.empty()) return false;
  const double x0 = x[0];
  const double x1 = x.size() > 1 ? x[1] : 0.0;
  switch (code) {
    case 1: result = 0; for (double v : x) result += v; return true;
    case 2: result = 1; for (double v : x) result *= v; return true;
    case 3: result = fold_int64(x, [](std::int64_t a, std::int64_t b) { return a & b; }); return true;
    case 4: result = fold_int64(x, [](std::int64_t a, std::int64_t b) { return a | b; }); return true;
    case 5: result = fold_int64(x, [](std::int64_t a, std::int64_t b) { return a ^ b; }); return true;
    case 6: result = x0; for (double v : x) if (v > result) result = v; return true;
    case 7: result = x0; for (double v : x) if (v < result) result = v; return true;
    case 8: result = x0 - x1; return true;
    case 10: result = x0 / x1; return true;
    case 11: result = remainder_int32(x0, x1); return true;
    case 12: result = bool_value(x0 == x1); return true;
    case 13: result = bool_value(x0 != x1); return true;
    case 14: result = bool_value(x0 > x1); return true;
    case 15: result = bool_value(x0 >= x1); return true;
    case 16: result = bool_value(x0 < x1); return true;
    case 17: result = bool_value(x0 <= x1); return true;
    case 18: result = std::pow(x0, x1); return true;
    case 19: result = x0; return true;
    case 20: result = std::fabs(x0); return true;
    case 21: result = std::sqrt(x0); return true;
    case 22: result = std::log(x0); return true;
    case 23: result = std::log10(x0); return true;
    case 24: result = std::exp(x0); return true;
    case 25: result = std::sin(x0); return true;
    case 26: result = std::cos(x0); return true;
    case 27: result = std::tan(x0); return true;
    case 28: result = std::asin(x0); return true;
    case 29: result = std::acos(x0); return true;
    case 30: result = std::atan(x0); return true;
    case 31: result = bool_value(x0 == 0); return true;
    case 32: result = static_cast<double>(truncate_to_int64(x0)); return true;
    case 33: result = wrap_to_int16(truncate_to_int64(x0)); return true;
    case 34: result = wrap_to_int32(truncate_to_int64(x0)); return true;
    case 35: result = real_to_int(x0); return true;
    case 36: result = wrap_to_int32(round_to_int64(x0)); return true;
    case 37: result = x0 != 0 ? (x.size() > 2 ? x[2] : 0.0) : x1; return true;
    case 38: result = (truncate_to_int64(x0) != 0 && clock_ms) ? clock_ms() : 0.0; return true;
    case 39: case 40: case 41: case 42: case 43: result = x0; return true;
    case 44: result = fold_int64(x, wrapping_sub); return true;
    case 45: result = fold_int64(x, wrapping_add); return true;
    default: return false;
  }
}

}  // namespace zelta
