// SPDX-License-Identifier: Apache-2.0
// What y7test asks of an engine: run every planned case of one scheme and
// show the watched items after each step.
#pragma once

#include <string>
#include <vector>

#include "tools/y7test/verdict.h"

namespace zelta::y7test {

// The scheme under test and where an engine may leave its files.
struct Target {
  std::string scheme;      // the scheme file, absolute
  std::string folder;      // its folder, where its block types are looked up
  std::string class_name;  // the class y7comp names it
  double period_ms = 100;
  std::string work_folder;  // a fresh folder, removed after the run
};

enum class RunStatus {
  kRan,
  kSkipped,  // the engine cannot run this scheme (lumo and function blocks, y7comp's refusals)
  kError,    // the engine could not be used at all
};

struct EngineRun {
  RunStatus status = RunStatus::kRan;
  std::string reason;         // why skipped, or what went wrong
  std::vector<CaseRun> runs;  // per planned case, when it ran
};

}  // namespace zelta::y7test
