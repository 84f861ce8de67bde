// SPDX-License-Identifier: Apache-2.0
#include "plugins/lumo/sim_items.h"

#include <cstdio>
#include <optional>

#include "core/literal.h"
#include "plugins/lumo/value_text.h"
#include "plugins/shp/shp.h"

namespace zelta::lumo {

namespace {

// The sign is checked before the cast, so -1 is refused. An index equal to the size, such as 3 in
// a table of 3, is refused too.
bool in_table(int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// The buffer is taken to be of the interface's size. A null buffer writes nothing, yet the result
// is still kOk.
int write_text(const Scheme& scheme, std::uint16_t type, double value, char* buffer) {
  if (buffer) format_value_text(scheme.name(type), value, buffer, shp::kValueBufferSize);
  return shp::kOk;
}

}  // namespace

int set_input_text(SimScheme& sim, int index, const char* text) {
  if (!in_table(index, sim.inputs.size())) return shp::kBadIndex;
  // The type comes from the scheme's input table at the same index. Construction sizes sim.inputs
  // from that table, so the index checked above fits both.
  const std::string& type = sim.scheme.name(sim.scheme.inputs[static_cast<std::size_t>(index)].type);
  // A null text becomes no value at all rather than an empty string.
  const std::string normalised = normalise_literal(type, text ? std::optional<std::string_view>(text) : std::nullopt);
  // A text that is not a literal of the type leaves the input at its old value.
  if (is_error_marker(normalised)) return shp::kBadBool;
  sim.inputs[static_cast<std::size_t>(index)] = parse_number(normalised);
  return shp::kOk;
}

int write_input_text(const SimScheme& sim, int index, char* buffer) {
  if (!in_table(index, sim.inputs.size())) return shp::kBadIndex;
  const auto i = static_cast<std::size_t>(index);
  return write_text(sim.scheme, sim.scheme.inputs[i].type, sim.inputs[i], buffer);
}

int write_output_text(const SimScheme& sim, int index, char* buffer) {
  if (!in_table(index, sim.outputs.size())) return shp::kBadIndex;
  const auto i = static_cast<std::size_t>(index);
  return write_text(sim.scheme, sim.scheme.outputs[i].type, sim.outputs[i], buffer);
}

int write_temp_text(const SimScheme& sim, int index, char* buffer) {
  if (!in_table(index, sim.temps.size())) return shp::kBadIndex;
  const auto i = static_cast<std::size_t>(index);
  return write_text(sim.scheme, sim.scheme.temps[i].type, sim.temps[i], buffer);
}

// `block` indexes the root's children, which follow the block table order, and `pin` indexes that
// child's outputs. Here the caller gives the buffer size; a null buffer or a size of 0 or less
// writes nothing but still gives kOk.
int write_block_output_text(const SimScheme& sim, int block, int pin, char* buffer, int size) {
  if (!in_table(block, sim.children.size())) return shp::kBadIndex;
  const SimScheme& child = sim.children[static_cast<std::size_t>(block)];
  if (!in_table(pin, child.outputs.size())) return shp::kBadIndex;
  const auto i = static_cast<std::size_t>(pin);
  if (buffer && size > 0) {
    format_value_text(child.scheme.name(child.scheme.outputs[i].type), child.outputs[i], buffer,
                      static_cast<std::size_t>(size));
  }
  return shp::kOk;
}

double named_value(const SimScheme& sim, const char* name) {
  // A null name gives 0.0, the same as an unknown name.
  const double* value = name ? find_value(sim, name) : nullptr;
  return value ? two_decimal_value(*value) : 0.0;
}

void write_y7_file(const SimScheme& sim, char* buffer) {
  // snprintf cuts the text to fit the interface's buffer size.
  if (buffer) std::snprintf(buffer, shp::kValueBufferSize, "%s.y7", sim.scheme.name(0).c_str());
}

}  // namespace zelta::lumo
