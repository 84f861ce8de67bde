// SPDX-License-Identifier: Apache-2.0
// A program behind the controller for the tests and fuzz targets: a status
// the test sets, a list of items, the pins of its blocks, and a record of what peers asked of it.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "sender/protocol/controller_status.h"

namespace zelta::testing_support {

// Tests set current, items and pins before a call, and afterwards read asked, pin_asks, forced and
// runs to see what the peers asked for.
class FakeTarget final : public sender::ControlTarget {
 public:
  sender::ControllerStatus status() const override { return current; }

  // An empty list returns every item. Otherwise each name is looked up in input, then output, then
  // temp, and the first hit is taken, so "SPEED" yields the INT input and not the LREAL output.
  // Unknown names are skipped, so the answer can be shorter than the request.
  std::vector<sender::ItemValue> values(const std::vector<std::string>& names) const override {
    asked.push_back(names);
    if (names.empty()) return items;
    std::vector<sender::ItemValue> found;
    for (const std::string& name : names) {
      for (const sender::ItemTable table :
           {sender::ItemTable::input, sender::ItemTable::output, sender::ItemTable::temp}) {
        const auto item = std::find_if(items.begin(), items.end(), [&](const sender::ItemValue& candidate) {
          return candidate.table == table && candidate.name == name;
        });
        if (item == items.end()) continue;
        found.push_back(*item);
        break;
      }
    }
    return found;
  }

  std::vector<std::vector<sender::PinValue>> pin_values() const override {
    ++pin_asks;
    return pins;
  }

  // An input takes any text but "bad" (which stands for no literal of its type).
  sender::ForceResult force(std::string_view name, std::string_view text) override {
    // The call is recorded before any check, so even refused forces appear in forced.
    forced.emplace_back(name, text);
    if (current.state == sender::ProgramState::no_program) return sender::ForceResult::no_program;
    const auto input = std::find_if(items.begin(), items.end(), [&](const sender::ItemValue& item) {
      return item.table == sender::ItemTable::input && item.name == name;
    });
    if (input == items.end()) return sender::ForceResult::unknown_input;
    if (text == "bad") return sender::ForceResult::bad_value;
    // The stored text changes, so a later values() call returns the forced value.
    input->text = text;
    return sender::ForceResult::ok;
  }

  void run(bool running) override {
    runs.push_back(running);
    current.state = running ? sender::ProgramState::running : sender::ProgramState::stopped;
  }

  sender::ControllerStatus current{
      sender::ProgramState::running, "MOTOR.y7", 3, 0x0123456789ABCDEFULL, 123456789012ULL, 10000, 125, 2500, 130, 7, 1,
      "unknown block type PID2"};
  std::vector<sender::ItemValue> items{{sender::ItemTable::input, "START", "BOOL", "FALSE"},
                                       {sender::ItemTable::input, "SPEED", "INT", "0"},
                                       {sender::ItemTable::output, "MOTOR", "BOOL", "TRUE"},
                                       {sender::ItemTable::output, "SPEED", "LREAL", "1.5"},
                                       {sender::ItemTable::temp, "T1", "TIME", "T#2s"}};
  // One vector per block: the second block has no pins, and the third ends with a pin whose type
  // and text are both empty.
  std::vector<std::vector<sender::PinValue>> pins{
      {{"INT", "3"}, {"BOOL", "FALSE"}}, {}, {{"TIME", "T#0.500s"}, {"", ""}}};
  // These are mutable because the const overrides values() and pin_values() must still record each
  // call.
  mutable std::vector<std::vector<std::string>> asked;
  mutable int pin_asks = 0;
  std::vector<std::pair<std::string, std::string>> forced;
  std::vector<bool> runs;
};

}  // namespace zelta::testing_support
