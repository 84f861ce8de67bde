// SPDX-License-Identifier: Apache-2.0
#include "tools/y7test/plan.h"

#include <charconv>

#include "core/literal.h"

namespace zelta::y7test {

namespace {

// Returns the first item with exactly this name, compared case-sensitively, or nullptr when there
// is none.
const Item* find_item(const std::vector<Item>& items, const std::string& name) {
  for (const Item& item : items) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

// An item already watched keeps its index. A new one is appended, so indices handed to checks
// planned earlier stay valid.
int watch(Plan& plan, const Item& item) {
  for (std::size_t i = 0; i < plan.watched.size(); ++i) {
    if (plan.watched[i].name == item.name) return static_cast<int>(i);
  }
  plan.watched.push_back(item);
  return static_cast<int>(plan.watched.size()) - 1;
}

// The text as a number of the item's type (TIME in milliseconds); false when
// the type refuses it.
bool literal_value(const Item& item, const std::string& text, double& value) {
  // The item's type decides how the text is normalised, and an error marker in the result means
  // the type refuses the text.
  const std::string normalised = normalise_literal(item.type, text);
  if (is_error_marker(normalised)) return false;
  value = parse_number(normalised);
  return true;
}

// Collects an error for each bad line instead of stopping, so one planning pass reports every
// problem in the file. It keeps references to the items and the plan.
class Planner {
 public:
  Planner(const std::vector<Item>& items, Plan& plan) : items_(items), plan_(plan) {}

  void plan_case(const Case& c) {
    // There is one slot per step from 0 to last_step, so a setting is placed by indexing with its
    // step, which must lie in that range.
    PlannedCase planned{&c, std::vector<std::vector<InputSetting>>(static_cast<std::size_t>(c.last_step) + 1), {}};
    for (const Setting& s : c.settings) {
      const Item* item = find_item(plan_.inputs, s.item);
      if (!item) {
        // A name that is an output or a temp gets a different message from a name the scheme does
        // not have at all.
        fail(s.line, find_item(items_, s.item) ? s.item + " is no input of the scheme; only inputs are set"
                                               : "the scheme has no input " + s.item);
        continue;
      }
      // The text is kept for plug-ins, and literal_value fills in the number for compiled code.
      InputSetting setting{item->index, s.text, 0};
      if (!literal_value(*item, s.text, setting.value)) {
        fail(s.line, "\"" + s.text + "\" is no " + item->type + " value for " + s.item);
        continue;
      }
      planned.settings[static_cast<std::size_t>(s.step)].push_back(std::move(setting));
    }
    for (const Expectation& e : c.expectations) {
      // A check that fails to plan is dropped, but the case itself is still planned.
      if (const std::optional<PlannedCheck> check = plan_check(e)) planned.checks.push_back(*check);
    }
    plan_.cases.push_back(std::move(planned));
  }

  // Because it can only be called on an rvalue, the errors are moved out once, after planning.
  std::vector<ReadError> errors() && { return std::move(errors_); }

 private:
  void fail(int line, std::string message) { errors_.push_back({line, std::move(message)}); }

  std::optional<PlannedCheck> plan_check(const Expectation& e) {
    const Item* item = find_item(items_, e.item);
    if (!item) {
      fail(e.line, "the scheme has no item " + e.item);
      return std::nullopt;
    }
    const Kind kind = kind_of(*item);
    const bool window = e.check == Check::kRises || e.check == Check::kStays;
    if (window && kind != Kind::kBool) {
      fail(e.line, e.item + " is " + item->type + "; rises and stays are for BOOL items");
      return std::nullopt;
    }
    // The tolerance check is decided by the type name, not by Kind, so only LREAL and REAL pass.
    if (e.check == Check::kWithin && item->type != "LREAL" && item->type != "REAL") {
      fail(e.line, e.item + " is " + item->type + "; a tolerance is for LREAL and REAL items");
      return std::nullopt;
    }
    // watch runs before the value is parsed, so an item whose expected text is refused still stays
    // in the watched list.
    PlannedCheck check{&e, watch(plan_, *item), 0};
    if (!literal_value(*item, e.text, check.expected)) {
      fail(e.line, "\"" + e.text + "\" is no " + item->type + " value for " + e.item);
      return std::nullopt;
    }
    return check;
  }

  const std::vector<Item>& items_;
  Plan& plan_;
  std::vector<ReadError> errors_;
};

}  // namespace

Kind kind_of(const Item& item) {
  if (item.type == "BOOL") return Kind::kBool;
  if (item.type == "TIME") return Kind::kTime;
  return Kind::kNumber;
}

// Items come as inputs, then outputs, then temps, and each index is the item's position within its
// own table.
std::vector<Item> items_of(const Scheme& scheme) {
  std::vector<Item> items;
  auto add = [&](const auto& records, Table table) {
    for (std::size_t i = 0; i < records.size(); ++i) {
      items.push_back({scheme.name(records[i].name), scheme.name(records[i].type), table, static_cast<int>(i)});
    }
  };
  add(scheme.inputs, Table::kInput);
  add(scheme.outputs, Table::kOutput);
  add(scheme.temps, Table::kTemp);
  return items;
}

std::vector<ReadError> make_plan(const TestFile& file, const std::vector<Item>& items, Plan& plan) {
  // The plan is reset first, so a Plan object can be reused.
  plan = Plan{};
  for (const Item& item : items) {
    if (item.table == Table::kInput) plan.inputs.push_back(item);
  }
  Planner planner(items, plan);
  for (const Case& c : file.cases) planner.plan_case(c);
  return std::move(planner).errors();
}

std::string value_text(Kind kind, double value) {
  if (kind == Kind::kBool) return value != 0 ? "TRUE" : "FALSE";
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  const std::string number(text, result.ptr);
  return kind == Kind::kTime ? "T#" + number + "ms" : number;
}

}  // namespace zelta::y7test
