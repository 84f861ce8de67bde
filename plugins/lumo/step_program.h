// SPDX-License-Identifier: Apache-2.0
// A scheme tree flattened into one linear program: every link copy and every
// built-in call of one step, nested schemes inlined where their block is
// computed, so a step is one loop without recursion.
//
// The tree first gives the step as instructions, in the order it does them;
// compiling them folds the copies into a call's pins into the call, which
// then reads the copies' sources itself, and gives each call a handler made
// for its function and the way it reads each pin, so the step runs one
// direct call per op that does no bookkeeping of its own.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/builtin_functions.h"
#include "core/op_runs.h"

namespace zelta::lumo {

// How a value is read.
enum class Read : std::uint8_t {
  kPlain,   // as it is
  kInvert,  // -1 for 0, else 0 (a link with a negation circle)
  kToBool,  // -1 for non-zero, else 0 (a value read from a BOOL item)
};

// One thing a step does: a copy of *in to *out, or a call of the built-in
// `code` computed from the `count` pins at `in` into *out.
struct Instruction {
  bool is_call;
  const double* in;
  double* out;
  std::uint16_t code;   // a call's
  std::uint32_t count;  // a call's
  Read read;            // a copy's
};

// Most inputs a built-in takes.
constexpr std::uint32_t kMaxPins = 8;

// A call's argument: where its value is read and how.
struct Argument {
  const double* value;
  Read read;
};

struct ItemCopy {
  const double* from;
  double* to;
};

// The copies done at the end of a step, by the way they read their sources.
struct ItemCopies {
  std::vector<ItemCopy> plain, inverted, to_bool;

  std::size_t size() const { return plain.size() + inverted.size() + to_bool.size(); }
};

struct Op;
// Runs the op, then the ops after it to the end of its run. `last` and `before` are
// what the op before it and the one before that stored: an op that reads
// those values takes them from here, so a chain of ops hands its values on
// in registers, not through memory.
using OpHandler = void (*)(const Op* op, ClockMs clock_ms, double last, double before);

enum class OpKind : std::uint8_t { kCopy, kCall, kWideCall };

struct Op {
  OpHandler run;
  double* out;
  const double* in[3];        // a copy's source, or the arguments of a call of up to three
  const Argument* arguments;  // a wide call's, with its function and count
  BuiltinFn function;
  std::uint16_t count;
  std::uint16_t code;  // a call's built-in
  OpKind kind;
  std::array<Read, 3> reads;  // of a copy's source or a call's arguments
};

struct StepProgram {
  StepProgram() = default;
  // Ops point into `arguments`: a program is moved, never copied.
  StepProgram(const StepProgram&) = delete;
  StepProgram& operator=(const StepProgram&) = delete;
  StepProgram(StepProgram&&) = default;
  StepProgram& operator=(StepProgram&&) = default;

  std::vector<Op> ops;
  // The ops as a step runs them, in runs (core/op_runs.h).
  std::vector<Op> runs;
  std::vector<Argument> arguments;
  // Copies whose destinations only a host reads, done after the ops: a loop
  // for each way of reading instead of one op each.
  ItemCopies item_copies;
  // False when a block computed every step has no function (a built-in code
  // outside the catalogue or a call without inputs): the step still runs
  // and reports it.
  bool complete = true;
};

// Compiles a step. A call that gives its first input as it is (MOVE, the
// complex functions) or inverted (NOT) is taken as a copy of it. Only
// `observed` values (the items a host reads) and the
// values the program itself reads are kept: a read is followed back through
// the copies that wrote its value in this step to their source, where nothing
// has written that source since, and a copy or call whose result nobody reads
// any more is left out. So a copy into a call's pin becomes the call reading
// the copy's source, and the items of nested schemes cost nothing. A value
// written after its read (a feedback link) keeps its copy, and the read gets
// what the previous step left there. A value read as BOOL from a function
// that only gives -1 or 0 is read as it is. Where a result is copied as it is
// right after its call, the call stores it at the copy's destination. A copy
// to an item nothing in the step reads, from a source nothing writes later in
// the step, is done at the end of the step.
StepProgram compile_program(const std::vector<Instruction>& instructions,
                            const std::unordered_set<const double*>& observed);

// One step. CLOCK reads clock_ms.
void run_program(const StepProgram& program, ClockMs clock_ms);

}  // namespace zelta::lumo
