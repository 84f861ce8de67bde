// A scheme tree flattened into one linear program: every link copy and every
// built-in call of one step, nested schemes inlined where their block is
// computed, so a step is one loop without recursion.
#pragma once

#include <cstdint>
#include <vector>

#include "core/builtin.h"

namespace zelta::lumo {

// Copies are split by what they do to the value, so none tests the link's
// flags at run time.
enum class OpKind : std::uint8_t {
  kCopy,    // the value as it is
  kInvert,  // -1 for 0, else 0 (a link with a negation circle)
  kToBool,  // -1 for non-zero, else 0 (a value read from a BOOL item)
  kCall,    // a built-in on its pins: out = function(in[0..count))
  kGather,  // a built-in on the values its argument pointers point at
};

// Most inputs a gathered call takes: the widest built-in.
constexpr std::uint32_t kMaxGathered = 8;

struct Op {
  const double* in;  // the copy's source, or the call's first pin
  double* out;       // the copy's sink, or the call's result
  BuiltinFn function;
  std::uint32_t first_argument;  // kGather: into StepProgram::arguments
  std::uint32_t count;           // the call's inputs
  OpKind kind;
};

struct StepProgram {
  std::vector<Op> ops;
  std::vector<const double*> arguments;  // of the gathered calls
  // False when a block computed every step has no function (a built-in code
  // outside the catalogue or a call without inputs): the step still runs
  // and reports it.
  bool complete = true;
};

// A plain copy into a call's pin is dropped where the call can read the
// copy's source itself: nothing writes that source between the copy and the
// call, and nothing but the call reads a built-in's pins.
void gather_call_arguments(StepProgram& program);

// One step. CLOCK reads clock_ms.
void run_program(const StepProgram& program, ClockMs clock_ms);

}  // namespace zelta::lumo
