// SPDX-License-Identifier: Apache-2.0
// The nested block type the simulator plug-ins' pin value tests place: Inner,
// whose output Y (LREAL) is its input A (LREAL) plus 10.
#pragma once

#include <string>

#include "core/scheme_builder.h"

namespace zelta::testing_support {

// Writes Inner.y7 into the current folder; 0 on success.
inline int save_inner_adder() {
  SchemeBuilder inner("Inner");
  const SourceRef a = inner.input("A", "LREAL", 0, 2);
  const int add = inner.block("ADD", "", 10, 2, {a, inner.constant("LREAL", "10", 0, 4)});
  inner.output("Y", "LREAL", 20, 2, block_output(add));
  return inner.save("Inner.y7");
}

}  // namespace zelta::testing_support
