// SPDX-License-Identifier: Apache-2.0
// The errors that end a compiler run, and the line that reports one.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zelta::compiler {

enum ErrorCode : unsigned {
  kErrorOutOfMemory = 0,
  kErrorBadOption = 1,
  kErrorBadCommandLine = 2,
  kErrorCannotOpen = 3,
  kErrorFunctionPlace = 4,
  kErrorBadConstant = 5,
  kErrorBadSchemeName = 6,  // no header can be named after it
  kErrorCannotWrite = 7,    // the header could not be written in full
};

struct CompileError {
  explicit CompileError(unsigned code, std::optional<std::string> detail = std::nullopt, int reader_code = 0)
      : code(code), detail(std::move(detail)), reader_code(reader_code) {}

  unsigned code;
  std::optional<std::string> detail;  // the name tried, the literal...
  int reader_code;                    // the scheme reader's load status, 0 for none
};

// Every step of a run either goes on (no value) or ends the run with an error.
using Failure = std::optional<CompileError>;

const char* error_message(unsigned code);

// "ERROR 3: Can't open file TON.Y7 2": code, message, detail, reader code.
std::string error_line(const CompileError& error);

}  // namespace zelta::compiler
