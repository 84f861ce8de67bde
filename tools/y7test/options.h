// SPDX-License-Identifier: Apache-2.0
// The command line of y7test.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/exit_status.h"
#include "tools/y7test/test_file.h"

namespace zelta::y7test {

struct Options {
  std::optional<Engine> engine;  // -p: overrides every file's engine
  std::string junit;             // --junit FILE
  std::string pattern;           // -k: only the cases whose name holds it
  std::vector<std::string> files;
  bool help = false;
  bool version = false;
};

// y7test exits with kExitOk when no case failed, kExitFailure when one did,
// and kExitUsage for a bad command line, a test file that cannot be read or
// planned, or a report that cannot be written.
std::optional<Options> parse_options(int argc, char** argv, std::string& error);

const char* usage();

}  // namespace zelta::y7test
