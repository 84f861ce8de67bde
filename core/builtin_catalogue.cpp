// SPDX-License-Identifier: Apache-2.0
#include "core/builtin_catalogue.h"

namespace zelta {

namespace {

using enum Arity;

// Each entry gives code, name, arity, input types, result type and description; an entry with a
// single input type uses it for every pin, and no entry has code 9.
std::vector<BuiltinFunction> make_catalogue() {
  // Type names shared by several entries.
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

}  // namespace

// 0 for kExtensible tells build_prototype to take the arity from the name's trailing digit.
int fixed_arity(Arity arity) {
  switch (arity) {
    case kFixed1: return 1;
    case kFixed2: return 2;
    case kFixed3: return 3;
    case kExtensible: break;
  }
  return 0;
}

const std::vector<BuiltinFunction>& builtin_catalogue() {
  // A function-local static is built on the first call only, and C++ makes that start-up
  // thread-safe; later calls return the same vector, so pointers into it stay valid until the
  // program ends.
  static const std::vector<BuiltinFunction> catalogue = make_catalogue();
  return catalogue;
}

const BuiltinFunction* find_builtin(std::string_view name) {
  // A linear search with exact, case-sensitive comparison: "add" does not find ADD.
  for (const BuiltinFunction& f : builtin_catalogue()) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

const BuiltinFunction* find_builtin(std::uint16_t code) {
  // Codes with no entry, such as 0 and 9, give nullptr.
  for (const BuiltinFunction& f : builtin_catalogue()) {
    if (f.code == code) return &f;
  }
  return nullptr;
}

const char* builtin_input_type(const BuiltinFunction& function, int pin) {
  // One listed type serves every pin, so any pin index works for ADD, even past 8.
  if (function.input_types.size() == 1) return function.input_types[0];
  // Otherwise the pin must be below the number of listed types: SEL has BOOL at pin 0 and
  // ANY_ELEMENTARY at pins 1 and 2.
  return function.input_types[static_cast<std::size_t>(pin)];
}

}  // namespace zelta
