#include "core/builtin.h"

#include <array>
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

namespace {

// One function per catalogue entry. Every one takes at least one input; a
// second operand a call does not give reads 0.
double second(const double* x, std::size_t n) { return n > 1 ? x[1] : 0.0; }

template <typename Combine>
BuiltinFn folded_int64() {
  return [](const double* x, std::size_t n, ClockMs) {
    return fold_int64(std::span<const double>(x, n), Combine{});
  };
}

struct BitAnd { std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a & b; } };
struct BitOr { std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a | b; } };
struct BitXor { std::int64_t operator()(std::int64_t a, std::int64_t b) const { return a ^ b; } };
struct WrappingSub { std::int64_t operator()(std::int64_t a, std::int64_t b) const { return wrapping_sub(a, b); } };
struct WrappingAdd { std::int64_t operator()(std::int64_t a, std::int64_t b) const { return wrapping_add(a, b); } };

template <double (*Unary)(double)>
BuiltinFn unary() {
  return [](const double* x, std::size_t, ClockMs) { return Unary(x[0]); };
}

double identity(double v) { return v; }
double fabs_of(double v) { return std::fabs(v); }
double sqrt_of(double v) { return std::sqrt(v); }
double log_of(double v) { return std::log(v); }
double log10_of(double v) { return std::log10(v); }
double exp_of(double v) { return std::exp(v); }
double sin_of(double v) { return std::sin(v); }
double cos_of(double v) { return std::cos(v); }
double tan_of(double v) { return std::tan(v); }
double asin_of(double v) { return std::asin(v); }
double acos_of(double v) { return std::acos(v); }
double atan_of(double v) { return std::atan(v); }
double not_of(double v) { return bool_value(v == 0); }
double trunc_of(double v) { return static_cast<double>(truncate_to_int64(v)); }
double int_to_real_of(double v) { return wrap_to_int16(truncate_to_int64(v)); }
double dint_to_lreal_of(double v) { return wrap_to_int32(truncate_to_int64(v)); }
double real_to_int_of(double v) { return real_to_int(v); }
double lreal_to_dint_of(double v) { return wrap_to_int32(round_to_int64(v)); }

constexpr std::size_t kCodeCount = 46;

std::array<BuiltinFn, kCodeCount> make_functions() {
  std::array<BuiltinFn, kCodeCount> f{};
  f[1] = [](const double* x, std::size_t n, ClockMs) {
    double r = 0;
    for (std::size_t i = 0; i < n; ++i) r += x[i];
    return r;
  };
  f[2] = [](const double* x, std::size_t n, ClockMs) {
    double r = 1;
    for (std::size_t i = 0; i < n; ++i) r *= x[i];
    return r;
  };
  f[3] = folded_int64<BitAnd>();
  f[4] = folded_int64<BitOr>();
  f[5] = folded_int64<BitXor>();
  f[6] = [](const double* x, std::size_t n, ClockMs) {
    double r = x[0];
    for (std::size_t i = 0; i < n; ++i) if (x[i] > r) r = x[i];
    return r;
  };
  f[7] = [](const double* x, std::size_t n, ClockMs) {
    double r = x[0];
    for (std::size_t i = 0; i < n; ++i) if (x[i] < r) r = x[i];
    return r;
  };
  f[8] = [](const double* x, std::size_t n, ClockMs) { return x[0] - second(x, n); };
  f[10] = [](const double* x, std::size_t n, ClockMs) { return x[0] / second(x, n); };
  f[11] = [](const double* x, std::size_t n, ClockMs) { return remainder_int32(x[0], second(x, n)); };
  f[12] = [](const double* x, std::size_t n, ClockMs) { return bool_value(x[0] == second(x, n)); };
  f[13] = [](const double* x, std::size_t n, ClockMs) { return bool_value(x[0] != second(x, n)); };
  f[14] = [](const double* x, std::size_t n, ClockMs) { return bool_value(x[0] > second(x, n)); };
  f[15] = [](const double* x, std::size_t n, ClockMs) { return bool_value(x[0] >= second(x, n)); };
  f[16] = [](const double* x, std::size_t n, ClockMs) { return bool_value(x[0] < second(x, n)); };
  f[17] = [](const double* x, std::size_t n, ClockMs) { return bool_value(x[0] <= second(x, n)); };
  f[18] = [](const double* x, std::size_t n, ClockMs) { return std::pow(x[0], second(x, n)); };
  f[19] = unary<identity>();
  f[20] = unary<fabs_of>();
  f[21] = unary<sqrt_of>();
  f[22] = unary<log_of>();
  f[23] = unary<log10_of>();
  f[24] = unary<exp_of>();
  f[25] = unary<sin_of>();
  f[26] = unary<cos_of>();
  f[27] = unary<tan_of>();
  f[28] = unary<asin_of>();
  f[29] = unary<acos_of>();
  f[30] = unary<atan_of>();
  f[31] = unary<not_of>();
  f[32] = unary<trunc_of>();
  f[33] = unary<int_to_real_of>();
  f[34] = unary<dint_to_lreal_of>();
  f[35] = unary<real_to_int_of>();
  f[36] = unary<lreal_to_dint_of>();
  f[37] = [](const double* x, std::size_t n, ClockMs) { return x[0] != 0 ? (n > 2 ? x[2] : 0.0) : second(x, n); };
  f[38] = [](const double* x, std::size_t, ClockMs clock_ms) {
    return (truncate_to_int64(x[0]) != 0 && clock_ms) ? clock_ms() : 0.0;
  };
  for (std::size_t code = 39; code <= 43; ++code) f[code] = unary<identity>();
  f[44] = folded_int64<WrappingSub>();
  f[45] = folded_int64<WrappingAdd>();
  return f;
}

}  // namespace

BuiltinFn builtin_function(std::uint16_t code) {
  static const std::array<BuiltinFn, kCodeCount> functions = make_functions();
  return code < kCodeCount ? functions[code] : nullptr;
}

bool evaluate_builtin(std::uint16_t code, std::span<const double> x, double& result, ClockMs clock_ms) {
  const BuiltinFn function = builtin_function(code);
  if (x.empty() || !function) return false;
  result = function(x.data(), x.size(), clock_ms);
  return true;
}

}  // namespace zelta
