// SPDX-License-Identifier: Apache-2.0
// Whether a shell command's process group has ended, as the tests see it.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <thread>

namespace zelta::testing_support {

// True once no process of the group is left (its killed members reaped),
// waiting for ten seconds at most.
inline bool group_gone(pid_t group) {
  for (int i = 0; i < 1000; ++i) {
    if (::kill(-group, 0) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace zelta::testing_support
