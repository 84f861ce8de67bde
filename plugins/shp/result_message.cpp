// SPDX-License-Identifier: Apache-2.0
#include "plugins/shp/result_message.h"

namespace shp {

namespace {

// code_line(5) gives "Код ошибки 5", the line every report ends with.
std::string code_line(int code) { return "Код ошибки " + std::to_string(code); }

// online's controller went silent: every call that asks it may say so.
constexpr const char* kNoAnswerMessage = "Нет связи с контроллером !";

// kNoAnswerMessage is shared by load, step and set-input, so code 7 reads the same whichever call
// returned it; codes such as 2 or 6 have no load text.
const char* load_message(int code) {
  switch (code) {
    case 1: return "Не указано расширение файла !";
    case 3: return "Пустой *.VIS файл !";
    case 4: return "Ошибка формата *.VIS файла !";
    case 5: return "Ошибка при открытии файла !";
    case 7: return kNoAnswerMessage;
    default: return "";
  }
}

const char* step_message(int code) {
  switch (code) {
    case 1: return "Y7 файл не загружен !";
    case 4: return "Ошибка формата *.VIS файла !";
    case 7: return kNoAnswerMessage;
    default: return "";
  }
}

const char* set_input_message(int code) {
  switch (code) {
    case 1: return "Y7 файл не загружен !";
    case 2: return "Неправильный номер входа !";
    case 3: return "Неправильное значение BOOL !";
    case 4: return "Неправильное значение INT !";
    case 5: return "Неправильное значение LREAL !";
    case 6: return "Неправильное значение TIME !";
    case 7: return kNoAnswerMessage;
    default: return "";
  }
}

}  // namespace

// Code 0 gives the empty text for every call before any switch; binding and start wrap any other
// code, negative ones such as -1 included, in a text of their own.
std::string result_message(Call call, int code) {
  if (code == 0) return "";
  switch (call) {
    case Call::kBind: return "Ошибка при загрузке модуля отладки\n" + code_line(code);
    case Call::kStart: return "Ошибка при запуске модуля отладки\n" + code_line(code);
    case Call::kLoadShema: return load_message(code);
    case Call::kStep: return step_message(code);
    case Call::kSetInput: return set_input_message(code);
    // Of the get-text results only code 2 is explained.
    case Call::kGetText: return code == 2 ? "Неправильный номер входа !" : "";
  }
  return "";
}

std::string result_report(Call call, int code) {
  // Binding and start texts already end with the code line, so they pass unchanged instead of
  // getting it twice; step code 3 gives only the code line, step code 1 its message, a newline and
  // the code line.
  if (call == Call::kBind || call == Call::kStart) return result_message(call, code);
  const std::string message = result_message(call, code);
  return message.empty() ? code_line(code) : message + "\n" + code_line(code);
}

}  // namespace shp
