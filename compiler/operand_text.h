// SPDX-License-Identifier: Apache-2.0
// The C++ text of one end of a link: a variable, a member of a nested block,
// a constant, or a nested call of built-in functions.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/block_type.h"
#include "compiler/compile_error.h"
#include "core/scheme.h"

namespace zelta::compiler {

// The longest operand text written. A nest of functions that would be longer
// (each read of a function repeats its whole call) ends the run with error 4.
constexpr std::size_t kMaxOperandText = 65535;

class OperandTexts {
 public:
  // `scheme` has its names converted already. Every block end looks its type
  // up again; with a trace stream, every operand is traced on it.
  OperandTexts(const Scheme& scheme, BlockTypeResolver& resolver, std::ostream* trace);

  // From now on a function is read from a local ("_f7" for block 7) that the
  // first read declares: the statements to write before the one that reads
  // it gather in declarations().
  void use_locals() { locals_ = true; }
  std::string& declarations() { return declarations_; }

  // What the locals mode has declared, to undo a read that writes nothing.
  struct LocalsState {
    std::vector<bool> declared;
    std::size_t declarations_size;
  };
  LocalsState locals_state() const { return {declared_, declarations_.size()}; }
  void restore(const LocalsState& state);

  // What a link writes to: an output, a temp or a nested block's input; empty
  // for a function's input (its value flows into the call) and for a pin the
  // nested block's type does not have.
  Failure sink(std::uint8_t kind, std::uint8_t index, std::string& text);

  // What a link reads, "~" in front when the link is inverted (never before a
  // constant). An unconnected source reads 0 ("~0" through an inverted pin).
  Failure source(const SourceRef& ref, std::string& text);

 private:
  Failure block_source(const SourceRef& ref, std::string& text);
  // "add2(a,b)": the function's name and arity, then each pin's source.
  Failure call(std::uint8_t block, const Scheme& function, bool inverted, std::string& text);
  bool unconnected(const SourceRef& ref) const;
  void traced(char tag, const std::string& text) const;

  const Scheme& scheme_;
  BlockTypeResolver& resolver_;
  std::ostream* trace_;
  Failure local(std::uint8_t block, const Scheme& function, bool inverted, std::string& text);

  std::vector<bool> in_call_;  // blocks whose call is being written, to catch loops
  bool locals_ = false;
  std::vector<bool> declared_;  // functions whose local is declared
  std::string declarations_;
};

}  // namespace zelta::compiler
