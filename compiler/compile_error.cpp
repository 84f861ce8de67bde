// SPDX-License-Identifier: Apache-2.0
#include "compiler/compile_error.h"

namespace zelta::compiler {

// Codes outside the enum give "Unknown error".
const char* error_message(unsigned code) {
  switch (code) {
    case kErrorOutOfMemory: return "Out of memory";
    case kErrorBadOption: return "Bad option";
    case kErrorBadCommandLine: return "Bad command line";
    case kErrorCannotOpen: return "Can't open file";
    case kErrorFunctionPlace: return "Function place is bad";
    case kErrorBadConstant: return "Bad constant";
    case kErrorBadSchemeName: return "Bad scheme name";
    case kErrorCannotWrite: return "Can't write file";
    default: return "Unknown error";
  }
}

// The detail and the reader code are added only when present. Code 6 with no detail gives "ERROR
// 6: Bad scheme name", and code 5 with "1e" gives "ERROR 5: Bad constant 1e".
std::string error_line(const CompileError& error) {
  std::string line = "ERROR " + std::to_string(error.code) + ": " + error_message(error.code);
  if (error.detail) line += " " + *error.detail;
  if (error.reader_code != 0) line += " " + std::to_string(error.reader_code);
  return line;
}

}  // namespace zelta::compiler
