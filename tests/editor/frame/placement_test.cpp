// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/placement.h"

#include <gtest/gtest.h>

namespace zelta::editor {
namespace {

// Each text holds left, top, right and bottom, and the rect's size is right minus left by bottom
// minus top, so "0040 0050 0840 0650" gives 800 by 600 at (40, 50). Words after the fourth are
// ignored. Text that is short, not numeric, has right not past left, or has no height gives
// kFirstPlacement.
TEST(PlacementTest, ReadsTheFourNumbersAtTheirPlaces) {
  const struct {
    const char* text;
    QRect rect;
  } cases[] = {
      {"0040 0050 0840 0650", QRect(40, 50, 800, 600)},
      {"-004 -004 1924 1084", QRect(-4, -4, 1928, 1088)},
      {"0010 0010 0500 0400 extra", QRect(10, 10, 490, 390)},
      {"", kFirstPlacement},
      {"0040 0050 0840", kFirstPlacement},       // too short
      {"00x0 0050 0840 0650", kFirstPlacement},  // not a number
      {"0840 0050 0040 0650", kFirstPlacement},  // right of left
      {"0040 0650 0840 0650", kFirstPlacement},  // no height
  };
  for (const auto& c : cases) EXPECT_EQ(parse_placement(QString::fromUtf8(c.text)), c.rect) << c.text;
}

TEST(PlacementTest, WritesWhatItReads) {
  // Every rect here, kFirstPlacement included, must come back unchanged after being written and
  // parsed again.
  for (const QRect& r : {QRect(40, 50, 800, 600), kFirstPlacement, QRect(0, 0, 1920, 1080)}) {
    EXPECT_EQ(parse_placement(placement_text(r)), r);
  }
  // Right is written as 40 + 800 = 840 and bottom as 50 + 600 = 650, each padded with zeros to
  // four characters.
  EXPECT_EQ(placement_text(QRect(40, 50, 800, 600)), "0040 0050 0840 0650");
}

}  // namespace
}  // namespace zelta::editor
