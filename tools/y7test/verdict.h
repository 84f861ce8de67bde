// SPDX-License-Identifier: Apache-2.0
// Judging a case on what an engine showed after each of its steps.
#pragma once

#include <string>
#include <vector>

#include "tools/y7test/plan.h"

namespace zelta::y7test {

// What one engine showed in one case: the numbers of the watched items at
// step 0 (as loaded, after the step-0 inputs) and after every step made.
struct CaseRun {
  std::vector<std::vector<double>> values;  // per step, per watched item
  std::string failure;  // when the engine stopped early: its words, for the step after the last shown
  double seconds = 0;   // what the case took the engine
};

struct Verdict {
  bool passed = true;
  int line = 0;         // the line of the failed expectation
  std::string message;  // the step, the item, the expected and actual value, the inputs then
};

Verdict judge(const Plan& plan, const PlannedCase& planned, const CaseRun& run);

// The inputs set up to and including STEP, as "Start=TRUE, Stop=FALSE".
std::string inputs_at(const Plan& plan, const PlannedCase& planned, int step);

}  // namespace zelta::y7test
