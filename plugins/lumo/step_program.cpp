#include "plugins/lumo/step_program.h"

namespace zelta::lumo {

void run_program(const StepProgram& program, ClockMs clock_ms) {
  for (const Op& op : program.ops) {
    switch (op.kind) {
      case OpKind::kCopy: *op.out = *op.in; break;
      case OpKind::kInvert: *op.out = *op.in == 0 ? -1.0 : 0.0; break;
      case OpKind::kToBool: *op.out = *op.in != 0 ? -1.0 : 0.0; break;
      case OpKind::kCall: *op.out = op.function(op.in, op.count, clock_ms); break;
    }
  }
}

}  // namespace zelta::lumo
