// SPDX-License-Identifier: Apache-2.0
// A translated scheme flattened into one linear list of operations: the tree
// of levels and nested schemes unrolled in the order a cycle runs them, so
// that a cycle is a single loop over the list.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/op_runs.h"
#include "plugins/runa/copy_list.h"
#include "plugins/runa/function_blocks.h"
#include "plugins/runa/functions.h"
#include "plugins/runa/program.h"
#include "plugins/runa/value_cells.h"

namespace zelta::runa {

// The function kinds come by the number of targets they store into besides
// their output cell, so that a step does not loop over them.
enum class OpKind : std::uint8_t {
  kCopies,  // copies[first .. first + count) of one kind
  kOwnFunction,
  kOwnFunction1,
  kOwnFunction2,
  kOwnFunction3,
  kOwnFunction4,  // runa's own function
  kBuiltinFunction,
  kBuiltinFunction1,
  kBuiltinFunction2,
  kBuiltinFunction3,
  kBuiltinFunction4,  // the catalogue's
  kZeroFunction,      // a code outside the catalogue: its result is 0
  kFunctionBlock,     // blocks[first]
};

// Most cells a function stores its result into besides its output cell.
constexpr std::size_t kMaxTargets = 4;

struct FlatProgram;
struct Op;

// What the operations of one cycle work on.
struct CycleState {
  double* lreals;
  Cells* cells;
  FlatProgram* program;
  std::uint32_t now_ms;
};

// Runs the operation, then those after it to the end of its run. `last` and `before`
// are the results of the function before it and of the one before that,
// where those are the two operations before it: a function that reads them
// takes them from here, so a chain of functions hands its values on in
// registers, not through memory. Other operations hand on nothing.
using OpHandler = void (*)(const Op* op, const CycleState& state, double last, double before);

// A function reads its input cells first .. first + count - 1 and stores its
// result into its output cell and its targets, in place of copies that were
// left out. Targets it does not need name the output cell again.
struct Op {
  OpHandler run;  // made for the operation's kind, function and targets
  OpKind kind;
  std::uint16_t code;            // a function's
  CopyKind copy_kind;            // kCopies
  BoolInversion bool_inversion;  // kCopies
  std::uint32_t first;
  std::uint32_t count;
  std::uint32_t output;
  std::array<std::uint32_t, kMaxTargets> targets;
  union {
    OwnFunction own;
    BuiltinFn builtin;
  };
};

// Whether an operation of the kind hands its result on to the next (a
// function, or a code outside the catalogue with its 0).
constexpr bool hands_on_result(OpKind kind) { return kind >= OpKind::kOwnFunction && kind <= OpKind::kZeroFunction; }

struct FlatProgram {
  std::vector<Op> ops;
  // The operations as a cycle runs them, in runs (core/op_runs.h).
  std::vector<Op> runs;
  std::vector<Copy> copies;
  // The function blocks with their memory. They start as the translated
  // program's blocks; from then on only these run.
  std::vector<FunctionBlock> blocks;
  std::vector<std::string> block_names;  // beside each block: its instance name (Level::block_names)
};

// The program in the order a cycle runs it: the input-side copies (an
// inverted false BOOL gives -1), then level after level its functions, its
// nested schemes (each flattened in place), its function blocks and then the
// copies of its results (an inverted false BOOL gives 1). Functions with code
// 0 or without inputs compute nothing and are left out. A plain copy out of a
// function's result is left out too when the function can store into the
// copy's target itself with no one the wiser: the function is the only writer
// of its result and runs before the copy, the copy is the only writer of its
// target, and nothing reads the target in between. The same holds for a copy
// of such a target, as from a nested scheme's output on to its readers. A
// copy into a nested scheme's pin that nothing reads is left out, except into
// the outputs of the root's own blocks.
FlatProgram flatten(const Program& program);

}  // namespace zelta::runa
