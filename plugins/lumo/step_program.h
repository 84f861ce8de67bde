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

#include <cstdint>
#include <vector>

#include "core/builtin_functions.h"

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

struct Op;
using OpHandler = void (*)(const Op& op, ClockMs clock_ms);

struct Op {
  OpHandler run;
  double* out;
  const double* in[3];        // a copy's source, or the arguments of a call of up to three
  const Argument* arguments;  // a wider call's, with its function and count
  BuiltinFn function;
  std::uint32_t count;
};

struct StepProgram {
  StepProgram() = default;
  // Ops point into `arguments`: a program is moved, never copied.
  StepProgram(const StepProgram&) = delete;
  StepProgram& operator=(const StepProgram&) = delete;
  StepProgram(StepProgram&&) = default;
  StepProgram& operator=(StepProgram&&) = default;

  std::vector<Op> ops;
  std::vector<Argument> arguments;
  // False when a block computed every step has no function (a built-in code
  // outside the catalogue or a call without inputs): the step still runs
  // and reports it.
  bool complete = true;
};

// A call's pins are read by nothing but the call, so a copy into a pin is
// folded into the call where the call can read the copy's source itself:
// the copy comes before the call in the step and nothing writes the source
// in between. A pin written after the call (a feedback link) keeps its copy,
// and the call reads the pin. A value read as BOOL from a function that only
// gives -1 or 0 is read as it is. A call's result is read through the
// program only: where a copy follows the call, the call may store its result
// at the copy's destination instead.
StepProgram compile_program(const std::vector<Instruction>& instructions);

// One step. CLOCK reads clock_ms.
inline void run_program(const StepProgram& program, ClockMs clock_ms) {
  for (const Op& op : program.ops) op.run(op, clock_ms);
}

}  // namespace zelta::lumo
