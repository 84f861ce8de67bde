// SPDX-License-Identifier: Apache-2.0
// What the controller tells about its program and lets a peer do to it: the
// status, the values of the running scheme's items, forcing an input, stopping
// and starting. The status and control requests and the online tools speak
// through this, whatever runs behind it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelta::sender {

enum class ProgramState : std::uint8_t {
  no_program = 0,  // MOX.INI names none, or the one it names never loaded
  running = 1,
  stopped = 2,  // by a stop request: outputs are held at 0/FALSE
};

struct ControllerStatus {
  ProgramState state = ProgramState::no_program;
  std::string program;            // "NAME.y7" as MOX.INI names it; empty: none
  std::uint32_t version = 0;      // programs loaded since start-up, the running one counted
  std::uint64_t file_digest = 0;  // of the running scheme file's bytes (scheme_digest)
  std::uint64_t cycles = 0;       // run since start-up
  std::uint32_t period_us = 0;
  std::uint32_t last_cycle_us = 0;  // how long the last cycle's work took
  std::uint32_t max_cycle_us = 0;
  std::uint32_t mean_cycle_us = 0;
  std::uint64_t overruns = 0;     // cycles that did not end within their period
  std::uint32_t load_errors = 0;  // loads refused since start-up
  std::string last_error;         // why the last refused load was refused; empty: none
};

enum class ItemTable : std::uint8_t { input = 0, output = 1, temp = 2 };

// One item of the running scheme and its value as the last cycle left it.
struct ItemValue {
  ItemTable table = ItemTable::input;
  std::string name;  // as the scheme stores it (code page 866)
  std::string type;  // "BOOL", "INT", "LREAL", "TIME"; the type name for others
  std::string text;  // the value as the simulators write it; empty for a type without a value
};

// One output pin of a block of the running scheme and its value as the last
// cycle left it.
struct PinValue {
  std::string type;  // "BOOL", "INT", "LREAL", "TIME"; empty for a pin without a value
  std::string text;  // the value as runa writes it; empty for a pin without a value
};

enum class ForceResult : std::uint8_t {
  ok = 0,
  no_program = 1,
  unknown_input = 2,  // the running scheme has no input of that name
  bad_value = 3,      // the text is no literal of the input's type
};

class ControlTarget {
 public:
  virtual ~ControlTarget() = default;
  virtual ControllerStatus status() const = 0;
  // Every input, output and temp in table order when `names` is empty; else
  // the items of those names, each looked up in inputs, outputs and temps in
  // that order. A name that matches nothing is left out.
  virtual std::vector<ItemValue> values(const std::vector<std::string>& names) const = 0;
  // The output pins of every top-level block of the running scheme, in block
  // order; none from a target that keeps no block values.
  virtual std::vector<std::vector<PinValue>> pin_values() const { return {}; }
  // The input takes the value from the next cycle on and holds it until it is
  // set again, by a force or a Modbus write.
  virtual ForceResult force(std::string_view name, std::string_view text) = 0;
  // Stopping sets every output to 0/FALSE; starting runs the program again
  // with its values as they were.
  virtual void run(bool running) = 0;
};

// FNV-1a, 64 bits: how peers tell whether they hold the file the controller runs.
std::uint64_t scheme_digest(std::string_view bytes);

}  // namespace zelta::sender
