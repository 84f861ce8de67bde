// SPDX-License-Identifier: Apache-2.0
#include "plugins/basra/script_session.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <new>

#include "platform/clock.h"
#include "plugins/basra/basic_interpreter.h"
#include "plugins/basra/console_commands.h"
#include "plugins/basra/scheme_items.h"
#include "plugins/basra/script_file.h"
#include "plugins/shp/shp.h"

namespace zelta::basra {

namespace {

constexpr const char* kBanner =
    "LUMO-BASIC v1.0\n"
    "Zelta: сценарий на BASIC ведёт схему в реальном времени\n"
    "\n";

using Milliseconds = std::chrono::duration<double, std::milli>;

}  // namespace

// Gives the script thread the session's state. Every scheme access and handshake change takes
// s_.mutex_, and each change notifies changed_, which load(), step() and end_thread() wait on.
class ScriptSession::Environment : public ScriptEnvironment {
 public:
  explicit Environment(ScriptSession& session) : s_(session) {}

  void write(std::string_view text) override { s_.write(text); }

  std::optional<std::string> read_line() override {
    // The stop check comes first, so a stop ends reading even when a line is typed. With no
    // console there is no input.
    if (stop_requested() || !s_.console_) return std::nullopt;
    return s_.console_->read_line();
  }

  bool stop_requested() override { return s_.stop_; }

  void run_shell(const std::string& command) override {
    if (s_.console_) s_.shell_.run(command, s_.console_->input(), s_.console_->output());
  }

  void pause(double seconds) override {
    // The negated test also returns at once for NaN, as well as for zero and negative durations.
    if (!(seconds > 0)) return;
    std::unique_lock lock(s_.mutex_);
    // Capped at 1e9 seconds so the millisecond count stays finite. The stop_ predicate lets
    // end_thread's notify end the pause, and a spurious wakeup waits again.
    s_.changed_.wait_for(lock, Milliseconds(std::min(seconds, 1e9) * 1000), [this] { return s_.stop_.load(); });
  }

  std::tm local_time() override {
    const std::time_t now = std::time(nullptr);
    // localtime_r writes into this local struct instead of a buffer shared between threads.
    std::tm local{};
    ::localtime_r(&now, &local);
    return local;
  }

  void load_scheme(const std::string& load_name, double period) override {
    // Built outside the lock, so the host's step() and with_scheme keep using the old scheme
    // meanwhile.
    std::unique_ptr<lumo::SimScheme> sim;
    std::uint16_t status = 0;
    try {
      sim = std::make_unique<lumo::SimScheme>();
      status = lumo::build_sim_scheme(*sim, load_name);
    } catch (const std::bad_alloc&) {
      // An allocation failure counts as a nonzero status, so load() reports a failed load.
      status = 1;
    }
    // The host sees the old scheme until the new one replaces it, never a
    // moment without one.
    std::lock_guard lock(s_.mutex_);
    // A failed build leaves no scheme, and step() then returns kNoSimulation until a later load
    // succeeds.
    s_.scheme_ = status == 0 ? std::move(sim) : nullptr;
    s_.handshake_ = Handshake::kIdle;
    s_.period_ = period;
    s_.load_status_ = status;
    // Set even on failure, so the waiting load() returns at once with kLoadFailed.
    s_.scheme_built_ = true;
    s_.changed_.notify_all();
  }

  bool set_item(const std::string& name, double value) override {
    std::lock_guard lock(s_.mutex_);
    // Found and written under the lock, so the host's evaluate() never sees a half-done
    // assignment.
    double* item = s_.scheme_ ? find_item(*s_.scheme_, name) : nullptr;
    if (item) *item = value;
    return item != nullptr;
  }

  std::optional<double> item(const std::string& name) override {
    std::lock_guard lock(s_.mutex_);
    const double* item = s_.scheme_ ? find_item(*s_.scheme_, name) : nullptr;
    return item ? std::optional<double>(*item) : std::nullopt;
  }

  void wait(double seconds) override {
    std::unique_lock lock(s_.mutex_);
    // Only the first wait after a load does the handshake. The message is written with the lock
    // released, so a slow console does not hold up the host.
    if (s_.handshake_ == Handshake::kIdle) {
      lock.unlock();
      write("Wait for 'Start'\n");
      lock.lock();
      s_.handshake_ = Handshake::kScriptWaits;
      s_.changed_.notify_all();
      s_.changed_.wait(lock, [this] { return s_.stop_ || s_.handshake_ == Handshake::kStepping; });
      // The base is read when the script wakes, after step() set kStepping.
      s_.base_ms_ = platform::process_clock_ms();
    }
    // The time is counted from the host's first step, not from this wait.
    const double until = s_.base_ms_ + seconds * 1000;
    // Example: base 1000 ms and wait(2.5) give until = 3500. Each pass sleeps for the rest, or
    // until a notify, and then rereads the clock.
    for (double now; !s_.stop_ && (now = platform::process_clock_ms()) < until;) {
      s_.changed_.wait_for(lock, Milliseconds(std::min(until - now, 1e9)));
    }
  }

 private:
  ScriptSession& s_;
};

ScriptSession::~ScriptSession() { stop(); }

void ScriptSession::write(std::string_view text) {
  if (console_) console_->write(text);
}

void ScriptSession::report_timeout(const char* what_the_script_did_not) {
  char text[96];
  // %g prints the timeout in seconds, so 10000 ms shows as "10".
  std::snprintf(text, sizeof text, "\nBASIC: the script %s within %g s\n", what_the_script_did_not,
                script_timeout_ms_ / 1000.0);
  write(text);
}

void ScriptSession::start(std::unique_ptr<Console> console) {
  // Ends any running thread and drops the old console first, so two script threads never share one
  // console.
  stop();
  console_ = std::move(console);
  write(kBanner);
}

void ScriptSession::run_script_named(const std::string& name) {
  {
    std::lock_guard lock(mutex_);
    // Set around every run, including the console's run command. load() and step() watch it.
    script_running_ = true;
  }
  Environment env(*this);
  run_script_file(name, env);
  std::lock_guard lock(mutex_);
  script_running_ = false;
  changed_.notify_all();
}

// After the named script the thread stays on the console taking commands, so the thread outlives
// the script load() waited for.
void ScriptSession::thread_main(std::string script) {
  write("run " + script + "\n");
  run_script_named(script);
  Environment env(*this);
  run_commands(env, [this](const std::string& name) { run_script_named(name); });
}

// The order lets join return. stop_ and the notify wake every wait on changed_, interrupt() ends a
// blocked read_line, and shell_.end() ends a running command. After the join the console and shell
// accept work again and stop_ is cleared.
void ScriptSession::end_thread() {
  {
    std::lock_guard lock(mutex_);
    handshake_ = Handshake::kIdle;
    stop_ = true;
    changed_.notify_all();
  }
  if (console_) console_->interrupt();
  shell_.end();
  // No thread has been started before the first load.
  if (thread_.joinable()) thread_.join();
  if (console_) console_->resume();
  shell_.resume();
  std::lock_guard lock(mutex_);
  stop_ = false;
  script_running_ = false;
}

int ScriptSession::load(const std::string& script) {
  end_thread();
  // A console is opened on the first load, or after stop() dropped it.
  if (!console_) start(open_console());
  std::unique_lock lock(mutex_);
  // The old scheme goes before the new thread starts, so step() gives kNoSimulation until the
  // script loads one.
  scheme_.reset();
  scheme_built_ = false;
  handshake_ = Handshake::kIdle;
  // Counted as running before the thread starts, so the wait below cannot
  // take a script that has not begun for one that has ended.
  script_running_ = true;
  thread_ = std::thread(&ScriptSession::thread_main, this, script);
  const bool answered = changed_.wait_for(lock, std::chrono::milliseconds(script_timeout_ms_),
                                          [this] { return scheme_built_ || !script_running_; });
  // A scheme built before the timeout counts even when the script has already ended.
  if (scheme_built_) return load_status_ == 0 ? shp::kOk : shp::kLoadFailed;
  lock.unlock();
  // True when the script ended without a scheme; false when the time ran out.
  if (answered) {
    write("\nBASIC: the script ended without loading a scheme\n");
  } else {
    report_timeout("loaded no scheme");
  }
  return shp::kLoadFailed;
}

int ScriptSession::step() {
  std::unique_lock lock(mutex_);
  if (!scheme_) return shp::kNoSimulation;
  // A script busy before its first wait must not hold the host for ever.
  if (!changed_.wait_for(lock, std::chrono::milliseconds(script_timeout_ms_),
                         [this] { return stop_ || !script_running_ || handshake_ != Handshake::kIdle; })) {
    lock.unlock();
    report_timeout("reached no wait");
    // The handshake stays idle, so the next step waits again.
    return shp::kNotLoaded;
  }
  // Checked again because the wait released the lock, and a failed load_scheme may have removed
  // the scheme meanwhile.
  if (!scheme_) return shp::kNoSimulation;
  // Releases the script's first wait. On later steps the handshake is already kStepping.
  handshake_ = Handshake::kStepping;
  changed_.notify_all();
  // Evaluated under the lock, so set_item and item wait until it ends.
  return lumo::evaluate(*scheme_) ? shp::kOk : shp::kNotLoaded;
}

double ScriptSession::step_period() {
  std::lock_guard lock(mutex_);
  return scheme_ ? period_ : shp::kNoSimulation;
}

void ScriptSession::stop() {
  end_thread();
  // Dropped only after the join in end_thread, so no thread still writes to it.
  console_.reset();
  std::lock_guard lock(mutex_);
  scheme_.reset();
  scheme_built_ = false;
  handshake_ = Handshake::kIdle;
}

}  // namespace zelta::basra
