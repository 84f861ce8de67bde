// SPDX-License-Identifier: Apache-2.0
// zelta-cli run as a user runs it, for the command-line tests.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "tests/core/run_program.h"

namespace zelta::editor::testing {

inline std::string text_of(const std::string& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

struct CliRun {
  int exit_code;
  std::string out, err;
};

// The user's own configuration folder is the test's "xdg": without a
// Zelta.cfg there, the one the build writes beside the programs is read.
inline CliRun cli(const std::string& args) {
  const auto run = testing_support::run_program("XDG_CONFIG_HOME=\"$PWD/xdg\" " + testing_support::bin_dir() +
                                                "/zelta-cli " + args + " 2>stderr.txt");
  return {run.exit_code, run.out, text_of("stderr.txt")};
}

}  // namespace zelta::editor::testing
