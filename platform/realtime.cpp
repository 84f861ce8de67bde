// SPDX-License-Identifier: Apache-2.0
#include "platform/realtime.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>

#include <cerrno>
#include <ctime>

namespace zelta::platform {

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

}  // namespace

std::int64_t monotonic_ns() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Seconds are scaled to nanoseconds in 64 bits before tv_nsec is added; a 32-bit product would
  // overflow after about two seconds.
  return static_cast<std::int64_t>(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

void sleep_until_ns(std::int64_t deadline_ns) {
  timespec deadline{};
  // Split back into a timespec: 1'500'000'000 ns becomes tv_sec 1 and tv_nsec 500'000'000.
  deadline.tv_sec = static_cast<time_t>(deadline_ns / kNsPerSecond);
  deadline.tv_nsec = static_cast<long>(deadline_ns % kNsPerSecond);
  // clock_nanosleep returns its error number directly; the absolute deadline makes resuming after
  // EINTR sleep only for the remaining time.
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {}
}

bool make_thread_realtime(int priority, SystemError* error) {
  sched_param parameters{};
  parameters.sched_priority = priority;
  // pthread functions return their error number instead of setting errno.
  const int code = ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &parameters);
  if (code == 0) return true;
  errno = code;
  report_error(error, error_from_errno("real-time scheduling"));
  return false;
}

bool lock_memory(SystemError* error) {
  // MCL_ONFAULT locks pages as they are faulted in instead of all at once.
  if (::mlockall(MCL_CURRENT | MCL_FUTURE | MCL_ONFAULT) == 0) return true;
  report_error(error, error_from_errno("locking memory"));
  return false;
}

}  // namespace zelta::platform
