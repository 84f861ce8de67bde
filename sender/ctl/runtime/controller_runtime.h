// SPDX-License-Identifier: Apache-2.0
// The controller's runtime: it loads the program MOX.INI names, runs it in the
// scan cycle, loads it again when a transfer changes it (away from the cycle,
// keeping the old version running when the new one does not load), and
// answers status and control requests.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sender/ctl/process_image.h"
#include "sender/ctl/runtime/scan_cycle.h"
#include "sender/protocol/controller_status.h"

namespace zelta::sender {

struct RuntimeOptions {
  std::string folder;
  // Where block types are looked for, in order: the controller's folder,
  // then the block library.
  std::vector<std::string> type_folders;
  ScanCycleOptions cycle;
};

class ControllerRuntime final : public ControlTarget {
 public:
  // report gets one line per event (program loaded, replaced or refused,
  // stopped or started, overruns), never from the scan cycle itself.
  using Report = std::function<void(const std::string&)>;

  ControllerRuntime(RuntimeOptions options, Report report);
  ~ControllerRuntime() override { stop(); }
  ControllerRuntime(const ControllerRuntime&) = delete;
  ControllerRuntime& operator=(const ControllerRuntime&) = delete;

  // Loads what MOX.INI names, if anything, and starts the cycle.
  void start();
  // Sets the outputs to 0/FALSE; the cycle and the loader end.
  void stop();

  // A transfer into the folder completed: the program is loaded again when
  // the file may change it.
  void file_written(const std::string& name);

  ProcessImage& image() { return image_; }
  CycleReport cycle_report() const { return cycle_.report(); }

  ControllerStatus status() const override;
  std::vector<ItemValue> values(const std::vector<std::string>& names) const override;
  std::vector<std::vector<PinValue>> pin_values() const override;
  ForceResult force(std::string_view name, std::string_view text) override;
  void run(bool running) override;

 private:
  void loader_loop();
  void load(bool at_start);
  void report_overruns();

  const RuntimeOptions options_;
  const Report report_;
  ProcessImage image_;
  ScanCycle cycle_;
  std::thread loader_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool quit_ = false;
  std::deque<std::string> written_;  // file names not yet looked at
  std::uint32_t loads_ = 0;
  std::uint32_t load_errors_ = 0;
  std::string last_error_;

  // The loader's own.
  const LoadedProgram* latest_ = nullptr;  // the last program handed to the cycle
  std::vector<std::string> watched_;       // files that make it load again (loaded_program.h)
  std::uint64_t overruns_reported_ = 0;
};

}  // namespace zelta::sender
