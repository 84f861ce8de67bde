// SPDX-License-Identifier: Apache-2.0
// y7ctl's log of events on standard error: one line each, prefixed with the
// local time to the millisecond, written whole even when threads report at
// once.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace zelta::sender {

class EventLog {
 public:
  explicit EventLog(std::FILE* to) : to_(to) {}
  void write(const std::string& event);

 private:
  std::FILE* to_;
  std::mutex mutex_;
};

// "2026-12-13 10:44:01.123" for a time in nanoseconds since the epoch.
std::string local_timestamp(long long epoch_ns);

}  // namespace zelta::sender
