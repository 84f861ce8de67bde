#include "editor/document/builtin_types.h"

#include <array>

#include "editor/document/text_1251.h"

namespace zelta::editor {

namespace {

struct BuiltinType {
  const char* type;
  const char* description;  // UTF-8 here, held in code page 1251
  std::vector<const char*> inputs;
  const char* output;
};

const std::array<BuiltinType, kBuiltinTypeCount>& builtin_types() {
  static const std::array<BuiltinType, kBuiltinTypeCount> types = {{
      {"ADD", "сложение", {"ANY_NUM", "ANY_NUM"}, "ANY_NUM"},
      {"SUB", "вычитание", {"ANY_NUM", "ANY_NUM"}, "ANY_NUM"},
      {"MUL", "умножение", {"ANY_NUM", "ANY_NUM"}, "ANY_NUM"},
      {"DIV", "деление", {"ANY_NUM", "ANY_NUM"}, "ANY_NUM"},
      {"MOD", "остаток от деления", {"ANY_NUM", "ANY_NUM"}, "ANY_NUM"},
      {"EXPT", "возведение в степень", {"ANY_NUM", "ANY_NUM"}, "ANY_NUM"},
      {"ABS", "модуль числа", {"ANY_NUM"}, "ANY_NUM"},
      {"AND", "побитное И", {"ANY_BIT", "ANY_BIT"}, "ANY_BIT"},
      {"OR", "побитное ИЛИ", {"ANY_BIT", "ANY_BIT"}, "ANY_BIT"},
      {"XOR", "побитное исключающее ИЛИ", {"ANY_BIT", "ANY_BIT"}, "ANY_BIT"},
      {"NOT", "побитная инверсия", {"ANY_BIT"}, "ANY_BIT"},
      {"MAX", "максимальный элемент", {"ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "ANY_ELEMENTARY"},
      {"MIN", "минимальный элемент", {"ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "ANY_ELEMENTARY"},
      {"MOVE", "присваивание", {"ANY_ELEMENTARY"}, "ANY_ELEMENTARY"},
      {"EQ", "равно", {"ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "BOOL"},
      {"NE", "не равно", {"ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "BOOL"},
      {"GT", "больше", {"ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "BOOL"},
      {"LT", "меньше", {"ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "BOOL"},
      {"GE", "больше или равно", {"ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "BOOL"},
      {"LE", "меньше или равно", {"ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "BOOL"},
      {"SQRT", "квадратный корень", {"ANY_REAL"}, "ANY_REAL"},
      {"LN", "натуральный логарифм", {"ANY_REAL"}, "ANY_REAL"},
      {"LOG", "десятичный логарифм", {"ANY_REAL"}, "ANY_REAL"},
      {"EXP", "экспонента", {"ANY_REAL"}, "ANY_REAL"},
      {"SIN", "синус", {"ANY_REAL"}, "ANY_REAL"},
      {"COS", "косинус", {"ANY_REAL"}, "ANY_REAL"},
      {"TAN", "тангенс", {"ANY_REAL"}, "ANY_REAL"},
      {"ASIN", "арксинус", {"ANY_REAL"}, "ANY_REAL"},
      {"ACOS", "арккосинус", {"ANY_REAL"}, "ANY_REAL"},
      {"ATAN", "арктангенс", {"ANY_REAL"}, "ANY_REAL"},
      {"TRUNC", "отброс дробной части", {"LREAL"}, "DINT"},
      {"INT_TO_REAL", "преобразование типов", {"INT"}, "REAL"},
      {"DINT_TO_LREAL", "преобразование типов", {"DINT"}, "LREAL"},
      {"REAL_TO_INT", "округление", {"REAL"}, "INT"},
      {"LREAL_TO_DINT", "округление", {"LREAL"}, "DINT"},
      {"SEL", "переключатель", {"BOOL", "ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "ANY_ELEMENTARY"},
      {"CLOCK", "счётчик времени", {"BOOL"}, "TIME"},
      {"UADD", "беззнаковое сложение", {"ANY_MAGNITUDE", "ANY_MAGNITUDE"}, "ANY_MAGNITUDE"},
      {"USUB", "беззнаковое вычитание", {"ANY_MAGNITUDE", "ANY_MAGNITUDE"}, "ANY_MAGNITUDE"},
  }};
  return types;
}

struct TypeClass {
  const char* name;
  std::vector<std::string> members;
};

const std::vector<TypeClass>& type_classes() {
  static const std::vector<std::string> kElementary = {
      "REAL",  "LREAL", "INT",  "LINT",  "DINT", "SINT",   "ULINT",   "UDINT",         "UINT", "USINT",       "TIME",
      "LWORD", "DWORD", "WORD", "BYTE",  "BOOL", "STRING", "WSTRING", "DATE_AND_TIME", "DATE", "TIME_OF_DAY", "COMPLEX"};
  static const std::vector<TypeClass> classes = {
      {"ANY", kElementary},
      {"ANY_ELEMENTARY", kElementary},
      {"ANY_MAGNITUDE",
       {"TIME", "REAL", "LREAL", "INT", "LINT", "DINT", "SINT", "ULINT", "UDINT", "UINT", "USINT", "COMPLEX"}},
      {"ANY_NUM", {"REAL", "LREAL", "INT", "DINT", "LINT", "SINT", "ULINT", "UDINT", "UINT", "USINT", "COMPLEX"}},
      {"ANY_REAL", {"REAL", "LREAL"}},
      {"ANY_INT", {"INT", "DINT", "LINT", "SINT", "ULINT", "UDINT", "UINT", "USINT"}},
      {"ANY_BIT", {"BOOL", "BYTE", "WORD", "DWORD", "LWORD"}},
      {"ANY_STRING", {"STRING", "WSTRING"}},
      {"ANY_DATE", {"DATE", "DATE_AND_TIME", "TIME_OF_DAY"}},
  };
  return classes;
}

}  // namespace

Scheme make_builtin_type(int slot) {
  const BuiltinType& t = builtin_types()[static_cast<std::size_t>(slot)];
  Scheme scheme;
  scheme.names.push_back(t.type);
  scheme.description = utf8_to_1251_lossy(t.description);
  const std::uint16_t pin_name = find_or_add_name(scheme, "");
  int row = 2;
  for (const char* type : t.inputs) {
    Input input;
    input.type = find_or_add_name(scheme, type);
    input.name = pin_name;
    input.y = static_cast<std::uint8_t>(row);
    row += 2;
    scheme.inputs.push_back(input);
  }
  Output output;
  output.type = find_or_add_name(scheme, t.output);
  output.name = pin_name;
  output.x = 10;
  output.y = 2;
  output.source.mode = kLinkNotConnected;
  scheme.outputs.push_back(output);
  return scheme;
}

const std::vector<std::string>* type_class_members(std::string_view name) {
  for (const TypeClass& c : type_classes()) {
    if (name == c.name) return &c.members;
  }
  return nullptr;
}

std::vector<std::string> type_choices(std::string_view pin_type) {
  const std::vector<std::string>* members = type_class_members(pin_type);
  return members ? *members : std::vector<std::string>{std::string(pin_type)};
}

const std::vector<std::string>& elementary_types() { return type_classes().front().members; }

}  // namespace zelta::editor
