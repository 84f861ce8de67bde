// SPDX-License-Identifier: Apache-2.0
// The mouse protocol on a diagram: pins under a point, link drags, the
// inversion zone, selection.
#include "editor/view/interaction.h"

#include <gtest/gtest.h>

#include "editor/view/links.h"
#include "editor/view/routing.h"
#include "scheme_fixture.h"

namespace zelta::view {
namespace {

using namespace testing_support;

constexpr int kCell = 16;

// An input, a constant, an ADD at column 10 with a temp variable on its
// output, a MOVE, an output; sizes at 7 pixels a character.
struct Sheet {
  SchemeBuilder b;
  Diagram d;
  int in = 0, k = 0, add = 0, move = 0, out = 0, temp = 0;

  Sheet() {
    in = b.input("In", "REAL", 1, 2);                           // width 5: pin cell (6, 2)
    k = b.constant("=1", "REAL", 1, 6);                         // width 2: pin cell (3, 6)
    add = b.add2(10, 1);                                        // inputs at (9, 2) (9, 3); width 2
    move = b.block({"MOVE", "", 30, 1, 13, {"ANY"}, {"ANY"}});  // pins (29, 2) (32, 2)
    out = b.output("Out", "REAL", 50, 8);                       // sink (49, 8)
    temp = b.temp("T", "REAL", from_block(add, 0));
    update();
  }
  void update() {
    layout_pass(b.scheme, d, FixedMeasure(7), kCell);
    rebuild_links(b.scheme, d);
  }
  editor::Scheme& s() { return b.scheme; }
};

struct PressCase {
  int x, y;
  PinKind kind;
  int element, pin;
};

class Press : public testing::TestWithParam<PressCase> {};

TEST_P(Press, FindsThePinInItsZone) {
  Sheet sheet;
  ASSERT_EQ(sheet.s().blocks[sheet.add].width, 2);
  const PressCase& c = GetParam();
  const PinHit hit = pin_pressed(sheet.s(), sheet.d, kCell, c.x, c.y);
  EXPECT_EQ(hit.kind, c.kind);
  if (c.kind != PinKind::none) {
    EXPECT_EQ(hit.element, c.element);
    EXPECT_EQ(hit.pin, c.pin);
  }
}

// Block at column 10, input pin 0 in cell (9, 2): the pin is pressed
// anywhere in its cell, 144..159 by 32..47, except where the inversion zone,
// 156..163 by 36..43, reaches into it.
INSTANTIATE_TEST_SUITE_P(
    Zones, Press,
    testing::Values(PressCase{150, 40, PinKind::block_input, 0, 0}, PressCase{148, 36, PinKind::block_input, 0, 0},
                    PressCase{155, 43, PinKind::block_input, 0, 0}, PressCase{160, 40, PinKind::inversion, 0, 0},
                    PressCase{156, 40, PinKind::inversion, 0, 0}, PressCase{163, 56, PinKind::inversion, 0, 1},
                    PressCase{144, 40, PinKind::block_input, 0, 0}, PressCase{143, 40, PinKind::none, 0, 0},
                    PressCase{164, 40, PinKind::none, 0, 0}, PressCase{150, 32, PinKind::block_input, 0, 0},
                    PressCase{150, 31, PinKind::none, 0, 0}, PressCase{150, 47, PinKind::block_input, 0, 0},
                    PressCase{150, 48, PinKind::block_input, 0, 1}, PressCase{157, 46, PinKind::block_input, 0, 0},
                    PressCase{159, 33, PinKind::block_input, 0, 0}, PressCase{6 * 16, 2 * 16, PinKind::input, 0, -1},
                    PressCase{6 * 16 + 15, 2 * 16 + 15, PinKind::input, 0, -1},
                    PressCase{49 * 16 + 1, 8 * 16 + 14, PinKind::output, 0, -1},
                    PressCase{6 * 16 + 8, 2 * 16 + 8, PinKind::input, 0, -1},
                    PressCase{3 * 16 + 8, 6 * 16 + 8, PinKind::constant, 0, -1},
                    PressCase{49 * 16 + 8, 8 * 16 + 8, PinKind::output, 0, -1},
                    // The ADD's output pin sits after its temp label: 10 + 2 + 5 + 1.
                    PressCase{18 * 16 + 8, 2 * 16 + 8, PinKind::block_output, 0, 0},
                    PressCase{12 * 16 + 8, 2 * 16 + 8, PinKind::none, 0, 0},
                    PressCase{32 * 16 + 8, 2 * 16 + 8, PinKind::block_output, 1, 0}));

TEST(LinkDrag, FromAnInputPinToABlockInputConnectsIt) {
  Sheet sheet;
  begin_link_drag(sheet.s(), sheet.d, pin_pressed(sheet.s(), sheet.d, kCell, 6 * 16 + 8, 2 * 16 + 8), 100, 40);
  ASSERT_EQ(sheet.d.links.size(), 1u);
  EXPECT_EQ(sheet.d.links[0].free_end, 1);
  move_link_drag(sheet.s(), sheet.d, kCell, 140, 40);
  EXPECT_EQ(sheet.d.links[0].mouse_x, 140);
  // Dropped anywhere in the sink's cell.
  ASSERT_TRUE(end_link_drag(sheet.s(), sheet.d, kCell, 9 * 16 + 1, 3 * 16 + 15));
  EXPECT_EQ(sheet.s().blocks[sheet.add].pins[1], (SourceRef{0, kSourceInput, 0}));
  EXPECT_EQ(sheet.s().blocks[sheet.add].pins[0], (SourceRef{0, kSourceInput, 255}));
  EXPECT_EQ(sheet.d.links[0].dragging, 0);
}

// While a link is dragged the pin a drop would connect it to is the drop
// target: a sink pin for a free sink end, a source pin for a free source end.
TEST(LinkDrag, ThePinADropWouldConnectIsTheDropTarget) {
  Sheet sheet;
  const int s = kCell;
  begin_link_drag(sheet.s(), sheet.d, pin_pressed(sheet.s(), sheet.d, s, 6 * s + 8, 2 * s + 8), 6 * s + 8, 2 * s + 8);
  move_link_drag(sheet.s(), sheet.d, s, 6 * s + 8, 2 * s + 8);  // still on its own source pin
  EXPECT_FALSE(sheet.d.drop_target.has_value());
  move_link_drag(sheet.s(), sheet.d, s, 9 * s + 1, 3 * s + 14);  // a corner of the ADD's input 1
  ASSERT_TRUE(sheet.d.drop_target.has_value());
  EXPECT_EQ(*sheet.d.drop_target, (Cell{9, 3}));
  move_link_drag(sheet.s(), sheet.d, s, 3 * s + 8, 6 * s + 8);  // the constant: a source, no target
  EXPECT_FALSE(sheet.d.drop_target.has_value());
  move_link_drag(sheet.s(), sheet.d, s, 49 * s + 8, 8 * s + 8);
  EXPECT_EQ(sheet.d.drop_target, (Cell{49, 8}));
  end_link_drag(sheet.s(), sheet.d, kCell, 49 * s + 8, 8 * s + 8);
  EXPECT_FALSE(sheet.d.drop_target.has_value());

  // A new link from the MOVE's input: the source pins are the targets.
  sheet.update();
  begin_link_drag(sheet.s(), sheet.d, pin_pressed(sheet.s(), sheet.d, s, 29 * s + 8, 2 * s + 8), 0, 0);
  move_link_drag(sheet.s(), sheet.d, s, 9 * s + 8, 2 * s + 8);  // a block input: no target
  EXPECT_FALSE(sheet.d.drop_target.has_value());
  move_link_drag(sheet.s(), sheet.d, s, 32 * s + 8, 2 * s + 8);
  EXPECT_EQ(sheet.d.drop_target, (Cell{32, 2}));
  // A rebuild ends every drag, and its target with it.
  sheet.update();
  EXPECT_FALSE(sheet.d.drop_target.has_value());
}

TEST(LinkDrag, FromASinkToABlockOutputWithATempConnectsToTheTemp) {
  Sheet sheet;
  begin_link_drag(sheet.s(), sheet.d, pin_pressed(sheet.s(), sheet.d, kCell, 49 * 16 + 8, 8 * 16 + 8), 0, 0);
  ASSERT_EQ(sheet.d.links.size(), 1u);
  EXPECT_EQ(sheet.d.links[0].free_end, 0);
  end_link_drag(sheet.s(), sheet.d, kCell, 18 * 16 + 3, 2 * 16 + 3);
  EXPECT_EQ(sheet.s().outputs[sheet.out].source, (SourceRef{0, kSourceTemp, 0}));
  // And the MOVE's output, which has no temp, by block and pin.
  begin_link_drag(sheet.s(), sheet.d, pin_pressed(sheet.s(), sheet.d, kCell, 29 * 16 + 8, 2 * 16 + 8), 0, 0);
  end_link_drag(sheet.s(), sheet.d, kCell, 32 * 16 + 3, 2 * 16 + 3);
  EXPECT_EQ(sheet.s().blocks[sheet.move].pins[0], (SourceRef{0, 1, 0}));
}

TEST(LinkDrag, DroppingAConnectionsEndOnEmptySheetRemovesIt) {
  Sheet sheet;
  sheet.b.connect(sheet.add, 0, SourceRef{kLinkInverted, kSourceConstant, 0});
  sheet.update();
  ASSERT_EQ(sheet.d.links.size(), 1u);
  begin_link_drag(sheet.s(), sheet.d, pin_pressed(sheet.s(), sheet.d, kCell, 9 * 16 + 8, 2 * 16 + 8), 0, 0);
  EXPECT_EQ(sheet.s().blocks[sheet.add].pins[0], (SourceRef{kLinkInverted, kSourceInput, 255}));
  EXPECT_TRUE(end_link_drag(sheet.s(), sheet.d, kCell, 25 * 16, 20 * 16));
  EXPECT_EQ(sheet.s().blocks[sheet.add].pins[0], (SourceRef{kLinkInverted, kSourceInput, 255}));
  sheet.update();
  EXPECT_TRUE(sheet.d.links.empty());
}

TEST(LinkDrag, PickingUpASourceMovesEveryLinkLeavingIt) {
  Sheet sheet;
  sheet.b.connect(sheet.add, 0, from_input(sheet.in));
  sheet.b.connect(sheet.add, 1, from_input(sheet.in));
  sheet.b.connect(sheet.move, 0, from_constant(sheet.k));
  sheet.update();
  ASSERT_EQ(sheet.d.links.size(), 3u);
  begin_link_drag(sheet.s(), sheet.d, pin_pressed(sheet.s(), sheet.d, kCell, 6 * 16 + 8, 2 * 16 + 8), 0, 0);
  EXPECT_EQ(sheet.d.links[0].dragging + sheet.d.links[1].dragging + sheet.d.links[2].dragging, 2);
  end_link_drag(sheet.s(), sheet.d, kCell, 3 * 16 + 8, 6 * 16 + 8);  // onto the constant
  EXPECT_EQ(sheet.s().blocks[sheet.add].pins[0], from_constant(sheet.k));
  EXPECT_EQ(sheet.s().blocks[sheet.add].pins[1], from_constant(sheet.k));
  EXPECT_FALSE(end_link_drag(sheet.s(), sheet.d, kCell, 0, 0));
}

TEST(Inversion, ToggleFlipsOnlyTheFlag) {
  Sheet sheet;
  sheet.b.connect(sheet.add, 1, from_input(sheet.in));
  toggle_inversion(sheet.s(), sheet.add, 1);
  EXPECT_EQ(sheet.s().blocks[sheet.add].pins[1], (SourceRef{kLinkInverted, kSourceInput, 0}));
  toggle_inversion(sheet.s(), sheet.add, 1);
  EXPECT_EQ(sheet.s().blocks[sheet.add].pins[1], from_input(sheet.in));
}

TEST(Selection, PointInsideSelectsAndEmptySheetClears) {
  Sheet sheet;
  EXPECT_TRUE(select_at(sheet.s(), kCell, 1 * 16 + 2, 2 * 16 + 2));
  EXPECT_TRUE(sheet.s().inputs[sheet.in].selected);
  EXPECT_FALSE(sheet.s().blocks[sheet.add].selected);
  EXPECT_TRUE(select_at(sheet.s(), kCell, 11 * 16, 3 * 16));
  EXPECT_FALSE(sheet.s().inputs[sheet.in].selected);
  EXPECT_TRUE(sheet.s().blocks[sheet.add].selected);
  EXPECT_FALSE(select_at(sheet.s(), kCell, 100 * 16, 100 * 16));
  EXPECT_FALSE(sheet.s().blocks[sheet.add].selected);
}

}  // namespace
}  // namespace zelta::view
