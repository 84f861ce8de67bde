// The command line of y7test.
#pragma once

#include <optional>
#include <string>
#include <vector>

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

// Exit statuses.
constexpr int kExitPassed = 0;
constexpr int kExitFailed = 1;  // a case failed
constexpr int kExitUsage = 2;   // a bad command line, or a test file that cannot be read or planned

std::optional<Options> parse_options(int argc, char** argv, std::string& error);

const char* usage();

}  // namespace zelta::y7test
