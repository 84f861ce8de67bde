// SPDX-License-Identifier: Apache-2.0
#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace zelta::platform {

namespace {

// Taken when the binary that links this is loaded.
const auto kLoadTime = std::chrono::steady_clock::now();

}  // namespace

// Counts from kLoadTime on the steady clock, so changes to the wall clock never move it;
// duration_cast to milliseconds truncates, so the double always holds a whole number (1.9 ms
// elapsed reads 1).
double process_clock_ms() {
  const auto elapsed = std::chrono::steady_clock::now() - kLoadTime;
  return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::uint32_t time_of_day_ms() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  // Built from the local broken-down time, so time-zone and daylight-saving shifts follow the
  // local clock; for 01:02:03.456 this gives (1*60+2)*60+3 = 3723 s, and with the 456 ms from
  // tv_nsec the result is 3723456.
  const long seconds = (local.tm_hour * 60L + local.tm_min) * 60L + local.tm_sec;
  return static_cast<std::uint32_t>(seconds * 1000L + now.tv_nsec / 1000000L);
}

}  // namespace zelta::platform
