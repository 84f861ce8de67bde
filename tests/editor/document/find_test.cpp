// SPDX-License-Identifier: Apache-2.0
#include "editor/document/find.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"
#include "tests/editor/document/document_fixture.h"

namespace zelta::editor {
namespace {

using testing::DocumentFixture;

// Names in code page 1251.
const std::string kPumpCyr = "\xcd\xe0\xf1\xee\xf1";       // Насос
const std::string kPumpCyrLower = "\xed\xe0\xf1\xee\xf1";  // насос

}  // namespace

// PrintTo sits in zelta::editor, outside the unnamed namespace, so gtest finds it by
// argument-dependent lookup when printing an ElementRef. kinds is indexed by ElementKind's value,
// so its order must follow the enum.
void PrintTo(const ElementRef& e, std::ostream* os) {
  static const char* const kinds[] = {"block", "input", "constant", "output"};
  *os << kinds[static_cast<int>(e.kind)] << "(" << e.index << ")";
}

namespace {

constexpr ElementRef block(std::size_t i) { return {ElementKind::block, i}; }
constexpr ElementRef input(std::size_t i) { return {ElementKind::input, i}; }
constexpr ElementRef constant(std::size_t i) { return {ElementKind::constant, i}; }
constexpr ElementRef output(std::size_t i) { return {ElementKind::output, i}; }

class FindTest : public ::testing::Test {
 protected:
  // VALVE goes into the first slot after the built-ins, so the fixture can insert a library block.
  void SetUp() override {
    Scheme valve;
    valve.names = {"VALVE"};
    doc.prototypes.slots[kBuiltinTypeCount] = valve;
    doc.prototypes.last_filled = kBuiltinTypeCount;
    // Table order differs from reading order on purpose.
    ASSERT_EQ(insert_block(doc, doc.prototypes.find("VALVE"), "Inlet", 20, 10), 0);
    ASSERT_EQ(insert_block(doc, doc.prototypes.find("AND"), "", 20, 2), 1);
    ASSERT_EQ(insert_item(doc, ItemKind::input, kPumpCyr + "_On", "BOOL", 2, 10), 0);
    ASSERT_EQ(insert_item(doc, ItemKind::output, "Valve_Open", "BOOL", 40, 2), 0);
    ASSERT_EQ(insert_item(doc, ItemKind::constant, "250", "INT", 2, 2), 0);
    ASSERT_EQ(insert_item(doc, ItemKind::input, "Level", "REAL", 2, 20), 1);
  }
  DocumentFixture f;
  Document& doc = f.doc;
  const Scheme& s = f.doc.scheme;
};

TEST_F(FindTest, ReadingOrderIsRowsThenColumns) {
  // Elements are sorted by y, then x. Row 2 holds the constant at x=2, AND at 20 and the output at
  // 40; row 10 holds input 0, then VALVE at 20; row 20 holds input 1.
  const std::vector<ElementRef> expected = {constant(0), block(1), output(0), input(0), block(0), input(1)};
  EXPECT_EQ(elements_in_reading_order(s), expected);
}

TEST_F(FindTest, FindsByNameOrBlockTypeIgnoringCase) {
  struct Case {
    const char* what;
    std::string text;
    std::optional<ElementRef> after;
    std::optional<ElementRef> found;
  };
  // find_next matches block types, instance names, item names and constant texts as substrings,
  // ignoring case. It starts after `after` in reading order and wraps round, or starts at the top
  // when there is none. valve hits Valve_Open in row 2 before the VALVE block in row 10.
  const Case cases[] = {
      {"block type, from the top", "and", std::nullopt, block(1)},
      {"type and name both count", "valve", std::nullopt, output(0)},
      {"next after the output", "VALVE", output(0), block(0)},
      {"round to the start", "valve", block(0), output(0)},
      {"instance name", "inl", std::nullopt, block(0)},
      {"Cyrillic in the other case", kPumpCyrLower, std::nullopt, input(0)},
      {"a lone match is found again", kPumpCyrLower, input(0), input(0)},
      {"constant text", "25", std::nullopt, constant(0)},
      {"the start need not match", "level", block(1), input(1)},
      {"no match", "motor", std::nullopt, std::nullopt},
      {"no match after an element", "motor", block(0), std::nullopt},
      {"an empty text matches nothing", "", std::nullopt, std::nullopt},
      {"a data type is not a name", "real", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_next(s, c.text, c.after), c.found) << c.what;
  }
}

TEST_F(FindTest, CyclesThroughEveryMatchOnce) {
  std::vector<ElementRef> seen;
  std::optional<ElementRef> at;
  for (int i = 0; i < 4; ++i) {
    // Only Valve_Open and the input ending in _On contain an underscore, so the search alternates
    // between them.
    at = find_next(s, "_", at);
    ASSERT_TRUE(at.has_value());
    seen.push_back(*at);
  }
  const std::vector<ElementRef> expected = {output(0), input(0), output(0), input(0)};
  EXPECT_EQ(seen, expected);
}

TEST_F(FindTest, SelectingTheFoundElementLeavesItAloneSelected) {
  // Each insert left its element selected; the constant comes first.
  EXPECT_EQ(first_selected(s), constant(0));
  doc.scheme.constants[0].selected = false;
  for (Block& b : doc.scheme.blocks) b.selected = true;
  // With the constant cleared and both blocks selected, block 1 comes first because it sits in row
  // 2.
  EXPECT_EQ(first_selected(s), block(1));
  select_only(doc.scheme, output(0));
  EXPECT_EQ(first_selected(s), output(0));
  EXPECT_FALSE(s.blocks[0].selected || s.blocks[1].selected || s.inputs[0].selected || s.inputs[1].selected ||
               s.constants[0].selected);
  // An index past the end selects nothing but still clears the previous selection, so no element
  // remains selected.
  select_only(doc.scheme, constant(5));
  EXPECT_EQ(first_selected(s), std::nullopt);
}

}  // namespace
}  // namespace zelta::editor
