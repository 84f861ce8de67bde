// SPDX-License-Identifier: Apache-2.0
#include "editor/document/prototype_table.h"

#include <gtest/gtest.h>

#include "core/code_page.h"
#include "editor/document/builtin_types.h"
#include "editor/document/library.h"

namespace zelta::editor {
namespace {

// Each built-in slot gives a scheme whose name 0 is the type and whose inputs have a type or type
// class but no name. Each has exactly one output.
TEST(BuiltinTypes, SlotsDescriptionsAndPins) {
  struct Case {
    int slot;
    const char* type;
    const char* description;
    std::vector<std::string> inputs;
    const char* output;
  };
  const Case cases[] = {
      {0, "ADD", "сложение", {"ANY_NUM", "ANY_NUM"}, "ANY_NUM"},
      {6, "ABS", "модуль числа", {"ANY_NUM"}, "ANY_NUM"},
      {10, "NOT", "побитная инверсия", {"ANY_BIT"}, "ANY_BIT"},
      {14, "EQ", "равно", {"ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "BOOL"},
      {30, "TRUNC", "отброс дробной части", {"LREAL"}, "DINT"},
      {35, "SEL", "переключатель", {"BOOL", "ANY_ELEMENTARY", "ANY_ELEMENTARY"}, "ANY_ELEMENTARY"},
      {36, "CLOCK", "счётчик времени", {"BOOL"}, "TIME"},
      {38, "USUB", "беззнаковое вычитание", {"ANY_MAGNITUDE", "ANY_MAGNITUDE"}, "ANY_MAGNITUDE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const Scheme s = make_builtin_type(c.slot);
    EXPECT_EQ(s.name(0), c.type);
    // Descriptions are held in code page 1251, so they are compared after conversion to UTF-8.
    EXPECT_EQ(cp1251_to_utf8(s.description), c.description);
    std::vector<std::string> inputs;
    for (const Input& in : s.inputs) {
      inputs.push_back(s.name(in.type));
      EXPECT_EQ(s.name(in.name), "");
    }
    EXPECT_EQ(inputs, c.inputs);
    ASSERT_EQ(s.outputs.size(), 1u);
    EXPECT_EQ(s.name(s.outputs[0].type), c.output);
  }
}

TEST(BuiltinTypes, TypeClassesInTheirOrder) {
  // type_class_members gives null for a name that is not a class, as BOOL shows below, and ANY has
  // the same members as ANY_ELEMENTARY.
  ASSERT_NE(type_class_members("ANY_BIT"), nullptr);
  EXPECT_EQ(*type_class_members("ANY_BIT"), (std::vector<std::string>{"BOOL", "BYTE", "WORD", "DWORD", "LWORD"}));
  EXPECT_EQ(*type_class_members("ANY_DATE"), (std::vector<std::string>{"DATE", "DATE_AND_TIME", "TIME_OF_DAY"}));
  EXPECT_EQ(*type_class_members("ANY"), *type_class_members("ANY_ELEMENTARY"));
  EXPECT_EQ(elementary_types().size(), 22u);
  EXPECT_EQ(type_class_members("ANY_MAGNITUDE")->front(), "TIME");
  EXPECT_EQ(type_class_members("BOOL"), nullptr);
  // type_choices lists a class's members in their order, and gives a concrete type as its own
  // single choice.
  EXPECT_EQ(type_choices("ANY_REAL"), (std::vector<std::string>{"REAL", "LREAL"}));
  EXPECT_EQ(type_choices("DINT"), std::vector<std::string>{"DINT"});
}

class PrototypeTableTest : public ::testing::Test {
 protected:
  // VALVE is put straight into slot 39, the first slot after the built-ins, so last_filled must be
  // set by hand to match. The diagram's name 0 is its own name, D.
  void SetUp() override {
    add_builtin_types(table);
    // A library type with two named inputs and two outputs.
    Scheme lib;
    lib.names = {"VALVE"};
    add_input(lib, "Open", "BOOL", 0, 0);
    add_input(lib, "Pos", "REAL", 0, 2);
    add_output(lib, "Done", "BOOL", 9, 0);
    add_output(lib, "Err", "INT", 9, 2);
    table.slots[39] = lib;
    table.last_filled = 39;
    diagram.names = {"D"};
  }
  PrototypeTable table;
  Scheme diagram;
};

// Built-in inputs have no names, so the pins are labelled 0 and 1 by position. Each prototype
// input gives one unconnected pin, and the single output is labelled 0.
TEST_F(PrototypeTableTest, BuiltinPinsAreLabelledByNumber) {
  const int b = add_block(diagram, table, "", "ADD", 5, 5);
  ASSERT_EQ(b, 0);
  const Block& block = diagram.blocks[0];
  EXPECT_EQ(block.prototype, 0);
  EXPECT_EQ(block.pins, (std::vector<SourceRef>{kUnconnected, kUnconnected}));
  EXPECT_EQ(block.input_labels, (std::vector<std::string>{"0", "1"}));
  EXPECT_EQ(block.input_types, (std::vector<std::string>{"ANY_NUM", "ANY_NUM"}));
  EXPECT_EQ(block.output_count, 1);
  EXPECT_EQ(block.output_labels, (std::vector<std::string>{"0"}));
}

// match_to_prototype labels a pin beyond the prototype's two inputs with the first input's name
// and type, Open and BOOL. The outputs take the prototype's labels and types.
TEST_F(PrototypeTableTest, ExtraPinsRepeatTheFirstInput) {
  ASSERT_EQ(add_block(diagram, table, "V1", "VALVE", 5, 5), 0);
  Block& block = diagram.blocks[0];
  block.pins.push_back(kUnconnected);
  ASSERT_TRUE(match_to_prototype(block, diagram, table));
  EXPECT_EQ(block.prototype, 39);
  EXPECT_EQ(block.input_labels, (std::vector<std::string>{"Open", "Pos", "Open"}));
  EXPECT_EQ(block.input_types, (std::vector<std::string>{"BOOL", "REAL", "BOOL"}));
  EXPECT_EQ(block.output_labels, (std::vector<std::string>{"Done", "Err"}));
  EXPECT_EQ(block.output_types, (std::vector<std::string>{"BOOL", "INT"}));
}

// A refused type leaves the name table as it was, with neither X nor NOSUCH added. Blocks get
// indices 0 to kMaxBlocks - 1, and the next one is refused without growing the list.
TEST_F(PrototypeTableTest, UnknownTypesAndTheBlockLimitAreRefusedWithoutAddingNames) {
  EXPECT_EQ(add_block(diagram, table, "X", "NOSUCH", 0, 0), -1);
  EXPECT_EQ(diagram.names, (std::vector<std::string>{"D"}));
  for (int i = 0; i < kMaxBlocks; ++i) ASSERT_EQ(add_block(diagram, table, "", "NOT", 0, 0), i);
  EXPECT_EQ(add_block(diagram, table, "", "NOT", 0, 0), -1);
  EXPECT_EQ(diagram.blocks.size(), static_cast<std::size_t>(kMaxBlocks));
}

// With VALVE in slots 39 and 40, the lower slot is returned. Names compare exactly, so lower-case
// sub is not found.
TEST_F(PrototypeTableTest, FindTakesTheFirstSlotOfAName) {
  Scheme twin = *table.slots[39];
  table.slots[40] = twin;
  EXPECT_EQ(table.find("VALVE"), 39);
  EXPECT_EQ(table.find("SUB"), 1);
  EXPECT_EQ(table.find("sub"), -1);
}

// With cells 15 wide, a coordinate goes to the nearest cell: 22 is 1.47 cells and gives 1, while
// 23 is 1.53 and gives 2. Results are held within 1 to 255, so 0 and -40 give 1, and 4500, cell
// 300, gives 255.
TEST(GridCells, DroppedCoordinatesRoundToTheNearestCell) {
  struct Case {
    int coordinate, cell;
  };
  const Case cases[] = {{-40, 1}, {0, 1}, {15, 1}, {22, 1}, {23, 2}, {44, 3}, {45, 3}, {15 * 300, 255}};
  for (const Case& c : cases) EXPECT_EQ(cell_of_coordinate(c.coordinate, 15), c.cell) << c.coordinate;
}

}  // namespace
}  // namespace zelta::editor
