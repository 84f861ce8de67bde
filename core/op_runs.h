// SPDX-License-Identifier: Apache-2.0
// The engines run a step's operations as tail calls from one handler to the
// next. They run them in runs of a bounded length, so that a build that does
// not turn the tail calls into jumps still needs little stack; each run ends
// with an operation that returns, so that no handler tests for the end.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zelta {

constexpr std::size_t kOpsPerRun = 64;

// The operations in runs of kOpsPerRun, each run followed by `stop`: run r
// starts at r * (kOpsPerRun + 1).
template <typename Op>
std::vector<Op> in_runs(const std::vector<Op>& ops, const Op& stop) {
  std::vector<Op> runs;
  runs.reserve(ops.size() + ops.size() / kOpsPerRun + 1);
  for (std::size_t first = 0; first < ops.size(); first += kOpsPerRun) {
    const auto begin = ops.begin() + static_cast<std::ptrdiff_t>(first);
    runs.insert(runs.end(), begin, begin + static_cast<std::ptrdiff_t>(std::min(kOpsPerRun, ops.size() - first)));
    runs.push_back(stop);
  }
  return runs;
}

}  // namespace zelta
