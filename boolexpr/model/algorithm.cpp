// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/algorithm.h"

namespace zelta::bxe {

// A timer is any input whose name starts with an ASCII 'T'; an empty name never counts.
bool is_timer(const Variable& variable) {
  return variable.kind == VariableKind::kInput && !variable.name.empty() && variable.name[0] == 'T';
}

// The threshold is compared exactly, so only a threshold of exactly 1.0 leaves a non-timer input
// digital.
bool is_analog(const Variable& variable) {
  return variable.kind == VariableKind::kInput && !is_timer(variable) && variable.threshold != kDefaultThreshold;
}

}  // namespace zelta::bxe
