// SPDX-License-Identifier: Apache-2.0
// What y7test found: per test file, the outcome of every case it ran.
#pragma once

#include <string>
#include <vector>

namespace zelta::y7test {

enum class Outcome { kPassed, kFailed, kSkipped };

struct CaseResult {
  std::string name;
  int line = 0;  // the line that the message is about (the case's own when it passed)
  Outcome outcome = Outcome::kPassed;
  std::string message;  // why it failed or was skipped
  double seconds = 0;
};

struct FileResult {
  std::string file;    // as given on the command line
  std::string engine;  // the engine it ran on
  std::vector<CaseResult> cases;
};

}  // namespace zelta::y7test
