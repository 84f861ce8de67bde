// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/debugger.h"

#include "boolexpr/model/translation.h"
#include "core/code_page.h"

namespace zelta::bxe {

// Both the simulation and the increments are reset before translating, so nothing carries over
// from an earlier start.
bool Debugger::start(const Algorithm& algorithm, std::vector<Message>& messages) {
  simulation_ = runa::Simulation{};
  increments_.clear();
  Translation translation = translate(algorithm, "DEBUG");
  // The translation's messages are passed back even when it succeeds.
  messages = translation.messages;
  if (!translation.ok) return false;
  simulation_.scheme = std::move(translation.scheme);
  if (!runa::prepare(simulation_)) {
    messages.push_back(Message{"Error", "Схема не запускается", MessageIcon::kStop});
    return false;
  }
  // The scheme's inputs follow the algorithm's inputs in the translation's
  // order: a timer's preset; an analog value and its threshold; a BOOL.
  for (const Variable& variable : algorithm.variables) {
    if (variable.kind != VariableKind::kInput) continue;
    // For a timer with threshold 2.0, the step is 0.2 * 100000 = 20000 ticks and the preset is
    // 200000 ticks.
    const double tenth = variable.threshold / 10.0;
    if (is_timer(variable)) {
      increments_.push_back(tenth * kTimeTicksPerSecond);
      store(static_cast<int>(increments_.size()) - 1, variable.threshold * kTimeTicksPerSecond);
    } else if (is_analog(variable)) {
      increments_.push_back(tenth);
      // An analog input takes two scheme inputs, its value and its threshold, and both step by a
      // tenth; only the second, the threshold, is set.
      increments_.push_back(tenth);
      store(static_cast<int>(increments_.size()) - 1, variable.threshold);
    } else {
      // A zero increment marks a BOOL input; change toggles it.
      increments_.push_back(0);
    }
  }
  return true;
}

void Debugger::step(std::uint32_t now_ms) {
  if (simulation_.loaded) runa::step(simulation_, now_ms);
}

void Debugger::store(int index, double value) {
  // An input with no cell is left untouched, and read gives 0.0 for it.
  if (const runa::ItemCell& cell = simulation_.program.inputs[static_cast<std::size_t>(index)]) {
    simulation_.cells.store(*cell, value);
  }
}

double Debugger::read(int index) const {
  const runa::ItemCell& cell = simulation_.program.inputs[static_cast<std::size_t>(index)];
  return cell ? simulation_.cells.read(*cell) : 0.0;
}

void Debugger::change(int index, int direction) {
  // Indexes outside the inputs set up by start are ignored.
  if (index < 0 || static_cast<std::size_t>(index) >= increments_.size()) return;
  const double increment = increments_[static_cast<std::size_t>(index)];
  if (increment == 0) {
    // Toggle: any nonzero value becomes 0 and zero becomes 1.
    store(index, read(index) != 0 ? 0 : 1);
    return;
  }
  double value = read(index) + direction * increment;
  // A preset cannot go below zero: the cell would wrap to a huge time.
  if (simulation_.scheme.name(simulation_.scheme.inputs[static_cast<std::size_t>(index)].type) == "TIME") {
    value = value < 0 ? 0 : value;
  }
  store(index, value);
}

std::vector<DebugItem> Debugger::items() const {
  std::vector<DebugItem> items;
  const Scheme& scheme = simulation_.scheme;
  // Lists inputs, then outputs, then temps; each name is converted from code page 866, and the
  // simulator fills in the value text.
  const auto add = [&](runa::ItemTable table, std::size_t count, auto name_of) {
    for (std::size_t i = 0; i < count; ++i) {
      DebugItem item{cp866_to_utf8(scheme.name(name_of(i))), table, static_cast<int>(i), {}};
      runa::item_text(simulation_, table, static_cast<int>(i), item.text);
      items.push_back(std::move(item));
    }
  };
  add(runa::ItemTable::kInputs, scheme.inputs.size(), [&](std::size_t i) { return scheme.inputs[i].name; });
  add(runa::ItemTable::kOutputs, scheme.outputs.size(), [&](std::size_t i) { return scheme.outputs[i].name; });
  add(runa::ItemTable::kTemps, scheme.temps.size(), [&](std::size_t i) { return scheme.temps[i].name; });
  return items;
}

}  // namespace zelta::bxe
