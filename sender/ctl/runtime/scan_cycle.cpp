// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/scan_cycle.h"

#include "platform/realtime.h"
#include "plugins/runa/cycle.h"
#include "plugins/runa/function_blocks.h"
#include "sender/ctl/runtime/item_values.h"

namespace zelta::sender {

namespace {

// Above ordinary real-time work, below the kernel's own threads.
constexpr int kCyclePriority = 50;

// now_ns is the monotonic reading the loop woke at, cut to whole milliseconds and folded with
// kMsPerDay, so the value wraps back to 0 each time a day's worth of milliseconds has passed on
// that clock.
std::uint32_t time_of_day_ms(std::int64_t now_ns) {
  return static_cast<std::uint32_t>((now_ns / 1'000'000) % runa::kMsPerDay);
}

// values ends up the same length as items, slot for slot; an empty item cell publishes 0.0 rather
// than being skipped, so indexes stay aligned with the program's tables.
void read_items(const runa::Cells& cells, const std::vector<runa::ItemCell>& items, std::vector<double>& values) {
  values.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    values[i] = items[i] ? outside_value(items[i]->type, cells.read(*items[i])) : 0.0;
  }
}

}  // namespace

// started_ is set before the thread exists, so from here on hand_over leaves the take-over to the
// cycle thread instead of doing it on the caller's.
void ScanCycle::start() {
  if (thread_.joinable()) return;
  started_ = true;
  thread_ = std::thread([this] { loop(); });
}

// quit_ is set under the hand-over mutex and taken_ is woken so that a hand_over blocked waiting
// for room sees it and retires its program instead of waiting forever.
void ScanCycle::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(hand_over_mutex_);
    quit_ = true;
  }
  taken_.notify_all();
  thread_.join();
}

// Before start the caller's thread does the take-over itself; after start only the cycle thread
// does, at its next boundary. A program handed over while quitting is never run and goes straight
// to the retired list.
void ScanCycle::hand_over(std::unique_ptr<LoadedProgram> program, StateTransfer transfer, std::uint32_t version) {
  std::unique_lock lock(hand_over_mutex_);
  taken_.wait(lock, [this] { return !has_pending_ || quit_; });
  if (quit_) {
    retired_.push_back(std::move(program));
    return;
  }
  pending_ = Pending{std::move(program), std::move(transfer), version};
  has_pending_ = true;
  if (!started_) {
    // Before the first cycle, whoever loads takes the program over.
    lock.unlock();
    take_over();
  }
}

// The retired programs are freed on the caller's thread, keeping that cost out of the cycle.
std::vector<std::unique_ptr<LoadedProgram>> ScanCycle::take_retired() {
  std::lock_guard lock(hand_over_mutex_);
  return std::move(retired_);
}

void ScanCycle::run(bool running) { running_ = running; }

// Each field is copied under report_mutex_ so one report never mixes two versions' values.
CycleReport ScanCycle::report() const {
  CycleReport report;
  std::lock_guard lock(report_mutex_);
  report.has_program = shape_ != nullptr;
  report.running = running_;
  report.shape = shape_;
  report.version = version_;
  report.digest = digest_;
  report.statistics = statistics_;
  report.lateness_p50_ns = lateness_.percentile_ns(0.5);
  report.lateness_p99_ns = lateness_.percentile_ns(0.99);
  report.lateness_max_ns = lateness_.max_ns();
  report.version_started_ns = version_started_ns_;
  return report;
}

// Deadlines are absolute, so sleep jitter does not accumulate. Example with a 10 ms period: the
// deadline is 100 ms and the work ends at 125 ms; the deadline moves to 110, which is an overrun,
// and then gains (125−110)/10+1 = 2 periods to reach 130, so the wake at 120 is skipped rather
// than run late.
void ScanCycle::loop() {
  if (options_.realtime) platform::make_thread_realtime(kCyclePriority);
  const std::int64_t period = options_.period_ns;
  std::int64_t deadline = platform::monotonic_ns() + period;
  while (!quit_.load(std::memory_order_relaxed)) {
    platform::sleep_until_ns(deadline);
    const std::int64_t woke = platform::monotonic_ns();
    const std::int64_t lateness = woke - deadline;
    // An unlocked acquire check keeps the mutex off the common path; take_over then takes the lock
    // and reads the pending program.
    if (has_pending_.load(std::memory_order_acquire)) take_over();
    const bool runs = current_ && running_.load(std::memory_order_relaxed);
    if (runs) {
      run_step(woke);
    } else if (current_ && !outputs_safe_) {
      hold_outputs_safe();
    }
    const std::int64_t done = platform::monotonic_ns();
    deadline += period;
    const bool overrun = done > deadline;
    if (overrun) deadline += ((done - deadline) / period + 1) * period;
    if (runs) record(lateness, done - woke, overrun);
  }
  // On the way out, the last published outputs are zeros.
  if (current_) hold_outputs_safe();
}

// The state is copied from the running program into the new one before the switch, so the first
// published values already carry it over. The old program is put on the retired list rather than
// destroyed here.
void ScanCycle::take_over() {
  Pending pending;
  {
    std::lock_guard lock(hand_over_mutex_);
    pending = std::move(pending_);
    pending_ = Pending{};
    has_pending_ = false;
  }
  taken_.notify_all();
  if (current_) apply_state(pending.transfer, *current_, *pending.program);
  std::unique_ptr<LoadedProgram> old = std::move(current_);
  current_ = std::move(pending.program);
  outputs_safe_ = false;
  read_items(current_->cells, current_->program.inputs, values_.inputs);
  read_items(current_->cells, current_->program.outputs, values_.outputs);
  read_items(current_->cells, current_->program.temps, values_.temps);
  read_items(current_->cells, current_->pin_cells, values_.pins);
  image_.install(current_->shape, values_);
  {
    std::lock_guard lock(report_mutex_);
    shape_ = current_->shape;
    version_ = pending.version;
    digest_ = current_->digest;
    // Stays 0 until run_step runs this version's first cycle.
    version_started_ns_ = 0;
  }
  if (old) {
    std::lock_guard lock(hand_over_mutex_);
    retired_.push_back(std::move(old));
  }
}

// Inputs written since the last cycle are stored before the step, so the program sees them in this
// very cycle.
void ScanCycle::run_step(std::int64_t now_ns) {
  LoadedProgram& program = *current_;
  written_.clear();
  image_.take_written(written_);
  for (const auto& [index, value] : written_) {
    const runa::ItemCell& cell = program.program.inputs[static_cast<std::size_t>(index)];
    if (cell) program.cells.store(*cell, stored_value(cell->type, value));
  }
  runa::run_cycle(program.flat, program.cells, time_of_day_ms(now_ns));
  outputs_safe_ = false;
  publish();
  if (version_started_ns_ == 0) {
    std::lock_guard lock(report_mutex_);
    version_started_ns_ = now_ns;
  }
}

// Only output cells are zeroed; inputs and temps keep their values.
void ScanCycle::hold_outputs_safe() {
  LoadedProgram& program = *current_;
  for (const runa::ItemCell& cell : program.program.outputs) {
    if (cell) program.cells.store(*cell, 0);
  }
  outputs_safe_ = true;
  publish();
}

void ScanCycle::publish() {
  const LoadedProgram& program = *current_;
  read_items(program.cells, program.program.inputs, values_.inputs);
  read_items(program.cells, program.program.outputs, values_.outputs);
  read_items(program.cells, program.program.temps, values_.temps);
  read_items(program.cells, program.pin_cells, values_.pins);
  image_.publish(values_);
}

void ScanCycle::record(std::int64_t lateness_ns, std::int64_t work_ns, bool overrun) {
  std::lock_guard lock(report_mutex_);
  lateness_.add(lateness_ns);
  statistics_.add_cycle(work_ns);
  if (overrun) ++statistics_.overruns;
}

}  // namespace zelta::sender
