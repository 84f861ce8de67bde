// SPDX-License-Identifier: Apache-2.0
#include "tools/y7test/verdict.h"

#include <cmath>
#include <map>
#include <optional>

namespace zelta::y7test {

namespace {

// A failed check with the step it failed at, used to pick the earliest failure of a case.
struct Failure {
  int step = 0;
  std::string message;
};

// Any nonzero value counts as TRUE.
bool truth(double value) { return value != 0; }

class Judge {
 public:
  Judge(const Plan& plan, const CaseRun& run) : plan_(plan), run_(run) {}

  std::optional<Failure> check(const PlannedCheck& c) const {
    const Expectation& e = *c.source;
    const Item& item = plan_.watched[static_cast<std::size_t>(c.watched)];
    const Kind kind = kind_of(item);
    switch (e.check) {
      case Check::kEquals:
      case Check::kWithin: {
        // A step the engine never showed fails with the engine's own stop message.
        if (!shown(e.step)) return stopped();
        const double actual = value(c, e.step);
        // BOOL items compare by truth, so 2 equals TRUE; other items compare exactly unless a
        // tolerance was given.
        const bool ok = e.check == Check::kWithin ? std::fabs(actual - c.expected) <= e.tolerance
                        : kind == Kind::kBool     ? truth(actual) == truth(c.expected)
                                                  : actual == c.expected;
        if (ok) return std::nullopt;
        std::string expected = value_text(kind, c.expected);
        if (e.check == Check::kWithin) expected += " within " + value_text(Kind::kNumber, e.tolerance);
        return Failure{e.step, "step " + std::to_string(e.step) + ": " + e.item + " expected " + expected +
                                   ", actual " + value_text(kind, actual)};
      }
      case Check::kStays: {
        const bool wanted = e.text == "TRUE";
        // Steps 0 up to last_step - 1: stays FALSE until step 5 checks steps 0 to 4.
        for (int s = 0; s < e.last_step; ++s) {
          if (!shown(s)) return stopped();
          if (truth(value(c, s)) == wanted) continue;
          return Failure{s, "step " + std::to_string(s) + ": " + e.item + " expected to stay " + e.text +
                                " until step " + std::to_string(e.last_step) + ", actual " +
                                value_text(kind, value(c, s))};
        }
        return std::nullopt;
      }
      case Check::kRises: {
        // A rise at s needs step s-1 FALSE and s TRUE, so s starts at 1: between 0 and 3 looks at
        // rises into steps 1, 2 and 3.
        for (int s = std::max(e.step, 1); s <= e.last_step; ++s) {
          if (!shown(s)) return stopped();
          if (!truth(value(c, s - 1)) && truth(value(c, s))) return std::nullopt;
        }
        return Failure{e.last_step, "steps " + std::to_string(e.step) + ".." + std::to_string(e.last_step) + ": " +
                                        e.item + " expected to rise, actual " + history(c)};
      }
    }
    return std::nullopt;
  }

 private:
  // values[0] is step 0, so step N is shown when more than N rows exist.
  bool shown(int step) const { return static_cast<std::size_t>(step) < run_.values.size(); }
  double value(const PlannedCheck& c, int step) const {
    return run_.values[static_cast<std::size_t>(step)][static_cast<std::size_t>(c.watched)];
  }
  Failure stopped() const {
    // The first step not shown is where the engine stopped.
    const int step = static_cast<int>(run_.values.size());
    return {step, "step " + std::to_string(step) + ": " + run_.failure};
  }
  // Where a BOOL item rose, for a rise not where it was wanted.
  std::string history(const PlannedCheck& c) const {
    // The first rise anywhere in the run; with none, the report gives only the value at step 0
    // and, if FALSE, the last shown step.
    for (std::size_t s = 1; s < run_.values.size(); ++s) {
      if (!truth(value(c, static_cast<int>(s) - 1)) && truth(value(c, static_cast<int>(s)))) {
        return "rose at step " + std::to_string(s);
      }
    }
    if (run_.values.empty()) return "nothing shown";
    if (truth(value(c, 0))) return "TRUE from step 0";
    return "FALSE through step " + std::to_string(run_.values.size() - 1);
  }

  const Plan& plan_;
  const CaseRun& run_;
};

}  // namespace

std::string inputs_at(const Plan& plan, const PlannedCase& planned, int step) {
  // Later settings of an input replace earlier ones; the map orders the text by input index, not
  // by setting order.
  std::map<int, std::string> latest;
  // planned.settings is indexed by step; steps beyond its end add nothing.
  for (int s = 0; s <= step && static_cast<std::size_t>(s) < planned.settings.size(); ++s) {
    for (const InputSetting& setting : planned.settings[static_cast<std::size_t>(s)])
      latest[setting.input] = setting.text;
  }
  std::string text;
  for (const auto& [input, value] : latest) {
    if (!text.empty()) text += ", ";
    text += plan.inputs[static_cast<std::size_t>(input)].name + "=" + value;
  }
  return text.empty() ? "none set" : text;
}

Verdict judge(const Plan& plan, const PlannedCase& planned, const CaseRun& run) {
  const Judge judge(plan, run);
  std::optional<Failure> first;
  int line = 0;
  for (const PlannedCheck& c : planned.checks) {
    std::optional<Failure> failure = judge.check(c);
    // Keeps the failure at the smallest step; on a tie the earlier check wins because equal steps
    // are skipped.
    if (!failure || (first && first->step <= failure->step)) continue;
    first = std::move(failure);
    line = c.source->line;
  }
  if (!first) return {};
  // The inputs shown are those in force at the failing step.
  return {false, line, first->message + "; inputs " + inputs_at(plan, planned, first->step)};
}

}  // namespace zelta::y7test
