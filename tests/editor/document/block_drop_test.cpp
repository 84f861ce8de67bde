// SPDX-License-Identifier: Apache-2.0
#include "editor/document/block_drop.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"
#include "tests/editor/document/document_fixture.h"

namespace zelta::editor {
namespace {

using testing::DocumentFixture;

class BlockDropTest : public ::testing::Test {
 protected:
  // Adds a type with one BOOL input after last_filled, raising it so each call takes a new slot
  // within the table's range.
  void addType(const std::string& name) {
    Scheme type;
    type.names = {name};
    add_input(type, "In", "BOOL", 0, 0);
    const int slot = ++doc.prototypes.last_filled;
    doc.prototypes.slots[static_cast<std::size_t>(slot)] = type;
  }
  DocumentFixture f;
  Document& doc = f.doc;
  const Scheme& s = f.doc.scheme;
};

TEST_F(BlockDropTest, CellUnderThePointWithinTheInsertRange) {
  struct Case {
    int x, y, cell, cx, cy;
  };
  // The point is divided by the cell and held to the insert range: 100/16 and 50/16 give (6, 3);
  // results below 1 become 1; 5000/16 = 312 and 8000/16 = 500 are held to 200 and 240.
  const Case cases[] = {
      {100, 50, 16, 6, 3},        {0, 0, 16, 1, 1},    {15, 17, 16, 1, 1},
      {5000, 8000, 16, 200, 240}, {-40, 30, 10, 1, 3}, {499, 249, 50, 9, 4},
  };
  for (const Case& c : cases) {
    const CellPoint at = insert_cell(c.x, c.y, c.cell);
    EXPECT_EQ(at.x, c.cx) << c.x << "," << c.y << " at " << c.cell;
    EXPECT_EQ(at.y, c.cy) << c.x << "," << c.y << " at " << c.cell;
  }
}

TEST_F(BlockDropTest, InstanceNamesFollowTheTypeAndPassTheNameRule) {
  addType("VALVE");
  addType("2-way valve");
  addType(std::string(40, 'L'));
  EXPECT_EQ(free_instance_name(doc, "VALVE"), "VALVE_1");
  // "valve_1" takes number 1 despite its case, so the next free name is VALVE_2.
  add_block(doc.scheme, doc.prototypes, "valve_1", "VALVE", 3, 3);
  EXPECT_EQ(free_instance_name(doc, "VALVE"), "VALVE_2");
  // The space and dash become underscores, and the leading digit gets one before it.
  EXPECT_EQ(free_instance_name(doc, "2-way valve"), "_2_way_valve_1");
  const std::string cut = free_instance_name(doc, std::string(40, 'L'));
  // A 40-letter type is cut to 30 letters before the number, so the name passes the name rule.
  EXPECT_EQ(cut, std::string(30, 'L') + "_1");
  EXPECT_TRUE(name_accepted(doc, cut));
}

TEST_F(BlockDropTest, DropPlacesANamedBlockWithOneSnapshot) {
  addType("VALVE");
  const int snapshots = doc.history().size();
  // (83, 127) at a cell of 16 is cell (5, 7); 0 means the block was placed.
  ASSERT_EQ(drop_block(doc, "VALVE", 5 * 16 + 3, 7 * 16 + 15, 16), 0);
  const Block& b = s.blocks[0];
  EXPECT_EQ(s.name(b.type), "VALVE");
  EXPECT_EQ(s.name(b.name), "VALVE_1");
  EXPECT_EQ(b.x, 5);
  EXPECT_EQ(b.y, 7);
  EXPECT_TRUE(b.selected);
  // The drop is one snapshot, so one undo removes the block.
  EXPECT_EQ(doc.history().size(), snapshots + 1);
  EXPECT_TRUE(doc.undo());
  EXPECT_TRUE(s.blocks.empty());
  EXPECT_TRUE(f.messages.shown.empty());
}

TEST_F(BlockDropTest, BuiltInStaysUnnamedAndUnknownTypeIsRefused) {
  ASSERT_EQ(drop_block(doc, "AND", 40, 40, 10), 0);
  EXPECT_EQ(s.name(s.blocks[0].name), "");
  const int snapshots = doc.history().size();
  // An unknown type is refused with a message, leaving no block and no snapshot.
  EXPECT_EQ(drop_block(doc, "NOSUCH", 40, 40, 10), -1);
  EXPECT_EQ(f.messages.texts(), std::vector<std::string>{"Невозможно добавить блок"});
  EXPECT_EQ(s.blocks.size(), 1u);
  EXPECT_EQ(doc.history().size(), snapshots);
  // While debugging runs, even a built-in type is refused.
  doc.debug_running = true;
  EXPECT_EQ(drop_block(doc, "AND", 40, 40, 10), -1);
  EXPECT_EQ(s.blocks.size(), 1u);
}

}  // namespace
}  // namespace zelta::editor
