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
  kCall,    // a built-in: out = function(in[0..count))
};

struct Op {
  const double* in;  // the copy's source, or the call's first input
  double* out;       // the copy's sink, or the call's result
  BuiltinFn function;
  std::uint32_t count;
  OpKind kind;
};

struct StepProgram {
  std::vector<Op> ops;
  // False when a block computed every step has no function (a built-in code
  // outside the catalogue or a call without inputs): the step still runs
  // and reports it.
  bool complete = true;
};

// One step. CLOCK reads clock_ms.
void run_program(const StepProgram& program, ClockMs clock_ms);

}  // namespace zelta::lumo
