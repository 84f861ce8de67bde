// SPDX-License-Identifier: Apache-2.0
// Element sizes from their texts, at two cell sizes.
#include "editor/view/layout.h"

#include <gtest/gtest.h>

#include "scheme_fixture.h"

namespace zelta::view {
namespace {

using testing_support::FixedMeasure;
using testing_support::SchemeBuilder;

struct SizeCase {
  int cell;
  int add_w, library_w, input_w, constant_w, output_w, temp_w;
};

class Layout : public testing::TestWithParam<SizeCase> {};

// Seven pixels per character:
// ADD: type 21 px, pins "0" "1" / "0": max(s + 21, 2s + 14) / s.
// PUMPCTL: type 49 px, pins Start Stop / Run: max(s + 49, 2s + 35 + 21) / s.
// Level / =2.5 / Alarm / T1: text / s + 5, + 2, + 5, + 5.
TEST_P(Layout, SizesFollowTheTexts) {
  const SizeCase& c = GetParam();
  SchemeBuilder b;
  b.add2(10, 10);
  b.block({"PUMPCTL", "P1", 20, 10, 39, {"BOOL", "BOOL"}, {"BOOL"}}, {"Start", "Stop"}, {"Run"});
  b.block({"SEL", "", 30, 10, 35, {"BOOL", "ANY", "ANY", "ANY"}, {"ANY"}});
  b.input("Level", "REAL", 1, 1);
  b.constant("=2.5", "REAL", 1, 3);
  b.output("Alarm", "BOOL", 40, 1);
  b.temp("T1", "INT", testing_support::from_block(0, 0));
  Diagram diagram;
  layout_pass(b.scheme, diagram, FixedMeasure(7), c.cell);
  const auto& s = b.scheme;
  EXPECT_EQ(s.blocks[0].width, c.add_w);
  EXPECT_EQ(s.blocks[0].height, 3);
  EXPECT_EQ(s.blocks[1].width, c.library_w);
  EXPECT_EQ(s.blocks[1].height, 3);
  EXPECT_EQ(s.blocks[2].height, 5);  // four inputs, one output
  EXPECT_EQ(s.inputs[0].width, c.input_w);
  EXPECT_EQ(s.constants[0].width, c.constant_w);
  EXPECT_EQ(s.outputs[0].width, c.output_w);
  ASSERT_EQ(diagram.temp_widths.size(), 1u);
  EXPECT_EQ(diagram.temp_widths[0], c.temp_w);
  for (int h : {s.inputs[0].height, s.constants[0].height, s.outputs[0].height}) EXPECT_EQ(h, 1);
}

INSTANTIATE_TEST_SUITE_P(CellSizes, Layout,
                         testing::Values(SizeCase{16, 2, 5, 7, 3, 7, 5},    //
                                         SizeCase{10, 3, 7, 8, 4, 8, 6}));  //

}  // namespace
}  // namespace zelta::view
