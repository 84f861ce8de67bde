// SPDX-License-Identifier: Apache-2.0
#include "plugins/basra/shell_commands.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include "platform/command_interpreter.h"

namespace zelta::basra {

void ShellCommands::run(const std::string& line, int input, int output) {
  std::unique_lock lock(mutex_);
  if (refused_) return;
  const pid_t pid = platform::start_command_group(line, input, output);
  if (pid < 0) return;
  running_ = pid;
  lock.unlock();
  // Waited for without reaping it: until it is reaped, its id names its group
  // for end() and no new process can take it.
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {}
  lock.lock();
  leader_ended_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !ending_; });
  running_ = -1;
  leader_ended_ = false;
  lock.unlock();
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
}

void ShellCommands::end(std::chrono::milliseconds grace) {
  std::unique_lock lock(mutex_);
  refused_ = true;
  if (running_ < 0) return;
  ending_ = true;
  ::kill(-running_, SIGTERM);
  ::kill(-running_, SIGCONT);  // a stopped command takes its SIGTERM too
  changed_.wait_for(lock, grace, [this] { return leader_ended_; });
  // What ignores SIGTERM, or outlives the command it was started by.
  ::kill(-running_, SIGKILL);
  ending_ = false;
  changed_.notify_all();
}

void ShellCommands::resume() {
  std::lock_guard lock(mutex_);
  refused_ = false;
}

}  // namespace zelta::basra
