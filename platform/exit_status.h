// SPDX-License-Identifier: Apache-2.0
// The exit statuses of the console tools whose statuses are ours to choose
// (y7comp and y7make keep the ones they are known by).
#pragma once

namespace zelta {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // the work failed: a file unreadable, a check not passed
constexpr int kExitUsage = 2;    // the command line is wrong

}  // namespace zelta
