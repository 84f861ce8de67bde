// SPDX-License-Identifier: Apache-2.0
// runa's value texts against printf's formats they stand for.
#include "plugins/runa/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace zelta::runa {
namespace {

// Formats one double with the given printf format into a 128-byte buffer, wide enough for every
// value tested here.
std::string printed(const char* format, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The values cover both signs of zero, thirds and 0.1, which have no exact binary form, large and
// tiny magnitudes, the smallest subnormal, the largest double, both infinities and NaNs of both
// signs.
TEST(RunaValueText, LrealAndTimeAreWhatPrintfWrites) {
  Cells cells;
  const CellRef lreal = cells.add(ValueType::kLreal);
  const CellRef time = cells.add(ValueType::kTime);
  const double lreals[] = {0.0,
                           -0.0,
                           1.5,
                           1.0 / 3,
                           -2.0 / 3,
                           0.1,
                           1e20,
                           1e21,
                           123456789012345678901234.0,
                           1e-5,
                           5e-324,
                           1.7976931348623157e308,
                           -1e-300,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::nan(""),
                           -std::nan("")};
  for (const double value : lreals) {
    cells.lreals[lreal.index] = value;
    EXPECT_EQ(value_text(cells, lreal), printed("%.20lg", value)) << value;
  }
  const std::uint32_t times[] = {0, 1, 49, 50, 150, 99999, 100000, 123456789, 4294967295u};
  for (const std::uint32_t ticks : times) {
    cells.times[time.index] = ticks;
    // Time cells count ticks of 1/100000 s. So 123456789 ticks print as "T#1234.568s", and the
    // largest 32-bit count 4294967295 prints as "T#42949.673s".
    EXPECT_EQ(value_text(cells, time), printed("T#%3.3lfs", ticks / 100000.0)) << ticks;
  }
}

TEST(RunaValueText, IntAndBool) {
  Cells cells;
  const CellRef number = cells.add(ValueType::kInt);
  const CellRef flag = cells.add(ValueType::kBool);
  // INT text is the plain decimal across the whole int16 range, both ends included.
  for (const std::int16_t value : {std::int16_t{-32768}, std::int16_t{0}, std::int16_t{7}, std::int16_t{32767}}) {
    cells.ints[number.index] = value;
    EXPECT_EQ(value_text(cells, number), std::to_string(value));
  }
  // A freshly added BOOL cell reads FALSE, and an absent cell reference gives an empty text.
  EXPECT_EQ(value_text(cells, flag), "FALSE");
  cells.bools[flag.index] = 1;
  EXPECT_EQ(value_text(cells, flag), "TRUE");
  EXPECT_EQ(value_text(cells, std::nullopt), "");
}

}  // namespace
}  // namespace zelta::runa
