// SPDX-License-Identifier: Apache-2.0
// The scan cycle: one thread that, at a fixed period on absolute deadlines,
// takes the inputs written to the process image, runs one step of the program
// and publishes its items and block pins. A new version of the program is
// taken over at a cycle boundary. A cycle that ends past its next deadline is
// an overrun: it is counted and the deadlines it missed are skipped, never
// made up in a burst. The thread does no I/O: others read what it counts.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "sender/ctl/process_image.h"
#include "sender/ctl/runtime/cycle_statistics.h"
#include "sender/ctl/runtime/loaded_program.h"
#include "sender/ctl/runtime/state_transfer.h"

namespace zelta::sender {

struct ScanCycleOptions {
  std::int64_t period_ns = 10'000'000;
  // Real-time scheduling when the process may have it.
  bool realtime = true;
};

// What the cycle shows of itself.
struct CycleReport {
  bool has_program = false;
  bool running = true;  // false: stopped, outputs held at 0/FALSE
  std::shared_ptr<const ProgramShape> shape;
  std::uint32_t version = 0;
  std::uint64_t digest = 0;
  CycleStatistics statistics;
  std::int64_t lateness_p50_ns = 0;
  std::int64_t lateness_p99_ns = 0;
  std::int64_t lateness_max_ns = 0;
  // When the running version ran its first cycle, on the monotonic clock;
  // 0 before it has.
  std::int64_t version_started_ns = 0;
};

class ScanCycle {
 public:
  ScanCycle(ProcessImage& image, ScanCycleOptions options) : image_(image), options_(options) {}
  ~ScanCycle() { stop(); }
  ScanCycle(const ScanCycle&) = delete;
  ScanCycle& operator=(const ScanCycle&) = delete;

  void start();
  // Sets the outputs to 0/FALSE and publishes them; the thread ends.
  void stop();

  // The program runs from the next cycle boundary on, taking over what
  // `transfer` names from the program handed over before it. Waits while an
  // earlier one has not been taken over yet, so that each transfer is applied
  // to the program it was matched against.
  void hand_over(std::unique_ptr<LoadedProgram> program, StateTransfer transfer, std::uint32_t version);

  // Programs replaced at a boundary, to be freed away from the cycle.
  std::vector<std::unique_ptr<LoadedProgram>> take_retired();

  void run(bool running);

  CycleReport report() const;

 private:
  struct Pending {
    std::unique_ptr<LoadedProgram> program;
    StateTransfer transfer;
    std::uint32_t version = 0;
  };

  void loop();
  void take_over();
  void run_step(std::int64_t now_ns);
  void hold_outputs_safe();
  void publish();
  void record(std::int64_t lateness_ns, std::int64_t work_ns, bool overrun);

  ProcessImage& image_;
  const ScanCycleOptions options_;
  std::thread thread_;
  std::atomic<bool> quit_{false};
  bool started_ = false;
  std::atomic<bool> running_{true};
  bool outputs_safe_ = false;  // the cycle's own: outputs were set to 0 since it last ran

  // Owned by the cycle thread once started.
  std::unique_ptr<LoadedProgram> current_;
  std::vector<std::pair<int, double>> written_;
  PublishedValues values_;

  mutable std::mutex hand_over_mutex_;
  std::condition_variable taken_;
  std::atomic<bool> has_pending_{false};
  Pending pending_;
  std::vector<std::unique_ptr<LoadedProgram>> retired_;

  mutable std::mutex report_mutex_;
  std::shared_ptr<const ProgramShape> shape_;
  std::uint32_t version_ = 0;
  std::uint64_t digest_ = 0;
  std::int64_t version_started_ns_ = 0;
  CycleStatistics statistics_;
  LatenessHistogram lateness_;
};

}  // namespace zelta::sender
