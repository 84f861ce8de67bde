// SPDX-License-Identifier: Apache-2.0
// Compiles the expression of a program line (display form) into pieces of
// terms, each term a small postfix program over the algorithm's variables.
#pragma once

#include <string>
#include <vector>

#include "boolexpr/model/algorithm.h"

namespace zelta::bxe {

// Most parentheses one inside another: deeper nesting is a syntax error, so
// that the parser's recursion stays far from the end of the stack.
constexpr int kMaxNesting = 500;

enum class CompileStatus {
  kOk,
  kUnknownName,  // an operand names no variable
  kSyntax,       // anything else that does not read as an expression
};

struct CompileResult {
  CompileStatus status = CompileStatus::kOk;
  std::string name;  // the unknown name
};

// Cuts the expression at every arrow into pieces with their modes and each
// piece at every "+" outside parentheses into terms. A timer input stands
// only right of an "&": "A&T1" runs A through the timer of T1. `index` names
// the `variables`.
CompileResult compile_expression(const DisplayLine& expression, const std::vector<Variable>& variables,
                                 const VariableIndex& index, std::vector<Piece>& pieces);

}  // namespace zelta::bxe
