// SPDX-License-Identifier: Apache-2.0
// The link list derived from the connection tables, and the type check.
#include "editor/view/links.h"

#include <gtest/gtest.h>

#include "editor/view/routing.h"
#include "scheme_fixture.h"

namespace zelta::view {
namespace {

using namespace testing_support;

Diagram rebuilt(editor::Scheme& scheme) {
  Diagram diagram;
  layout_pass(scheme, diagram, FixedMeasure(7), 16);
  rebuild_links(scheme, diagram);
  return diagram;
}

TEST(LinkRebuild, CellsAndIdentifiersOfEverySourceKind) {
  SchemeBuilder b;
  const int add = b.add2(20, 10);                     // width 2 at cell 16
  const int level = b.input("Level", "REAL", 2, 11);  // width 7
  const int k = b.constant("=1", "REAL", 2, 13);      // width 2
  b.connect(add, 0, from_input(level));
  b.connect(add, 1, from_constant(k));
  const int t = b.temp("T1", "REAL", from_block(add, 0));  // label width 5
  b.output("Sum", "REAL", 40, 11, from_temp(t));
  b.output("Raw", "REAL", 40, 14, from_block(add, 0));
  Diagram d = rebuilt(b.scheme);
  ASSERT_EQ(d.links.size(), 4u);
  EXPECT_EQ(d.links[0].sink, (Cell{19, 11}));
  EXPECT_EQ(d.links[0].source, (Cell{9, 11}));
  EXPECT_EQ(d.links[0].source_id, 0x00FF);
  EXPECT_EQ(d.links[1].sink, (Cell{19, 12}));
  EXPECT_EQ(d.links[1].source, (Cell{4, 13}));
  EXPECT_EQ(d.links[1].source_id, 0x00FD);
  // A temp variable's link leaves after its label: 20 + 2 + 5 + 1.
  EXPECT_EQ(d.links[2].sink, (Cell{39, 11}));
  EXPECT_EQ(d.links[2].source, (Cell{28, 11}));
  EXPECT_EQ(d.links[2].source_id, 0x0001);
  EXPECT_EQ(d.links[3].source, (Cell{22, 11}));
  EXPECT_EQ(d.links[3].source_id, 0x0001);
}

TEST(LinkRebuild, MarksLinksBackIntoTheirOwnBlock) {
  SchemeBuilder b;
  const int add = b.add2(20, 10);
  const int other = b.add2(40, 10);
  b.connect(add, 0, from_block(add, 0));
  const int t = b.temp("T", "REAL", from_block(other, 0));
  b.connect(other, 0, from_temp(t));        // through its temp variable
  b.connect(other, 1, from_block(add, 0));  // another block's output
  b.output("Out", "REAL", 60, 11, from_block(add, 0));
  Diagram d = rebuilt(b.scheme);
  ASSERT_EQ(d.links.size(), 4u);
  EXPECT_TRUE(d.links[0].own_block);
  EXPECT_TRUE(d.links[1].own_block);
  EXPECT_FALSE(d.links[2].own_block);
  EXPECT_FALSE(d.links[3].own_block);
}

TEST(LinkRebuild, ReferencesToNothingGiveNoLink) {
  SchemeBuilder b;
  const int add = b.add2(20, 10);
  b.connect(add, 0, from_block(7, 0));    // no such block
  b.connect(add, 1, from_block(add, 3));  // no such output pin
  b.output("A", "REAL", 40, 2, from_constant(4));
  b.output("B", "REAL", 40, 4, from_temp(0));
  b.output("C", "REAL", 40, 6);  // unconnected
  EXPECT_TRUE(rebuilt(b.scheme).links.empty());
}

TEST(LinkRebuild, SecondOutputPinAndTheLastBlockKeepTheirOwnIdentifiers) {
  SchemeBuilder b;
  for (int i = 0; i < 253; ++i)
    b.block({"DUP", "", 10 + (i % 20) * 10, 2 + (i / 20) * 10, 39, {"BOOL"}, {"BOOL", "BOOL"}});
  b.constant("=1", "BOOL", 1, 1);
  b.output("A", "BOOL", 250, 1, from_block(252, 0));
  b.output("B", "BOOL", 250, 3, from_constant(0));
  b.output("C", "BOOL", 250, 5, from_block(3, 1));
  Diagram d = rebuilt(b.scheme);
  ASSERT_EQ(d.links.size(), 3u);
  EXPECT_NE(d.links[0].source_id, d.links[1].source_id);
  EXPECT_EQ(d.links[1].source_id, 0x00FD);
  EXPECT_EQ(d.links[2].source_id, 0x0104);
}

struct TypeCase {
  const char* name;
  const char* sink_pin_type;  // of a one-input library block, "" for a scheme output
  const char* temp_on_sink;   // a temp variable on the sink block's output, "" for none
  int sink_slot;
  const char* source;  // "input", "constant", "temp" or a block output pin type
  const char* source_type;
  int error;
};

class TypeCheck : public testing::TestWithParam<TypeCase> {};

TEST_P(TypeCheck, MarksOnlyMismatches) {
  const TypeCase& c = GetParam();
  SchemeBuilder b;
  SourceRef ref;
  const std::string source = c.source;
  if (source == "input") {
    ref = from_input(b.input("In", c.source_type, 2, 2));
  } else if (source == "constant") {
    ref = from_constant(b.constant("=3", c.source_type, 2, 2));
  } else if (source == "temp") {
    const int feeder = b.block({"MOVE", "", 5, 5, 13, {"ANY_ELEMENTARY"}, {"ANY_ELEMENTARY"}});
    ref = from_temp(b.temp("T", c.source_type, from_block(feeder, 0)));
  } else {
    ref = from_block(b.block({"SRC", "", 5, 20, 40, {}, {c.source}}), 0);
  }
  if (std::string(c.sink_pin_type).empty()) {
    b.output("Out", "INT", 60, 2, ref);
  } else {
    const int sink = b.block({"SINK", "", 40, 10, c.sink_slot, {c.sink_pin_type}, {"BOOL"}});
    b.connect(sink, 0, ref);
    if (std::string(c.temp_on_sink).size() > 0) b.temp("R", c.temp_on_sink, from_block(sink, 0));
  }
  Diagram d = rebuilt(b.scheme);
  ASSERT_EQ(d.links.size(), 1u);
  EXPECT_EQ(d.links[0].type_error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypeCheck,
    testing::Values(TypeCase{"same_type_input", "REAL", "", 40, "input", "REAL", 0},
                    TypeCase{"other_type_input", "REAL", "", 40, "input", "BOOL", 1},
                    TypeCase{"generic_pin_takes_anything", "ANY_NUM", "", 40, "constant", "BOOL", 0},
                    TypeCase{"resolved_by_temp_matches", "ANY_NUM", "INT", 0, "input", "INT", 0},
                    TypeCase{"resolved_by_temp_mismatch", "ANY_NUM", "INT", 0, "input", "REAL", 1},
                    TypeCase{"comparison_not_resolved", "ANY_ELEMENTARY", "BOOL", 16, "input", "REAL", 0},
                    TypeCase{"output_from_matching_temp", "", "", 0, "temp", "INT", 0},
                    TypeCase{"output_from_other_temp", "", "", 0, "temp", "BOOL", 1},
                    TypeCase{"output_from_matching_pin", "", "", 0, "DINT_OUT", "", 1},
                    TypeCase{"output_from_generic_pin", "", "", 0, "ANY_NUM", "", 0},
                    TypeCase{"output_from_int_pin", "", "", 0, "INT", "", 0}),
    [](const testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST(LinkRebuild, SourceBlocksResolvedTypeMatchesTheSink) {
  SchemeBuilder b;
  const int add = b.add2(5, 5);
  b.temp("T", "LREAL", from_block(add, 0));
  const int trunc = b.block({"TRUNC", "", 30, 5, 30, {"LREAL"}, {"DINT"}});
  b.connect(trunc, 0, from_block(add, 0));
  const int to_int = b.block({"REAL_TO_INT", "", 30, 15, 33, {"REAL"}, {"INT"}});
  b.connect(to_int, 0, from_block(trunc, 0));
  Diagram d = rebuilt(b.scheme);
  ASSERT_EQ(d.links.size(), 2u);
  EXPECT_EQ(d.resolved_types[add], "LREAL");
  EXPECT_EQ(d.links[0].type_error, 0);  // ANY_NUM pin: generic
  EXPECT_EQ(d.links[1].type_error, 1);  // DINT into REAL
}

TEST(RoutingMaps, ElementsBlockTheirCellsAndPins) {
  SchemeBuilder b;
  b.block({"LIBRARY", "L", 20, 10, 39, {"BOOL"}, {"BOOL"}}, {"a"}, {"b"});  // width 4 at 7 px/char
  b.add2(40, 10);
  b.input("In", "BOOL", 2, 30);          // width 5
  b.output("Out", "BOOL", 60, 30);       // width 5
  b.temp("T", "INT", from_block(1, 0));  // label width 5 on row 11
  editor::Scheme& s = b.scheme;
  Diagram d;
  layout_pass(s, d, FixedMeasure(7), 16);
  ASSERT_EQ(s.blocks[0].width, 4);
  auto router = std::make_unique<Router>();
  build_routing_maps(*router, s, d);
  struct Probe {
    int x, y;
    std::uint8_t bits;
  };
  for (const Probe& p : std::initializer_list<Probe>{
           {19, 9, 0xF0},   // a library block's name row, from its input pins' column
           {24, 11, 0xF0},  // its output pin column
           {25, 11, 0x00},
           {19, 8, 0x00},
           {39, 9, 0x00},  // a built-in block has no name row
           {39, 10, 0xF0},
           {2, 30, 0xF0},
           {7, 30, 0xF0},  // an input's pin cell
           {8, 30, 0x00},
           {1, 30, 0x00},
           {59, 30, 0xF0},  // an output's pin cell
           {65, 30, 0xF0},  // to its last column: width 6
           {66, 30, 0x00},
           {41, 11, 0xF0},  // the temp label from the block's last column
           {48, 11, 0xF0},  // to its pin: 40 + 2 + 5 + 1
           {49, 11, 0x00},
       })
    EXPECT_EQ(router->direction_at(p.x, p.y), p.bits) << p.x << "," << p.y;
}

// A NOT feeding its own input, as in the blinker example, with a scheme
// output on the same net: the loop goes under the block and the output's
// link joins it.
TEST(RoutingPass, ABlockFeedingItselfIsRoutedRoundIt) {
  SchemeBuilder b;
  const int inv = b.block({"NOT", "Toggle", 10, 2, 9, {"BOOL"}, {"BOOL"}});
  b.connect(inv, 0, from_block(inv, 0));
  b.output("Lamp", "BOOL", 30, 2, from_block(inv, 0));
  Diagram d;
  auto router = std::make_unique<Router>();
  update_diagram(b.scheme, d, *router, FixedMeasure(7), 16);
  ASSERT_EQ(b.scheme.blocks[0].width, 2);
  ASSERT_EQ(d.links.size(), 2u);
  EXPECT_EQ(d.links[0].routed, 1);
  EXPECT_EQ(d.links[0].moves, (std::vector<std::uint8_t>{0x78, 0x04, 0x02, 0x02, 0x02, 0x02, 0x02, 0x01, 0x08}));
  EXPECT_EQ(d.links[1].routed, 1);
  EXPECT_EQ(d.links[1].moves.back(), kJunction);
}

TEST(RoutingPass, SinkLeftOfAnOutputOnlyLeavesToTheLeft) {
  SchemeBuilder b;
  const int in = b.input("In", "BOOL", 2, 10);
  b.output("Back", "BOOL", 40, 10, from_input(in));
  // An output whose source lies to its right cannot be reached.
  const int far = b.input("Far", "BOOL", 80, 20);
  b.output("Wrong", "BOOL", 40, 20, from_input(far));
  Diagram d;
  auto router = std::make_unique<Router>();
  update_diagram(b.scheme, d, *router, FixedMeasure(7), 16);
  ASSERT_EQ(d.links.size(), 2u);
  EXPECT_EQ(d.links[0].routed, 1);
  EXPECT_EQ(d.links[0].moves.front() & 0x0F, kLeft);
  EXPECT_EQ(router->direction_at(39, 10), 0xF0);  // 0x70 with its left move marked
  EXPECT_EQ(d.links[1].routed, 0);
  EXPECT_EQ(router->direction_at(39, 20), 0x70);
}

}  // namespace
}  // namespace zelta::view
