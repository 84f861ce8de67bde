#include "boolexpr/model/algorithm.h"

namespace zelta::bxe {

int find_variable(const Algorithm& algorithm, const std::string& name) {
  for (std::size_t i = 0; i < algorithm.variables.size(); ++i) {
    if (algorithm.variables[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool is_timer(const Variable& variable) {
  return variable.kind == VariableKind::kInput && !variable.name.empty() && variable.name[0] == 'T';
}

bool is_analog(const Variable& variable) {
  return variable.kind == VariableKind::kInput && !is_timer(variable) && variable.threshold != kDefaultThreshold;
}

}  // namespace zelta::bxe
