// SPDX-License-Identifier: Apache-2.0
// The script interpreter: runs a loaded script text against an environment,
// printing its separators, its errors and what the script prints.
#pragma once

#include <string>

#include "plugins/basra/script_environment.h"

namespace zelta::basra {

// How a run ended.
enum class RunEnd {
  kTextEnd,  // the end of the text (or a string cut off by it)
  kEndStatement,
  kStopped,    // the host asked the script to stop
  kError,      // an error message was printed
  kNotLoaded,  // the file could not be read
};

// Limits of the script machine.
constexpr int kVariableCount = 26;
constexpr int kMaxLabels = 100;
constexpr std::size_t kMaxLabelLength = 31;
constexpr std::size_t kMaxForLoops = 25;
constexpr std::size_t kMaxGosubs = 24;
constexpr int kMaxBeeps = 100;
// Deepest nesting of parentheses, signs, powers and functions in one
// expression; each level counts once.
constexpr int kMaxExpressionNesting = 256;
// Columns and rows that `move` accepts.
constexpr int kColumns = 80;
constexpr int kRows = 24;

// Error numbers of the messages "\nBASIC: %s\n".
enum ScriptError : int {
  kSyntaxError = 0,
  kUnbalancedParentheses = 1,
  kNoExpression = 2,
  kEqualsExpected = 3,
  kNotAVariable = 4,
  kLabelTableFull = 5,
  kDuplicateLabel = 6,
  kUndefinedLabel = 7,
  kThenExpected = 8,
  kToExpected = 9,
  kTooManyFors = 10,
  kNextWithoutFor = 11,
  kTooManyGosubs = 12,
  kReturnWithoutGosub = 13,
  kInvalidRow = 14,
  kInvalidColumn = 15,
  kUnbalancedQuotes = 16,
};

// The text of an error number.
const char* error_text(int error);

// Runs a loaded script text (carriage returns and "#!" already replaced).
// `script_name` is the file the text came from: a `scheme` statement without
// a file name loads the scheme named like the script.
RunEnd run_script(const std::string& text, const std::string& script_name, ScriptEnvironment& env);

}  // namespace zelta::basra
