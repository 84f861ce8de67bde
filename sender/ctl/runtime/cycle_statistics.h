// SPDX-License-Identifier: Apache-2.0
// What the scan cycle counts: cycles, overruns, how long each cycle's work
// took and how late each cycle woke. Lateness is kept as a histogram of whole
// microseconds, so that percentiles cost no memory per cycle.
#pragma once

#include <array>
#include <cstdint>

namespace zelta::sender {

class LatenessHistogram {
 public:
  static constexpr std::int64_t kBuckets = 20'000;  // 1 us each; the last holds everything later

  void add(std::int64_t lateness_ns);
  std::uint64_t count() const { return count_; }
  std::int64_t max_ns() const { return max_ns_; }
  // The lateness that `fraction` (0..1) of the samples do not exceed, to the
  // microsecond above; 0 without samples.
  std::int64_t percentile_ns(double fraction) const;

 private:
  std::array<std::uint64_t, kBuckets> buckets_{};
  std::uint64_t count_ = 0;
  std::int64_t max_ns_ = 0;
};

struct CycleStatistics {
  std::uint64_t cycles = 0;
  std::uint64_t overruns = 0;
  std::int64_t last_work_ns = 0;
  std::int64_t max_work_ns = 0;
  std::int64_t total_work_ns = 0;

  void add_cycle(std::int64_t work_ns);
  std::int64_t mean_work_ns() const;
};

}  // namespace zelta::sender
