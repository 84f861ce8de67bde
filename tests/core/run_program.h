// SPDX-License-Identifier: Apache-2.0
// Runs a built program as a user would and collects what it printed.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"

namespace zelta::testing_support {

struct ProgramRun {
  int exit_code = -1;
  std::string out;  // standard output; standard error too when asked for
};

// The folder the programs are built into.
inline std::string bin_dir() {
  const char* dir = std::getenv("ZELTA_BIN_DIR");
  return dir ? dir : "";
}

// command: the shell command line, the program named by its full path.
inline ProgramRun run_program(const std::string& command) {
  ProgramRun run;
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> chunk;
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) run.out.append(chunk.data(), n);
  const int status = ::pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Runs the built program with the words, each quoted so that it arrives
// whole; prefix is shell text put before it (a ulimit, say).
inline ProgramRun run_built(const std::string& program, const std::vector<std::string>& words,
                            const std::string& prefix = "") {
  std::string command = prefix + platform::shell_word(bin_dir() + "/" + program);
  for (const std::string& word : words) command += " " + platform::shell_word(word);
  return run_program(command + " 2>&1");
}

}  // namespace zelta::testing_support
