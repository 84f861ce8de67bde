// SPDX-License-Identifier: Apache-2.0
#include "editor/document/editing.h"

#include <gtest/gtest.h>

#include "editor/document/builtin_types.h"
#include "tests/editor/document/document_fixture.h"

namespace zelta::editor {
namespace {

using testing::DocumentFixture;
using testing::from_block;
using testing::from_input;
using testing::from_temp;

// The fixture puts a library type VALVE, with one BOOL input Open and one output Done, into slot
// 39 and marks 39 as the last filled slot. This lets find("VALVE") and the dialog page after the
// built-ins reach it.
class EditingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scheme valve;
    valve.names = {"VALVE"};
    add_input(valve, "Open", "BOOL", 0, 0);
    add_output(valve, "Done", "BOOL", 9, 0);
    f.doc.prototypes.slots[39] = valve;
    f.doc.prototypes.last_filled = 39;
  }
  // Returns the prototype slot that prototypes.find gives for a type name.
  int slot(const char* type) const { return f.doc.prototypes.find(type); }
  DocumentFixture f;
  // doc and s refer to the fixture's document and scheme, so edits made through the helpers show
  // up in s.
  Document& doc = f.doc;
  Scheme& s = f.doc.scheme;
};

TEST_F(EditingTest, NameRule) {
  // Pump is placed in the diagram first so that the PUMP case has something to clash with.
  ASSERT_GE(insert_item(doc, ItemKind::input, "Pump", "BOOL", 5, 5), 0);
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"Level", true},
      {"_x9", true},
      {"\xCD\xE0\xF1\xEE\xF1_2", true},  // Насос_2
      {std::string(32, 'a'), true},
      {"", false},
      {std::string(33, 'a'), false},
      {"1abc", false},
      {"bool", false},  // a data type, any case
      {"Lreal", false},
      {"add", false},               // a built-in block type
      {"valve", false},             // a library block type
      {"PUMP", false},              // already in the diagram
      {"\xA8\xEB\xEA\xE0", false},  // Ёлка
      {"a b", false},
      {"a-b", false},
      {"\xB9", false},  // №
  };
  // Accepted names start with a letter or underscore, run up to 32 characters and hold no spaces
  // or dashes. They may not be a data type, a built-in or library block type, or a name already
  // present, all compared ignoring case.
  for (const Case& c : cases) EXPECT_EQ(name_accepted(doc, c.name), c.accepted) << c.name;
  // The item's own name is not held against it.
  EXPECT_TRUE(name_accepted(doc, "pump", s.inputs[0].name));
}

TEST_F(EditingTest, InsertingBlocksByDialogChoice) {
  // A choice is a (page, position) pair. Page 0 gives built-in slots as they are, page 1 starts at
  // slot 39, and any choice past the last filled slot gives -1.
  EXPECT_EQ(type_slot_of_choice(doc.prototypes, 0, 0), 0);
  EXPECT_EQ(type_slot_of_choice(doc.prototypes, 0, 38), 38);
  EXPECT_EQ(type_slot_of_choice(doc.prototypes, 1, 0), 39);
  EXPECT_EQ(type_slot_of_choice(doc.prototypes, 1, 1), -1);
  EXPECT_EQ(type_slot_of_choice(doc.prototypes, 2, 0), -1);  // nothing after the library

  ASSERT_EQ(insert_block(doc, 0, "", 5, 5), 0);
  ASSERT_EQ(insert_block(doc, 39, "V1", 7, 3), 1);
  // Each insert leaves only the new block selected, so block 0 loses its selection.
  EXPECT_FALSE(s.blocks[0].selected);
  EXPECT_TRUE(s.blocks[1].selected);
  EXPECT_EQ(s.blocks[1].input_labels, std::vector<std::string>{"Open"});
  EXPECT_EQ(s.blocks[1].x, 7);
  // There is one snapshot per insert on top of the starting one.
  EXPECT_EQ(doc.history().size(), 3);
  // Slot 120 holds no prototype, so the insert returns -1, shows one message and takes no
  // snapshot.
  EXPECT_EQ(insert_block(doc, 120, "X", 5, 5), -1);
  EXPECT_EQ(f.messages.texts(), std::vector<std::string>{"Невозможно добавить блок"});
  EXPECT_EQ(doc.history().size(), 3);
}

TEST_F(EditingTest, InsertingItems) {
  ASSERT_EQ(insert_item(doc, ItemKind::constant, "5", "INT", 5, 5), 0);
  // A constant's text gains a leading = only when it has none.
  ASSERT_EQ(insert_item(doc, ItemKind::constant, "=6", "INT", 5, 7), 1);
  EXPECT_EQ(s.name(s.constants[0].text), "=5");
  EXPECT_EQ(s.name(s.constants[1].text), "=6");
  EXPECT_FALSE(s.constants[0].selected);
  // Outputs are numbered in their own list, so the first output is index 0 again.
  ASSERT_EQ(insert_item(doc, ItemKind::output, "Y", "BOOL", 5, 5), 0);
  EXPECT_EQ(s.outputs[0].source, kUnconnected);
  // Filling inputs directly to kMaxRecordsPerKind leaves no room. The refused insert must not
  // leave Z in the name table.
  for (int i = 0; i < kMaxRecordsPerKind; ++i) s.inputs.emplace_back();
  EXPECT_EQ(insert_item(doc, ItemKind::input, "Z", "BOOL", 5, 5), -1);
  EXPECT_EQ(f.messages.texts(), std::vector<std::string>{"Невозможно добавить вход"});
  EXPECT_EQ(find_name(s, "Z"), -1);
}

TEST_F(EditingTest, NothingChangesWhileADebugRunIsActive) {
  ASSERT_EQ(insert_item(doc, ItemKind::input, "In", "BOOL", 5, 5), 0);
  ASSERT_EQ(insert_block(doc, slot("ADD"), "", 5, 5), 0);
  s.inputs[0].selected = s.blocks[0].selected = true;
  // Every refused call below is checked against this snapshot at the end.
  const Snapshot before = take_snapshot(s);
  doc.debug_running = true;
  EXPECT_EQ(insert_block(doc, slot("ADD"), "", 5, 5), -1);
  EXPECT_EQ(insert_item(doc, ItemKind::output, "Out", "BOOL", 5, 5), -1);
  EXPECT_FALSE(apply_block_name(doc, 0, "Sum"));
  EXPECT_FALSE(apply_block_inputs(doc, 0, 3, 0, true));
  EXPECT_FALSE(apply_temp_variable(doc, 0, 0, true, "T", "INT"));
  EXPECT_FALSE(apply_input(doc, 0, "Start", "BOOL"));
  // delete_selected would otherwise prompt for each selected item. With no messages shown, it
  // stopped before asking.
  delete_selected(doc);
  EXPECT_TRUE(same_as_snapshot(s, before));
  EXPECT_TRUE(f.messages.shown.empty());

  doc.debug_running = false;
  // Index 3 is out of range, as there is only one input.
  EXPECT_FALSE(apply_input(doc, 3, "Start", "BOOL"));              // no such input
  // ADD has one output, so output index 1 has nothing to attach a temp to.
  EXPECT_FALSE(apply_temp_variable(doc, 0, 1, true, "T", "INT"));  // ADD has one output
}

TEST_F(EditingTest, RaisingAndLoweringTheInputCount) {
  const int add = insert_block(doc, slot("ADD"), "", 5, 5);
  const int other = insert_block(doc, slot("NOT"), "", 9, 5);
  // Both of ADD's pins read the NOT block.
  s.blocks[add].pins = {from_block(other), from_block(other)};
  // Raising ADD to four pins keeps the two linked pins and appends unlinked ones. With 3 and true,
  // the pin at index 3 comes out inverted as {1, kSourceInput, 255}.
  ASSERT_TRUE(apply_block_inputs(doc, add, 4, 3, true));
  EXPECT_EQ(s.blocks[add].pins,
            (std::vector<SourceRef>{from_block(other), from_block(other), kUnconnected, {1, kSourceInput, 255}}));
  EXPECT_EQ(s.blocks[add].input_labels, (std::vector<std::string>{"0", "1", "2", "3"}));
  // The new pin's type is ANY_NUM.
  EXPECT_EQ(s.blocks[add].input_types[3], "ANY_NUM");
  s.blocks[add].pins[3] = from_block(other);
  // Lowering to two drops pins from the end, including pin 3, which was linked.
  ASSERT_TRUE(apply_block_inputs(doc, add, 2, 0, false));
  EXPECT_EQ(s.blocks[add].pins, (std::vector<SourceRef>{from_block(other), from_block(other)}));

  // Nine inputs are refused for ADD. NOT has a fixed count, so the call fails and its single pin
  // stays.
  EXPECT_FALSE(apply_block_inputs(doc, add, 9, 0, false));
  EXPECT_FALSE(apply_block_inputs(doc, other, 2, 0, false));  // NOT has a fixed count
  EXPECT_EQ(s.blocks[other].pins.size(), 1u);
  // Whether the input count can vary is decided by the type name: UADD can, SUB cannot.
  EXPECT_TRUE(has_variable_input_count("UADD"));
  EXPECT_FALSE(has_variable_input_count("SUB"));
}

TEST_F(EditingTest, AttachingAndDetachingATempVariable) {
  const int src = insert_block(doc, slot("AND"), "", 5, 5);
  const int a = insert_block(doc, slot("OR"), "", 9, 5);
  insert_item(doc, ItemKind::output, "Y", "BOOL", 20, 5);
  // OR's second pin reads src inverted.
  s.blocks[a].pins = {from_block(src), from_block(src, 0, true)};
  s.outputs[0].source = from_block(src);

  // Attaching a temp to output 0 of src moves every reader of that output onto the temp. Both OR
  // pins and output Y now read it, and the inverted pin keeps mode 1.
  ASSERT_TRUE(apply_temp_variable(doc, src, 0, true, "Both", "BOOL"));
  ASSERT_EQ(s.temps.size(), 1u);
  EXPECT_EQ(s.temps[0].source, from_block(src));
  EXPECT_EQ(s.blocks[a].pins, (std::vector<SourceRef>{from_temp(0), {1, kSourceTemp, 0}}));
  EXPECT_EQ(s.outputs[0].source, from_temp(0));
  // temp_of_output finds the temp fed by a given block output, here temp 0.
  EXPECT_EQ(temp_of_output(s, src, 0), 0);

  // Re-applying with another name replaces it; a refused name changes nothing.
  ASSERT_TRUE(apply_temp_variable(doc, src, 0, true, "Renamed", "BOOL"));
  EXPECT_EQ(s.name(s.temps[0].name), "Renamed");
  // Renaming removes the old name from the table.
  EXPECT_EQ(find_name(s, "Both"), -1);
  EXPECT_EQ(s.blocks[a].pins, (std::vector<SourceRef>{from_temp(0), {1, kSourceTemp, 0}}));
  // Y is the output's name, so the name is refused and the temp stays Renamed.
  EXPECT_FALSE(apply_temp_variable(doc, src, 0, true, "Y", "BOOL"));
  EXPECT_EQ(f.messages.texts().back(), "ВНИМАНИЕ !\n\nИмя Y уже существует или недопустимо!");
  EXPECT_EQ(f.messages.shown.back().icon, MessageIcon::exclamation);

  // Detaching removes the temp and points its readers back at the block output, with the inversion
  // kept.
  ASSERT_TRUE(apply_temp_variable(doc, src, 0, false, "", ""));
  EXPECT_TRUE(s.temps.empty());
  EXPECT_EQ(s.blocks[a].pins, (std::vector<SourceRef>{from_block(src), from_block(src, 0, true)}));
  EXPECT_EQ(s.outputs[0].source, from_block(src));
}

TEST_F(EditingTest, NamingOneUnnamedBlockLeavesTheOthersUnnamed) {
  const int first = insert_block(doc, slot("ADD"), "", 5, 5);
  const int second = insert_block(doc, slot("ADD"), "", 5, 9);
  ASSERT_TRUE(apply_block_name(doc, first, "Sum"));
  EXPECT_EQ(s.name(s.blocks[first].name), "Sum");
  // Unnamed blocks stay unnamed when one of them is named.
  EXPECT_EQ(s.name(s.blocks[second].name), "");
  // sum clashes with Sum, since the comparison ignores case.
  EXPECT_FALSE(apply_block_name(doc, second, "sum"));
  EXPECT_EQ(s.name(s.blocks[second].name), "");
  // Applying a block's current name is accepted, because its own name is excluded from the clash
  // check.
  EXPECT_TRUE(apply_block_name(doc, first, "Sum"));  // unchanged
  // One undo is enough to revert the rename, as the unchanged apply left no extra step.
  EXPECT_TRUE(doc.undo());
  EXPECT_EQ(s.name(s.blocks[first].name), "");
}

TEST_F(EditingTest, ApplyingInputConstantAndOutputProperties) {
  insert_item(doc, ItemKind::input, "In", "BOOL", 5, 5);
  insert_item(doc, ItemKind::constant, "1", "INT", 5, 7);
  insert_item(doc, ItemKind::output, "Out", "BOOL", 5, 9);
  ASSERT_TRUE(apply_input(doc, 0, "Start", "INT"));
  EXPECT_EQ(s.name(s.inputs[0].name), "Start");
  EXPECT_EQ(s.name(s.inputs[0].type), "INT");
  // Out is already taken by the output.
  EXPECT_FALSE(apply_input(doc, 0, "Out", "INT"));
  ASSERT_TRUE(apply_constant(doc, 0, "2", "DINT"));
  // The constant text 2 gets its leading =.
  EXPECT_EQ(s.name(s.constants[0].text), "=2");
  EXPECT_EQ(s.name(s.constants[0].type), "DINT");
  // An empty constant text is refused.
  EXPECT_FALSE(apply_constant(doc, 0, "", "DINT"));
  ASSERT_TRUE(apply_output(doc, 0, "Done", "WORD"));
  EXPECT_EQ(s.name(s.outputs[0].name), "Done");
  EXPECT_EQ(s.name(s.outputs[0].type), "WORD");
}

TEST_F(EditingTest, DeletingTheSelectionAsksAboutEachItem) {
  insert_block(doc, slot("ADD"), "", 5, 5);
  insert_block(doc, slot("VALVE"), "V1", 5, 9);
  insert_block(doc, slot("NOT"), "", 5, 13);
  insert_item(doc, ItemKind::input, "In", "BOOL", 1, 1);
  insert_item(doc, ItemKind::constant, "3", "INT", 1, 3);
  insert_item(doc, ItemKind::output, "Out", "BOOL", 1, 5);
  for (Block& b : s.blocks) b.selected = true;
  s.inputs[0].selected = s.constants[0].selected = s.outputs[0].selected = true;
  s.blocks[2].pins = {from_input(0)};
  const int before = doc.history().size();
  // Answers are consumed in prompt order: yes to ADD and VALVE, no to NOT, yes to In and the
  // constant, no to Out.
  f.messages.answers = {true, true, false, true, true, false};

  delete_selected(doc);

  // Prompts go through blocks first, then inputs, constants and outputs. A named block is shown by
  // name and type, an unnamed one by type alone, and a constant by its text.
  EXPECT_EQ(f.messages.texts(), (std::vector<std::string>{
                                    "Блок ADD будет удалён из диаграммы!",
                                    "Блок V1 типа VALVE будет удалён из диаграммы!",
                                    "Блок NOT будет удалён из диаграммы!",
                                    "Вход In будет удалён из диаграммы!",
                                    "Константа =3 будет удалена из диаграммы!",
                                    "Выход Out будет удалён из диаграммы!",
                                }));
  for (const auto& m : f.messages.shown) EXPECT_EQ(m.icon, MessageIcon::exclamation);
  ASSERT_EQ(s.blocks.size(), 1u);
  EXPECT_EQ(s.name(s.blocks[0].type), "NOT");
  // NOT stays, but its link to the deleted input In becomes unconnected.
  EXPECT_EQ(s.blocks[0].pins, std::vector<SourceRef>{kUnconnected});
  EXPECT_TRUE(s.inputs.empty());
  EXPECT_TRUE(s.constants.empty());
  EXPECT_EQ(s.outputs.size(), 1u);
  // The whole deletion is recorded as one snapshot.
  EXPECT_EQ(doc.history().size(), before + 1);

  f.messages.shown.clear();
  for (Block& b : s.blocks) b.selected = false;
  s.outputs[0].selected = false;
  // With nothing selected, there is no prompt and no snapshot.
  delete_selected(doc);
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_EQ(doc.history().size(), before + 1);
}

}  // namespace
}  // namespace zelta::editor
