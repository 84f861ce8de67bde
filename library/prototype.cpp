// SPDX-License-Identifier: Apache-2.0
#include "library/prototype.h"

namespace zelta::library {

namespace {

constexpr int kInputColumn = 0;
// Outputs stand apart from inputs in column 8. A spacing of 2 puts the pins at rows 0, 2, 4 and so
// on.
constexpr int kOutputColumn = 8;
constexpr int kPinSpacing = 2;

}  // namespace

SchemeBuilder prototype_of(const StandardBlock& block) {
  SchemeBuilder s(block.type_name);
  int y = 0;
  for (const BlockPin& pin : block.inputs) {
    // For CTU this places CU at row 0, R at 2 and PV at 4.
    s.input(pin.name, pin.type, kInputColumn, y);
    y += kPinSpacing;
  }
  // The outputs start again at the top, so CTU's Q is at row 0 and CV at 2.
  y = 0;
  for (const BlockPin& pin : block.outputs) {
    s.output(pin.name, pin.type, kOutputColumn, y, unconnected());
    y += kPinSpacing;
  }
  return s;
}

std::string prototype_file_name(const StandardBlock& block) { return std::string(block.type_name) + ".y7"; }

int write_prototypes(const std::string& folder, std::string& error) {
  for (const StandardBlock& block : standard_blocks()) {
    SchemeBuilder s = prototype_of(block);
    const std::string path = folder + "/" + prototype_file_name(block);
    std::string reason;
    // The file name comes from the type name alone, so each row of the table must have its own
    // name.
    const int result = s.save(path, &reason);
    if (result != 0) {
      error = path + ": " + reason;
      return result;
    }
  }
  return 0;
}

}  // namespace zelta::library
