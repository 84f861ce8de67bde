#include "plugins/lumo/step_program.h"

#include <unordered_map>

namespace zelta::lumo {

void gather_call_arguments(StepProgram& program) {
  std::vector<Op>& ops = program.ops;
  // Where each value was last written so far, by op position.
  std::unordered_map<const double*, std::size_t> last_write;
  auto written_after = [&](const double* value, std::size_t position) {
    const auto found = last_write.find(value);
    return found != last_write.end() && found->second > position;
  };
  std::vector<bool> dropped(ops.size());
  for (std::size_t j = 0; j < ops.size(); ++j) {
    Op& op = ops[j];
    if (op.kind == OpKind::kCall && op.count <= kMaxGathered) {
      std::vector<const double*> arguments;
      bool any_gathered = false;
      for (std::uint32_t pin = 0; pin < op.count; ++pin) {
        const double* argument = op.in + pin;
        const auto writer = last_write.find(argument);
        if (writer != last_write.end() && ops[writer->second].kind == OpKind::kCopy &&
            !written_after(ops[writer->second].in, writer->second)) {
          argument = ops[writer->second].in;
          dropped[writer->second] = true;
          any_gathered = true;
        }
        arguments.push_back(argument);
      }
      if (any_gathered) {
        op.kind = OpKind::kGather;
        op.first_argument = static_cast<std::uint32_t>(program.arguments.size());
        program.arguments.insert(program.arguments.end(), arguments.begin(), arguments.end());
      }
    }
    last_write[op.out] = j;
  }
  std::size_t kept = 0;
  for (std::size_t j = 0; j < ops.size(); ++j) {
    if (!dropped[j]) ops[kept++] = ops[j];
  }
  ops.resize(kept);
}

void run_program(const StepProgram& program, ClockMs clock_ms) {
  const double* const* arguments = program.arguments.data();
  for (const Op& op : program.ops) {
    switch (op.kind) {
      case OpKind::kCopy: *op.out = *op.in; break;
      case OpKind::kInvert: *op.out = *op.in == 0 ? -1.0 : 0.0; break;
      case OpKind::kToBool: *op.out = *op.in != 0 ? -1.0 : 0.0; break;
      case OpKind::kCall: *op.out = op.function(op.in, op.count, clock_ms); break;
      case OpKind::kGather: {
        double x[kMaxGathered];
        const double* const* from = arguments + op.first_argument;
        for (std::uint32_t i = 0; i < op.count; ++i) x[i] = *from[i];
        *op.out = op.function(x, op.count, clock_ms);
        break;
      }
    }
  }
}

}  // namespace zelta::lumo
