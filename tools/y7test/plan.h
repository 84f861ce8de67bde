// SPDX-License-Identifier: Apache-2.0
// A test file's cases resolved against its scheme: the items they name found
// with their types, every value text turned into the number an engine shows.
#pragma once

#include <string>
#include <vector>

#include "core/scheme.h"
#include "tools/y7test/test_file.h"

namespace zelta::y7test {

enum class Table { kInput, kOutput, kTemp };

struct Item {
  std::string name;
  std::string type;
  Table table = Table::kInput;
  int index = 0;  // within its table
};

// How an item's numbers compare and read: BOOL by truth, TIME in milliseconds.
enum class Kind { kBool, kTime, kNumber };
Kind kind_of(const Item& item);

// An input set before a step: the text for a plug-in, and its number (TIME in
// milliseconds) for compiled code.
struct InputSetting {
  int input = 0;  // index into the scheme's inputs
  std::string text;
  double value = 0;
};

struct PlannedCheck {
  const Expectation* source = nullptr;
  int watched = 0;  // index into Plan::watched
  double expected = 0;
};

struct PlannedCase {
  const Case* source = nullptr;
  std::vector<std::vector<InputSetting>> settings;  // per step 0..last_step
  std::vector<PlannedCheck> checks;
};

struct Plan {
  std::vector<Item> inputs;   // every input of the scheme
  std::vector<Item> watched;  // the items the checks read, each once
  std::vector<PlannedCase> cases;
};

// The items of a scheme, in its tables' order.
std::vector<Item> items_of(const Scheme& scheme);

// Plans the cases of FILE against ITEMS; the errors name the lines.
std::vector<ReadError> make_plan(const TestFile& file, const std::vector<Item>& items, Plan& plan);

// An item's number as a test shows it: TRUE, 12.5, T#2000ms.
std::string value_text(Kind kind, double value);

}  // namespace zelta::y7test
