// SPDX-License-Identifier: Apache-2.0
// The C++ header of one scheme: a class with the scheme's inputs, outputs and
// temp variables as members, its nested scheme blocks as members of their own
// classes, and a step() that moves the values along the links in evaluation
// order, with built-in functions as nested calls.
#pragma once

#include <ostream>
#include <string>

#include "compiler/block_type.h"
#include "compiler/compile_error.h"
#include "core/scheme.h"

namespace zelta::compiler {

struct HeaderSettings {
  std::string class_name;   // from the scheme's own name
  bool full_names = false;  // include lines name headers by the whole type name
  // Each function is computed once per step, into a local declared just
  // before the statement that first reads it, and read from there: step()
  // grows with the number of blocks, not with the reads of their results.
  bool locals = false;
  std::ostream* trace = nullptr;  // the operand trace, when debugging
};

// The names of inputs, outputs, temp variables and block instances become C++
// identifiers, in place. A name-table entry that is also a type name or a
// literal changes for those uses too.
void convert_member_names(Scheme& scheme);

// Writes the header of a loaded scheme whose member names are converted. On a
// failure the header stays as far as it was written.
Failure write_header(const Scheme& scheme, const HeaderSettings& settings, BlockTypeResolver& resolver,
                     std::ostream& header);

}  // namespace zelta::compiler
