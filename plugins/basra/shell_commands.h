// SPDX-License-Identifier: Apache-2.0
// The shell commands of a script and of its console, one at a time, each in
// a process group of its own, so that a stop ends a command with everything
// it started instead of waiting for it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace zelta::basra {

// How long a command may take to end on SIGTERM before SIGKILL ends it.
constexpr std::chrono::milliseconds kShellGrace{500};

class ShellCommands {
 public:
  // Runs the line through the command interpreter on these descriptors and
  // waits for it; runs nothing after end() until resume().
  void run(const std::string& line, int input, int output);
  // From another thread: ends the command that runs (SIGTERM, then SIGKILL
  // after `grace`) and refuses later ones.
  void end(std::chrono::milliseconds grace = kShellGrace);
  void resume();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  pid_t running_ = -1;         // the group of the command that runs
  bool leader_ended_ = false;  // it has ended but is not reaped yet
  bool ending_ = false;        // end() is signalling its group
  bool refused_ = false;
};

}  // namespace zelta::basra
