// SPDX-License-Identifier: Apache-2.0
#include "editor/document/scheme.h"

#include <gtest/gtest.h>

#include "tests/editor/document/document_fixture.h"

namespace zelta::editor {
namespace {

using testing::from_block;
using testing::from_constant;
using testing::from_input;
using testing::from_temp;
using testing::raw_block;
using testing::raw_temp;

// An existing name is shared by exact match, and a new one is appended at the end.
TEST(EditorScheme, FindOrAddSharesEqualNames) {
  Scheme s;
  s.names = {"PUMP"};
  EXPECT_EQ(find_or_add_name(s, "BOOL"), 1);
  EXPECT_EQ(find_or_add_name(s, "Start"), 2);
  EXPECT_EQ(find_or_add_name(s, "BOOL"), 1);
  EXPECT_EQ(find_or_add_name(s, "bool"), 3);  // exact comparison
  EXPECT_EQ(s.names.size(), 4u);

  // A table without names first gets the scheme's own (empty) name.
  Scheme empty;
  // Index 0 is the scheme's own name and is never matched. So even the empty name is appended at 1
  // rather than reusing 0.
  EXPECT_EQ(find_or_add_name(empty, ""), 1);
  EXPECT_EQ(empty.names, (std::vector<std::string>{"", ""}));
}

TEST(EditorScheme, ReleaseRemovesOnlyUnusedNamesAndRenumbers) {
  Scheme s;
  s.names = {"PUMP"};
  // add_input adds the name and then the type: Start 1, BOOL 2, Level 3, LREAL 4.
  ASSERT_EQ(add_input(s, "Start", "BOOL", 1, 1), 0);
  ASSERT_EQ(add_input(s, "Level", "LREAL", 1, 3), 1);
  find_or_add_name(s, "Spare");  // index 5, used by nothing
  release_name(s, "BOOL");       // still used
  EXPECT_EQ(find_name(s, "BOOL"), 2);
  // Releasing a name that is not in the table changes nothing, so six names remain.
  release_name(s, "Missing");
  EXPECT_EQ(s.names.size(), 6u);

  // Erasing the record directly leaves its names in place. release_name then drops Start and BOOL,
  // moving Level from 3 to 1 and LREAL from 4 to 2, and the input's indices follow.
  s.inputs.erase(s.inputs.begin());
  release_name(s, "Start");
  release_name(s, "BOOL");
  EXPECT_EQ(s.names, (std::vector<std::string>{"PUMP", "Level", "LREAL", "Spare"}));
  EXPECT_EQ(s.name(s.inputs[0].name), "Level");
  EXPECT_EQ(s.name(s.inputs[0].type), "LREAL");

  release_name(s, "PUMP");  // the scheme's own name stays
  EXPECT_EQ(s.names[0], "PUMP");
}

TEST(EditorScheme, DeletingTheOnlyBlockOfATypeDropsTheTypeName) {
  Scheme s;
  s.names = {"X"};
  // raw_block adds the type name, then the block name: ADD 1, empty 2, MUL 3.
  s.blocks.push_back(raw_block(s, "ADD", "", {kUnconnected}));
  s.blocks.push_back(raw_block(s, "ADD", "", {kUnconnected}));
  s.blocks.push_back(raw_block(s, "MUL", "", {kUnconnected}));
  ASSERT_EQ(add_input(s, "In", "INT", 0, 0), 0);
  delete_block(s, 0);  // one ADD left
  EXPECT_EQ(find_name(s, "ADD"), 1);
  delete_block(s, 0);  // the last ADD
  EXPECT_EQ(find_name(s, "ADD"), -1);
  // The empty name stays because the MUL block still uses it. Dropping ADD at 1 moves every later
  // name down one, and the remaining records are renumbered with it.
  EXPECT_EQ(s.names, (std::vector<std::string>{"X", "", "MUL", "In", "INT"}));
  EXPECT_EQ(s.name(s.blocks[0].type), "MUL");
  EXPECT_EQ(s.name(s.inputs[0].name), "In");
  EXPECT_EQ(s.name(s.inputs[0].type), "INT");
}

// Block 0's pins read blocks 2, 3 and 4, a constant, a temp variable, an input and nothing.
TEST(EditorScheme, DeletingABlockBreaksItsLinksAndRenumbersLaterBlocks) {
  Scheme s;
  s.names = {"X"};
  for (int i = 0; i < 5; ++i) s.blocks.push_back(raw_block(s, "ADD", "B" + std::to_string(i), {}));
  add_input(s, "In", "BOOL", 0, 0);
  add_constant(s, "=1", "BOOL", 0, 0);
  s.temps.push_back(raw_temp(s, "T", from_block(0)));
  const SourceRef inverted_from_2 = from_block(2, 0, true);
  s.blocks[0].pins = {inverted_from_2, from_block(3), from_block(4, 1), from_constant(0),
                      from_temp(0),    from_input(0), kUnconnected};
  add_output(s, "Out", "BOOL", 0, 0);
  s.outputs[0].source = from_block(4);

  // Block 2's link becomes unconnected but keeps its inversion. Blocks 3 and 4 become 2 and 3 with
  // their output pin numbers unchanged, links to other tables are untouched, and B2 leaves the
  // name table.
  delete_block(s, 2);

  const std::vector<SourceRef> expected = {{1, kSourceInput, 255}, from_block(2), from_block(3, 1), from_constant(0),
                                           from_temp(0),           from_input(0), kUnconnected};
  EXPECT_EQ(s.blocks[0].pins, expected);
  EXPECT_EQ(s.outputs[0].source, from_block(3));
  EXPECT_EQ(s.temps[0].source, from_block(0));
  ASSERT_EQ(s.blocks.size(), 4u);
  EXPECT_EQ(s.name(s.blocks[2].name), "B3");
  EXPECT_EQ(find_name(s, "B2"), -1);
}

TEST(EditorScheme, DeletingATempVariableLinksItsUsersToItsSource) {
  Scheme s;
  s.names = {"X"};
  s.blocks.push_back(raw_block(s, "AND", "A", {kUnconnected, kUnconnected}));
  s.blocks.push_back(raw_block(s, "OR", "B", {}));
  // T0 is fed by block 1 inverted and read by block 0, the output and an inverted pin of block 1.
  // T1 is fed by block 1 plainly.
  s.temps.push_back(raw_temp(s, "T0", from_block(1, 0, true)));
  s.temps.push_back(raw_temp(s, "T1", from_block(1)));
  SourceRef inverted_t0 = from_temp(0);
  inverted_t0.mode = kLinkInverted;
  s.blocks[0].pins = {from_temp(0), from_temp(1)};
  s.blocks[1].pins = {inverted_t0};  // two inversions cancel
  add_output(s, "Out", "BOOL", 0, 0);
  s.outputs[0].source = from_temp(0);

  delete_temp(s, 0);

  // Each user of T0 now reads block 1 inverted, except block 1's inverted pin, where the two
  // inversions cancel. T1 moves down to temp 0.
  EXPECT_EQ(s.blocks[0].pins, (std::vector<SourceRef>{from_block(1, 0, true), from_temp(0)}));
  EXPECT_EQ(s.blocks[1].pins, (std::vector<SourceRef>{from_block(1)}));
  EXPECT_EQ(s.outputs[0].source, from_block(1, 0, true));
  ASSERT_EQ(s.temps.size(), 1u);
  EXPECT_EQ(s.name(s.temps[0].name), "T1");
  EXPECT_EQ(find_name(s, "T0"), -1);
}

TEST(EditorScheme, DeletingATempVariableFedByATempVariableKeepsLinksOnExistingOnes) {
  struct Case {
    const char* what;
    SourceRef source_of_t1;
    SourceRef expected;  // what the output reading T1 reads once T1 is gone
  };
  const Case cases[] = {
      {"fed by a later one, which moves down", from_temp(2), from_temp(1)},
      {"fed by an earlier one", from_temp(0), from_temp(0)},
      {"fed by itself", from_temp(1), kUnconnected},
  };
  // The readers of T1 take T1's source, renumbered for its removal: temp 2 becomes 1, temp 0
  // stays, and a temp fed by itself leaves them unconnected.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scheme s;
    s.names = {"X"};
    s.blocks.push_back(raw_block(s, "OR", "B", {}));
    s.temps.push_back(raw_temp(s, "T0", from_block(0)));
    s.temps.push_back(raw_temp(s, "T1", c.source_of_t1));
    s.temps.push_back(raw_temp(s, "T2", from_block(0)));
    add_output(s, "Out", "BOOL", 0, 0);
    s.outputs[0].source = from_temp(1);

    delete_temp(s, 1);

    ASSERT_EQ(s.temps.size(), 2u);
    EXPECT_EQ(s.outputs[0].source, c.expected);
  }
}

TEST(EditorScheme, DeletingABlockDeletesTheTempVariablesItFeeds) {
  Scheme s;
  s.names = {"X"};
  s.blocks.push_back(raw_block(s, "AND", "A", {}));
  s.blocks.push_back(raw_block(s, "OR", "B", {}));
  s.temps.push_back(raw_temp(s, "T0", from_block(0)));
  s.temps.push_back(raw_temp(s, "T1", from_block(1)));
  // T0 and T2 are both fed by block 0, from outputs 0 and 1.
  s.temps.push_back(raw_temp(s, "T2", from_block(0, 1)));
  s.blocks[1].pins = {from_temp(0), from_temp(1), from_temp(2)};

  delete_block(s, 0);

  // Deleting block 0 deletes every temp it fed, whatever the output. The pins that read those
  // temps become unconnected, and T1, now temp 0, reads the renumbered block 0.
  ASSERT_EQ(s.temps.size(), 1u);
  EXPECT_EQ(s.name(s.temps[0].name), "T1");
  EXPECT_EQ(s.temps[0].source, from_block(0));
  EXPECT_EQ(s.blocks[0].pins, (std::vector<SourceRef>{kUnconnected, from_temp(0), kUnconnected}));
}

TEST(EditorScheme, DeletingInputsAndConstantsRenumbersTheirLinks) {
  struct Case {
    const char* what;
    void (*erase)(Scheme&, std::size_t);
    SourceRef (*ref)(int);
  };
  // Inputs and constants are deleted alike, so one body runs both through function pointers.
  const Case cases[] = {{"input", delete_input, from_input}, {"constant", delete_constant, from_constant}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scheme s;
    s.names = {"X"};
    for (int i = 0; i < 3; ++i) {
      add_input(s, "I" + std::to_string(i), "INT", 0, i);
      add_constant(s, "=" + std::to_string(i), "INT", 0, i);
    }
    SourceRef inverted_1 = c.ref(1);
    inverted_1.mode = 1;
    s.blocks.push_back(raw_block(s, "ADD", "", {c.ref(0), inverted_1, c.ref(2), kUnconnected}));
    add_output(s, "O", "INT", 0, 0);
    s.outputs[0].source = c.ref(2);

    c.erase(s, 1);

    // The link to the deleted entry becomes unconnected with its inversion kept, and index 2
    // becomes 1, for a constant as for an input.
    EXPECT_EQ(s.blocks[0].pins, (std::vector<SourceRef>{c.ref(0), {1, kSourceInput, 255}, c.ref(1), kUnconnected}));
    EXPECT_EQ(s.outputs[0].source, c.ref(1));
  }
}

TEST(EditorScheme, SwappingInputsKeepsLinksOnTheirInputs) {
  Scheme s;
  s.names = {"X"};
  add_input(s, "A", "INT", 0, 0);
  add_input(s, "B", "INT", 0, 0);
  add_input(s, "C", "INT", 0, 0);
  s.blocks.push_back(raw_block(s, "ADD", "", {from_input(0), from_input(2), from_input(1), kUnconnected}));
  // Swapping A and C relinks every pin so it still reads the same input at its new index: 0
  // becomes 2 and 2 becomes 0, while B stays 1.
  swap_inputs(s, 0, 2);
  EXPECT_EQ(s.name(s.inputs[0].name), "C");
  EXPECT_EQ(s.blocks[0].pins, (std::vector<SourceRef>{from_input(2), from_input(0), from_input(1), kUnconnected}));
}

TEST(EditorScheme, RenamingGivesTheRecordItsOwnEntry) {
  // Two unnamed blocks share the empty name; naming one must not name both.
  Scheme s;
  s.names = {"X"};
  s.blocks.push_back(raw_block(s, "ADD", "", {}));
  s.blocks.push_back(raw_block(s, "ADD", "", {}));
  // Both blocks share the empty name, so rename gives block 0 a new entry rather than changing the
  // shared one.
  rename(s, s.blocks[0].name, "Sum");
  EXPECT_EQ(s.name(s.blocks[0].name), "Sum");
  EXPECT_EQ(s.name(s.blocks[1].name), "");

  // The old entry goes when nothing uses it any more.
  rename(s, s.blocks[0].name, "Total");
  EXPECT_EQ(find_name(s, "Sum"), -1);
  EXPECT_EQ(s.name(s.blocks[0].name), "Total");
  EXPECT_EQ(s.name(s.blocks[1].name), "");
  EXPECT_EQ(s.name(s.blocks[1].type), "ADD");
}

}  // namespace
}  // namespace zelta::editor
