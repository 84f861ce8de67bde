// SPDX-License-Identifier: Apache-2.0
// One simulation of the scripted plug-in: the scheme shared by the host's
// calls and the script thread, the console, and the handshake between the
// script's waits and the host's steps. One mutex guards the scheme and the
// handshake, so an evaluation and a script's assignment never overlap;
// waits use condition variables.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "plugins/basra/console.h"
#include "plugins/basra/shell_commands.h"
#include "plugins/lumo/sim_scheme.h"

namespace zelta::basra {

// The step handshake: idle; the script waits for the host's first step;
// stepping has begun.
enum class Handshake { kIdle = 0, kScriptWaits = 1, kStepping = 2 };

// How long the host waits for the script: a load for its scheme, a step for
// its first wait.
constexpr int kScriptTimeoutMs = 10000;

class ScriptSession {
 public:
  explicit ScriptSession(int script_timeout_ms = kScriptTimeoutMs) : script_timeout_ms_(script_timeout_ms) {}
  ~ScriptSession();
  ScriptSession(const ScriptSession&) = delete;
  ScriptSession& operator=(const ScriptSession&) = delete;

  // Host side: every call from one host thread at a time.

  // Ends what runs, takes the console and shows the banner.
  void start(std::unique_ptr<Console> console);
  // Starts the script thread on the script file and waits until the script
  // has built a scheme: 0, 5 when it could not be loaded, or when the script
  // ends or the time runs out first.
  int load(const std::string& script);
  // Waits for the script's first wait, then evaluates: 0, 1 when a block
  // failed or the script reached no wait in time, -1 without a scheme.
  int step();
  // Ends the script, its shell command and the console and frees the scheme.
  void stop();

  // Runs `use` on the scheme under the lock; `none` without a scheme.
  template <class Result, class Use>
  Result with_scheme(Result none, Use use) {
    std::lock_guard lock(mutex_);
    return scheme_ ? use(*scheme_) : none;
  }
  double step_period();

  // Script side (the environment of the script thread).
  class Environment;

 private:
  void thread_main(std::string script);
  void end_thread();
  void run_script_named(const std::string& name);
  void write(std::string_view text);
  void report_timeout(const char* what_the_script_did_not);

  const int script_timeout_ms_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::unique_ptr<lumo::SimScheme> scheme_;
  double period_ = 0;
  bool scheme_built_ = false;
  std::uint16_t load_status_ = 0;
  Handshake handshake_ = Handshake::kIdle;
  double base_ms_ = 0;  // the process clock when stepping began
  bool script_running_ = false;
  std::atomic<bool> stop_ = false;  // written under the lock, read without it per token

  std::unique_ptr<Console> console_;
  ShellCommands shell_;
  std::thread thread_;
};

}  // namespace zelta::basra
