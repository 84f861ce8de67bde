// SPDX-License-Identifier: Apache-2.0
// A program shape with a map that has every table, every type, gaps and
// LREAL pairs, and the values it publishes, for the Modbus tests.
#pragma once

#include <memory>
#include <string>

#include "sender/ctl/process_image.h"

namespace zelta::testing_support {

inline sender::IoEntry map_entry(sender::IoTable table, std::uint16_t address, const std::string& name,
                                 sender::VariableKind kind, sender::IoType type, int item) {
  sender::IoEntry entry;
  entry.table = table;
  entry.address = address;
  entry.width = type == sender::IoType::LREAL ? 2 : 1;
  entry.name = name;
  entry.kind = kind;
  entry.type = type;
  entry.item = item;
  return entry;
}

// Inputs: 0 Start, 1 Enable, 2 Reset (BOOL), 3 Speed (INT), 4 Delay (TIME),
// 5 SP (LREAL), 6 Limit (INT). Outputs: 0 Motor (BOOL), 1 Count (INT),
// 2 Level (LREAL), 3 Elapsed (TIME). Temps: 0 Flag (BOOL).
//   coils 0 Start, 1 Enable, 4 Reset (2 and 3 free)
//   discrete inputs 0 Motor, 1 Flag
//   holding registers 0 Speed, 1 Delay, 2-3 SP, 10 Limit (4 to 9 free)
//   input registers 0 Count, 1-2 Level, 3 Elapsed
inline std::shared_ptr<const sender::ProgramShape> test_shape() {
  using sender::IoTable;
  using sender::IoType;
  using sender::VariableKind;
  auto shape = std::make_shared<sender::ProgramShape>();
  shape->program = "MOTOR.y7";
  shape->inputs = {{"Start", "BOOL", IoType::BOOL}, {"Enable", "BOOL", IoType::BOOL}, {"Reset", "BOOL", IoType::BOOL},
                   {"Speed", "INT", IoType::INT},   {"Delay", "TIME", IoType::TIME},  {"SP", "LREAL", IoType::LREAL},
                   {"Limit", "INT", IoType::INT}};
  shape->outputs = {{"Motor", "BOOL", IoType::BOOL},
                    {"Count", "INT", IoType::INT},
                    {"Level", "LREAL", IoType::LREAL},
                    {"Elapsed", "TIME", IoType::TIME}};
  shape->temps = {{"Flag", "BOOL", IoType::BOOL}};
  shape->map.program = "MOTOR.y7";
  shape->map.entries = {
      map_entry(IoTable::coil, 0, "Start", VariableKind::input, IoType::BOOL, 0),
      map_entry(IoTable::coil, 1, "Enable", VariableKind::input, IoType::BOOL, 1),
      map_entry(IoTable::coil, 4, "Reset", VariableKind::input, IoType::BOOL, 2),
      map_entry(IoTable::discrete_input, 0, "Motor", VariableKind::output, IoType::BOOL, 0),
      map_entry(IoTable::discrete_input, 1, "Flag", VariableKind::temp, IoType::BOOL, 0),
      map_entry(IoTable::holding_register, 0, "Speed", VariableKind::input, IoType::INT, 3),
      map_entry(IoTable::holding_register, 1, "Delay", VariableKind::input, IoType::TIME, 4),
      map_entry(IoTable::holding_register, 2, "SP", VariableKind::input, IoType::LREAL, 5),
      map_entry(IoTable::holding_register, 10, "Limit", VariableKind::input, IoType::INT, 6),
      map_entry(IoTable::input_register, 0, "Count", VariableKind::output, IoType::INT, 1),
      map_entry(IoTable::input_register, 1, "Level", VariableKind::output, IoType::LREAL, 2),
      map_entry(IoTable::input_register, 3, "Elapsed", VariableKind::output, IoType::TIME, 3),
  };
  return shape;
}

// Start 1, Enable 0, Reset 7 (any non-zero is TRUE), Speed -2, Delay 70000
// (beyond a register), SP 12.5, Limit 40000 (beyond an INT); Motor 1,
// Count 300, Level -1.5, Elapsed 1500; Flag 1.
inline sender::PublishedValues test_values() {
  return {{1, 0, 7, -2, 70000, 12.5, 40000}, {1, 300, -1.5, 1500}, {1}, {}};
}

}  // namespace zelta::testing_support
