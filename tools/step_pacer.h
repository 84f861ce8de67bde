// SPDX-License-Identifier: Apache-2.0
// Paces simulation steps on the wall clock, as the editor's debug timer does:
// one step per step period of the plug-in, never faster than every 55 ms.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

namespace zelta::y7sim {

class StepPacer {
 public:
  static constexpr double kShortestPeriodSeconds = 0.055;

  explicit StepPacer(double period_seconds)
      : period_(std::chrono::duration<double>(std::max(period_seconds, kShortestPeriodSeconds))),
        start_(std::chrono::steady_clock::now()) {}

  // Waits until step `step` (from 1) is due: step n comes n - 1 periods after
  // the first, so a slow step does not shift the ones after it.
  void wait_for_step(int step) const {
    const auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(period_ * (step - 1));
    std::this_thread::sleep_until(due);
  }

 private:
  std::chrono::duration<double> period_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace zelta::y7sim
