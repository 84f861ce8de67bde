// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/runtime/cycle_statistics.h"

#include <gtest/gtest.h>

namespace zelta::sender {
namespace {

// Percentiles come to the microsecond above the sample and never exceed the
// latest sample; what lies beyond the histogram still counts.
TEST(LatenessHistogram, Percentiles) {
  LatenessHistogram histogram;
  EXPECT_EQ(histogram.percentile_ns(0.99), 0);
  for (int i = 0; i < 98; ++i) histogram.add(10'500);  // 10.5 us
  histogram.add(150'000);
  histogram.add(90'000'000);  // 90 ms: beyond the last bucket
  struct Case {
    double fraction;
    std::int64_t ns;
  };
  for (const Case c :
       {Case{0.0, 11'000}, Case{0.5, 11'000}, Case{0.98, 11'000}, Case{0.99, 151'000}, Case{1.0, 90'000'000}}) {
    EXPECT_EQ(histogram.percentile_ns(c.fraction), c.ns) << c.fraction;
  }
  EXPECT_EQ(histogram.count(), 100u);
  EXPECT_EQ(histogram.max_ns(), 90'000'000);
}

TEST(LatenessHistogram, AnEarlyWakeUpCountsAsOnTime) {
  LatenessHistogram histogram;
  histogram.add(-3'000);
  EXPECT_EQ(histogram.percentile_ns(1.0), 0);
}

TEST(CycleStatistics, LastLongestAndMean) {
  CycleStatistics statistics;
  EXPECT_EQ(statistics.mean_work_ns(), 0);
  for (const std::int64_t work : {300, 900, 600}) statistics.add_cycle(work);
  EXPECT_EQ(statistics.cycles, 3u);
  EXPECT_EQ(statistics.last_work_ns, 600);
  EXPECT_EQ(statistics.max_work_ns, 900);
  EXPECT_EQ(statistics.mean_work_ns(), 600);
}

}  // namespace
}  // namespace zelta::sender
