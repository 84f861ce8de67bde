// Compiles the expression of a program line (display form) into pieces of
// terms, each term a small postfix program over the algorithm's variables.
#pragma once

#include <string>
#include <vector>

#include "boolexpr/model/algorithm.h"

namespace zelta::bxe {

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
// only right of an "&": "A&T1" runs A through the timer of T1.
CompileResult compile_expression(const DisplayLine& expression, const std::vector<Variable>& variables,
                                 std::vector<Piece>& pieces);

}  // namespace zelta::bxe
