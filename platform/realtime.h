// SPDX-License-Identifier: Apache-2.0
// What a thread that must keep deadlines asks of the system: a real-time
// scheduling class, memory that is never paged out, and sleeps to an
// absolute time on the monotonic clock, so that late wake-ups do not add up.
#pragma once

#include <cstdint>

#include "platform/system_error.h"

namespace zelta::platform {

// Nanoseconds on CLOCK_MONOTONIC.
std::int64_t monotonic_ns();

// Sleeps until the monotonic clock reads `deadline_ns`; at once when it has
// passed. A signal does not cut the sleep short.
void sleep_until_ns(std::int64_t deadline_ns);

// Puts the calling thread into SCHED_FIFO at `priority`; false when the
// process may not (then nothing changes).
bool make_thread_realtime(int priority, SystemError* error = nullptr);

// Locks the process's pages in memory as they are first touched, now and
// later; false when refused. Pages are not touched up front, so address space
// reserved but never used (as sanitizers reserve it) costs nothing.
bool lock_memory(SystemError* error = nullptr);

}  // namespace zelta::platform
