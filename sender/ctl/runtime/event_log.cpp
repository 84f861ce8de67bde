// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/event_log.h"

#include <chrono>
#include <ctime>

namespace zelta::sender {

// Milliseconds are truncated, not rounded. strftime's returned length places the fraction right
// after the seconds in the same buffer.
std::string local_timestamp(long long epoch_ns) {
  const std::time_t seconds = static_cast<std::time_t>(epoch_ns / 1'000'000'000);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char text[40];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(text + length, sizeof text - length, ".%03lld", (epoch_ns / 1'000'000) % 1000);
  return text;
}

// The line is built before the lock is taken, so only the write and flush are serialised. The
// flush makes each event appear at once.
void EventLog::write(const std::string& event) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const std::string line =
      local_timestamp(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + " y7ctl: " + event + "\n";
  std::lock_guard lock(mutex_);
  std::fputs(line.c_str(), to_);
  std::fflush(to_);
}

}  // namespace zelta::sender
