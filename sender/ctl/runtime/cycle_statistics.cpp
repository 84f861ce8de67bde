// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/cycle_statistics.h"

#include <algorithm>
#include <cmath>

namespace zelta::sender {

// Buckets are whole microseconds: 2500 ns goes to bucket 2. Negative lateness lands in bucket 0,
// and anything from 19999 us on lands in the last bucket, while max_ns_ keeps the exact largest
// value.
void LatenessHistogram::add(std::int64_t lateness_ns) {
  const std::int64_t bucket = std::clamp<std::int64_t>(lateness_ns / 1000, 0, kBuckets - 1);
  ++buckets_[static_cast<std::size_t>(bucket)];
  ++count_;
  max_ns_ = std::max(max_ns_, lateness_ns);
}

// Adds up buckets until the count reaches ceil(fraction × count), and at least one. For example,
// with 10 samples and fraction 0.9, wanted is 9; if the ninth sample falls in bucket 3, the answer
// is 4000 ns, capped by the maximum.
std::int64_t LatenessHistogram::percentile_ns(double fraction) const {
  if (count_ == 0) return 0;
  const auto wanted =
      static_cast<std::uint64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(count_)));
  std::uint64_t seen = 0;
  for (std::int64_t bucket = 0; bucket < kBuckets; ++bucket) {
    seen += buckets_[static_cast<std::size_t>(bucket)];
    if (seen < std::max<std::uint64_t>(wanted, 1)) continue;
    // The last bucket holds everything later: only the maximum is known there.
    if (bucket == kBuckets - 1) return max_ns_;
    return std::min((bucket + 1) * 1000, std::max<std::int64_t>(max_ns_, 0));
  }
  return max_ns_;
}

void CycleStatistics::add_cycle(std::int64_t work_ns) {
  ++cycles;
  last_work_ns = work_ns;
  max_work_ns = std::max(max_work_ns, work_ns);
  total_work_ns += work_ns;
}

// Integer division truncates, and the result is 0 before the first cycle.
std::int64_t CycleStatistics::mean_work_ns() const {
  return cycles == 0 ? 0 : total_work_ns / static_cast<std::int64_t>(cycles);
}

}  // namespace zelta::sender
