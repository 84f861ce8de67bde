// SPDX-License-Identifier: Apache-2.0
#include "plugins/runa/simulation.h"

#include <cmath>

#include "core/literal.h"
#include "platform/atomic_file.h"
#include "platform/file_lookup.h"
#include "plugins/runa/cycle.h"
#include "plugins/runa/translation.h"
#include "plugins/runa/value_text.h"
#include "plugins/shp/shp.h"

namespace zelta::runa {

namespace {

// Folds only ASCII A to Z; every other byte, including non-ASCII letters, is compared exactly as
// it stands.
char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  }
  return true;
}

// The extension of the file-name part, from its last "." on; empty when none.
std::string_view extension_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A dot before the file-name start belongs to a folder, so "a.b/pump" has no extension, while
  // "a/pump.Y7" gives ".Y7".
  if (dot == std::string_view::npos || dot < platform::file_name_start(name)) return {};
  return name.substr(dot);
}

// The scheme is constructed, then translated by prepare, which sets loaded; file_name is set only
// when both succeed.
bool build(Simulation& simulation, const std::string& scheme_name) {
  construct(simulation.scheme, scheme_name);
  if (!simulation.scheme.ok() || !prepare(simulation)) return false;
  simulation.file_name = scheme_name;
  return true;
}

// Inputs are matched ignoring case; a name that matches no input is skipped,
// so one stimulus file can serve versions of a scheme that differ in inputs.
void apply(Simulation& simulation, const StimulusBlock& block) {
  const Scheme& scheme = simulation.scheme;
  for (const StimulusAssignment& assignment : block.assignments) {
    for (std::size_t i = 0; i < scheme.inputs.size(); ++i) {
      if (!equal_ignoring_case(scheme.name(scheme.inputs[i].name), assignment.input)) continue;
      // program.inputs runs parallel to scheme.inputs; an input whose type has no cell silently
      // drops the assignment.
      if (const ItemCell& cell = simulation.program.inputs[i]) simulation.cells.store(*cell, assignment.value);
      // Only the first input that matches is set, so a later input with the same name ignoring
      // case is never reached.
      break;
    }
  }
}

void apply_due_stimuli(Simulation& simulation) {
  const std::vector<StimulusBlock>& blocks = simulation.stimulus.blocks;
  // Blocks are ascending by step, so the loop stops at the first future block; with steps at 0
  // only the "0:" block is applied, and a "10:" block waits until the tenth call to step.
  while (simulation.next_block < blocks.size() && blocks[simulation.next_block].step <= simulation.steps) {
    apply(simulation, blocks[simulation.next_block]);
    ++simulation.next_block;
  }
}

int load_stimulus(Simulation& simulation, const std::string& path) {
  std::string text;
  if (!platform::read_regular_file(platform::find_file_ignoring_case(path), text)) return shp::kLoadFailed;
  // Everything is built in a fresh simulation, so any failure below returns with the caller's
  // simulation unchanged.
  Simulation fresh;
  switch (parse_stimulus(text, fresh.stimulus)) {
    case StimulusStatus::kOk: break;
    // The status is mapped to the interface codes the header gives for an empty and a malformed
    // stimulus file.
    case StimulusStatus::kEmpty: return shp::kBadBool;
    case StimulusStatus::kFormatError: return shp::kBadInt;
  }
  if (!build(fresh, fresh.stimulus.scheme + ".Y7")) return shp::kLoadFailed;
  // The file's period replaces the default only here; a plain scheme load starts from a fresh
  // simulation and so from the default period.
  fresh.step_period = fresh.stimulus.period;
  // Block "0:" is applied now, at loading, while steps is still 0.
  apply_due_stimuli(fresh);
  simulation = std::move(fresh);
  return shp::kOk;
}

ItemCell item_cell(const Simulation& simulation, ItemTable table, int index, bool& in_range) {
  const Program& program = simulation.program;
  const std::vector<ItemCell>& cells = table == ItemTable::kInputs    ? program.inputs
                                       : table == ItemTable::kOutputs ? program.outputs
                                                                      : program.temps;
  // in_range is reported apart from the returned cell, so callers can tell a bad index from an
  // item whose type has no cell.
  in_range = index >= 0 && static_cast<std::size_t>(index) < cells.size();
  return in_range ? cells[static_cast<std::size_t>(index)] : std::nullopt;
}

int refusal_code(ValueType type) {
  switch (type) {
    case ValueType::kBool: return shp::kBadBool;
    case ValueType::kInt: return shp::kBadInt;
    case ValueType::kLreal: return shp::kLoadFailed;
    case ValueType::kTime: return shp::kBadTime;
  }
  // Reached only by a value outside the enumerators.
  return shp::kBadBool;
}

}  // namespace

bool prepare(Simulation& simulation) {
  if (!translate(simulation.scheme, simulation.cells, simulation.program)) return false;
  simulation.flat = flatten(simulation.program);
  simulation.reads_clock = reads_clock(simulation.program);
  simulation.loaded = true;
  return true;
}

int load(Simulation& simulation, const std::string& name) {
  const std::string_view extension = extension_of(name);
  if (extension.empty()) return shp::kNotLoaded;
  if (equal_ignoring_case(extension, ".y7")) {
    Simulation fresh;
    if (!build(fresh, name)) return shp::kLoadFailed;
    simulation = std::move(fresh);
    return shp::kOk;
  }
  if (equal_ignoring_case(extension, ".vis")) return load_stimulus(simulation, name);
  return shp::kOk;
}

int step(Simulation& simulation, std::uint32_t now_ms) {
  if (!simulation.loaded) return shp::kNotLoaded;
  // Counting first makes block N due during the Nth step, before that step's cycle runs.
  ++simulation.steps;
  apply_due_stimuli(simulation);
  run_cycle(simulation.flat, simulation.cells, now_ms);
  return shp::kOk;
}

std::uint32_t simulated_clock_ms(const Simulation& simulation) {
  // The timers measure on a clock that rolls over at midnight.
  constexpr double kDayMs = 86'400'000.0;
  // The clock is read before step increments steps, so it names the coming step; 250 steps at 0.01
  // s give round(250 × 0.01 × 1000) = 2500 ms.
  const double ms = std::round(static_cast<double>(simulation.steps) * simulation.step_period * 1000.0);
  // Converting an infinite or NaN double to an integer is undefined, so such values give 0.
  if (!std::isfinite(ms) || ms < 0) return 0;  // a period too large to count in
  // Wraps at a day: 90,000,000 ms becomes 90,000,000 − 86,400,000 = 3,600,000 ms.
  return static_cast<std::uint32_t>(std::fmod(ms, kDayMs));
}

int set_input(Simulation& simulation, int index, const char* text) {
  if (!simulation.loaded) return shp::kNotLoaded;
  bool in_range = false;
  const ItemCell cell = item_cell(simulation, ItemTable::kInputs, index, in_range);
  if (!in_range) return shp::kBadIndex;
  // An index in range whose input has no cell succeeds and keeps nothing.
  if (!cell) return shp::kOk;
  const InputRec& input = simulation.scheme.inputs[static_cast<std::size_t>(index)];
  std::optional<std::string_view> literal;
  // A null pointer stays an empty optional, distinct from an empty string.
  if (text) literal = text;
  // The text is read by the input's declared type name, but a refusal is coded by the cell's value
  // type.
  const std::string normalised = normalise_literal(simulation.scheme.name(input.type), literal, kTicksPerMsFull);
  if (is_error_marker(normalised)) return refusal_code(cell->type);
  simulation.cells.store(*cell, parse_number(normalised));
  return shp::kOk;
}

namespace {

int write_cell_text(const Simulation& simulation, const ItemCell& cell, char* buffer, std::size_t size) {
  // At most size − 1 characters are written and the zero byte goes where the writing stopped; a
  // null buffer or a size of 0 writes nothing yet still reports success.
  if (buffer && size > 0) *write_value_text(buffer, buffer + size - 1, simulation.cells, cell) = '\0';
  return shp::kOk;
}

}  // namespace

int write_item_text(const Simulation& simulation, ItemTable table, int index, char* buffer, std::size_t size) {
  if (!simulation.loaded) return shp::kNotLoaded;
  bool in_range = false;
  const ItemCell cell = item_cell(simulation, table, index, in_range);
  if (!in_range) return shp::kBadIndex;
  return write_cell_text(simulation, cell, buffer, size);
}

int write_block_output_text(const Simulation& simulation, int block, int pin, char* buffer, std::size_t size) {
  if (!simulation.loaded) return shp::kNotLoaded;
  const std::vector<std::vector<ItemCell>>& blocks = simulation.program.block_outputs;
  if (block < 0 || static_cast<std::size_t>(block) >= blocks.size()) return shp::kBadIndex;
  const std::vector<ItemCell>& pins = blocks[static_cast<std::size_t>(block)];
  if (pin < 0 || static_cast<std::size_t>(pin) >= pins.size()) return shp::kBadIndex;
  return write_cell_text(simulation, pins[static_cast<std::size_t>(pin)], buffer, size);
}

int item_text(const Simulation& simulation, ItemTable table, int index, std::string& text) {
  // A value text longer than 63 characters is cut to fit.
  char buffer[64];
  const int result = write_item_text(simulation, table, index, buffer, sizeof buffer);
  // On failure the caller's string is left as it was.
  if (result == shp::kOk) text = buffer;
  return result;
}

double value_by_name(const Simulation& simulation, std::string_view name) {
  if (!simulation.loaded) return shp::kNotLoaded;
  const Scheme& scheme = simulation.scheme;
  const Program& program = simulation.program;
  auto search = [&](const auto& records, const std::vector<ItemCell>& cells) -> const ItemCell* {
    // Searching from the end makes the last of several equal names win; inputs are searched before
    // outputs, and outputs before temps.
    for (std::size_t i = records.size(); i-- > 0;) {
      // The comparison here is exact and case-sensitive, unlike the matching of stimulus inputs.
      if (scheme.name(records[i].name) == name) return &cells[i];
    }
    return nullptr;
  };
  const ItemCell* found = search(scheme.inputs, program.inputs);
  if (!found) found = search(scheme.outputs, program.outputs);
  if (!found) found = search(scheme.temps, program.temps);
  return found ? value_number(simulation.cells, *found) : 0.0;
}

}  // namespace zelta::runa
