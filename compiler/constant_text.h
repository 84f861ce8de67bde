// SPDX-License-Identifier: Apache-2.0
// How a constant of a scheme is written into the header: as a C++ number, and
// a TIME as seconds times INSECOND, the run-time's ticks per second.
#pragma once

#include <string>

#include "compiler/compile_error.h"

namespace zelta::compiler {

// The text of the constant `literal` of type `type`: "-1" for the BOOL TRUE,
// "5.0000*INSECOND" for the TIME T#5s, "10*INSECOND" for the TIME 10. A literal
// the type refuses, or whose value is not a decimal number (a STRING text, an
// empty INT), fails with error 5 "Bad constant".
Failure constant_text(const std::string& type, const std::string& literal, std::string& text);

}  // namespace zelta::compiler
