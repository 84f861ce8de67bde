// SPDX-License-Identifier: Apache-2.0
#include "editor/document/fragment.h"

#include <gtest/gtest.h>

#include "editor/document/selection.h"
#include "tests/editor/document/group_editing_fixture.h"

namespace zelta::editor {
namespace {

using testing::describe;
using testing::DocumentFixture;
using testing::GroupFixture;

// The selection of FROM as a fragment read back.
Scheme carried(const Scheme& from) {
  // Failures are reported with EXPECT, so the function still returns whatever was read.
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(copy_fragment(from, bytes));
  Scheme fragment;
  EXPECT_TRUE(read_fragment(bytes.data(), bytes.size(), fragment));
  return fragment;
}

TEST(FragmentTest, WholeDiagramRoundTripsIntoAnEmptyOne) {
  GroupFixture source;
  select_all(source.s);
  const Scheme fragment = carried(source.s);

  DocumentFixture target;
  const int history = target.doc.history().size();
  // The fragment's top-left element lands on the paste point. With the source's top-left at 2,4,
  // pasting there reproduces every position.
  ASSERT_EQ(paste_fragment(target.doc, fragment, 2, 4), PasteResult::pasted);
  EXPECT_EQ(describe(target.doc.scheme), describe(source.s));
  EXPECT_EQ(target.doc.history().size(), history + 1);
  EXPECT_TRUE(target.messages.shown.empty());
  // The pasted elements are the selection, matched to their types.
  EXPECT_EQ(selected_count(target.doc.scheme), 5u);
  // The filled output count and input labels show that the pasted blocks were matched to their
  // prototypes.
  EXPECT_EQ(target.doc.scheme.blocks[0].output_count, 1);
  EXPECT_EQ(target.doc.scheme.blocks[1].input_labels.size(), 1u);

  ASSERT_TRUE(target.doc.undo());
  // One undo removes the whole paste.
  EXPECT_TRUE(describe(target.doc.scheme).empty());
}

TEST(FragmentTest, LinksFromOutsideAreDroppedAndThePasteFollowsThePoint) {
  GroupFixture source;
  select_none(source.s);
  source.s.blocks[1].selected = true;   // NOT, fed by A
  source.s.outputs[0].selected = true;  // Out, fed by NOT through T
  const Scheme fragment = carried(source.s);
  // NOT's link to the unselected A becomes [!none], unlinked with its inversion kept. T comes
  // along because Out reads through it.
  EXPECT_EQ(describe(fragment), (std::vector<std::string>{
                                    "block NOT: @14,4 <- [!none]",
                                    "output Out INT @22,4 <- temp T",
                                    "temp T <- block NOT:.0",
                                }));
  // The copy leaves the diagram it came from as it was.
  EXPECT_EQ(source.s.blocks.size(), 2u);

  DocumentFixture target;
  ASSERT_EQ(paste_fragment(target.doc, fragment, 30, 40), PasteResult::pasted);
  // The fragment's top-left, NOT at 14,4, goes to 30,40, so everything shifts by 16,36 and Out
  // moves from 22,4 to 38,40.
  EXPECT_EQ(describe(target.doc.scheme), (std::vector<std::string>{
                                             "block NOT: @30,40 <- [!none]",
                                             "output Out INT @38,40 <- temp T",
                                             "temp T <- block NOT:.0",
                                         }));
  // Near the sheet's end the fragment is kept on it.
  DocumentFixture edge;
  // At 252,0, Out would land at 260. The whole fragment shifts left by 6, putting Out at 254 and
  // NOT at 246, and row 0 moves down to 1.
  ASSERT_EQ(paste_fragment(edge.doc, fragment, 252, 0), PasteResult::pasted);
  EXPECT_EQ(edge.doc.scheme.outputs[0].x, 254);
  EXPECT_EQ(edge.doc.scheme.blocks[0].x, 246);
  EXPECT_EQ(edge.doc.scheme.blocks[0].y, 1);
}

TEST(FragmentTest, PastingIntoTheSameDiagramRenamesAndLinksTheCopies) {
  GroupFixture g;
  select_all(g.s);
  const Scheme fragment = carried(g.s);
  ASSERT_EQ(paste_fragment(g.doc, fragment, 2, 20), PasteResult::pasted);
  ASSERT_EQ(paste_fragment(g.doc, fragment, 2, 40), PasteResult::pasted);
  const std::vector<std::string> all = describe(g.s);
  // Clashing names get the first free suffix, _1 and then _2, for blocks, inputs, outputs and
  // temps alike. The unnamed NOT stays unnamed, constants keep their text, and links inside each
  // copy point at that copy.
  const std::vector<std::string> expected = {
      "block ADD:A @6,4 <- [input In] [const =3]",
      "block NOT: @14,4 <- [!block ADD:A.0]",
      "block ADD:A_1 @6,20 <- [input In_1] [const =3]",
      "block NOT: @14,20 <- [!block ADD:A_1.0]",
      "block ADD:A_2 @6,40 <- [input In_2] [const =3]",
      "block NOT: @14,40 <- [!block ADD:A_2.0]",
      "input In INT @2,4",
      "input In_1 INT @2,20",
      "input In_2 INT @2,40",
      "const =3 INT @2,7",
      "const =3 INT @2,23",
      "const =3 INT @2,43",
      "output Out INT @22,4 <- temp T",
      "output Out_1 INT @22,20 <- temp T_1",
      "output Out_2 INT @22,40 <- temp T_2",
      "temp T <- block NOT:.0",
      "temp T_1 <- block NOT:.0",
      "temp T_2 <- block NOT:.0",
  };
  EXPECT_EQ(all, expected);
  // Only the last paste is selected; each paste is one step back.
  EXPECT_EQ(selected_count(g.s), 5u);
  // Block 5 belongs to the last paste and stays selected; block 3 belongs to the earlier one.
  EXPECT_TRUE(g.s.blocks[5].selected);
  EXPECT_FALSE(g.s.blocks[3].selected);
  // One undo removes the last paste, taking six blocks back to four.
  ASSERT_TRUE(g.doc.undo());
  EXPECT_EQ(g.s.blocks.size(), 4u);
}

struct NameCase {
  std::vector<std::string> existing;  // instance names already in the diagram
  std::string wanted, given;
};

TEST(FragmentTest, ClashingNamesGetTheFirstFreeSuffix) {
  const std::string long_name(32, 'L');
  // A gap is filled first, so A_1 is given when only A_2 is taken. Block types and elementary
  // types count as taken. A 32-character name is cut to 30 so that, with _1, it still fits in 32.
  const NameCase cases[] = {
      {{}, "A", "A"},
      {{"A"}, "A", "A_1"},
      {{"A", "A_1"}, "A", "A_2"},
      {{"A", "A_2"}, "A", "A_1"},
      {{"A", "A_1", "A_2", "A_3"}, "A", "A_4"},
      {{"a"}, "A", "A_1"},     // names differ from each other ignoring case
      {{}, "ADD", "ADD_1"},    // a block type
      {{}, "bool", "bool_1"},  // an elementary type
      {{"A_1"}, "A_1", "A_1_1"},
      {{long_name}, long_name, std::string(30, 'L') + "_1"},
      {{}, "", ""},  // unnamed blocks stay unnamed
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.wanted);
    DocumentFixture t;
    // The existing names are only put into the name table, with no records using them, and
    // free_name still treats them as taken.
    for (const std::string& name : c.existing) find_or_add_name(t.doc.scheme, name);
    EXPECT_EQ(free_name(t.doc, c.wanted), c.given);
  }
}

TEST(FragmentTest, UnknownBlockTypesAreNamedAndNothingIsPasted) {
  Scheme fragment;
  fragment.names.emplace_back();
  Block valve;
  valve.type = find_or_add_name(fragment, "VALVE");
  valve.name = find_or_add_name(fragment, "V1");
  valve.x = valve.y = 3;
  fragment.blocks.push_back(valve);
  Block pump = valve;
  pump.type = find_or_add_name(fragment, "PUMP");
  fragment.blocks.push_back(pump);
  fragment.blocks.push_back(valve);
  add_input(fragment, "In", "BOOL", 1, 1);

  GroupFixture g;
  const std::vector<std::string> before = describe(g.s);
  const int history = g.doc.history().size();
  // Nothing is pasted and the history is untouched. One message lists VALVE and PUMP once each, in
  // the order first met, though VALVE appears twice.
  EXPECT_EQ(paste_fragment(g.doc, fragment, 5, 5), PasteResult::unknown_types);
  ASSERT_EQ(g.f.messages.shown.size(), 1u);
  EXPECT_EQ(g.f.messages.shown[0].text, "ВНИМАНИЕ!\nНеизвестные типы блоков: VALVE, PUMP\nВставка невозможна.");
  EXPECT_EQ(describe(g.s), before);
  EXPECT_EQ(g.doc.history().size(), history);

  // A block whose type has no name is no known type either.
  Scheme nameless;
  nameless.names.emplace_back();
  Block b;
  // The block's type points at an empty name.
  b.type = find_or_add_name(nameless, "");
  b.x = b.y = 3;
  nameless.blocks.push_back(b);
  g.f.messages.shown.clear();
  EXPECT_EQ(paste_fragment(g.doc, nameless, 5, 5), PasteResult::unknown_types);
  EXPECT_EQ(g.f.messages.texts(),
            std::vector<std::string>{"ВНИМАНИЕ!\nНеизвестные типы блоков: \"\"\nВставка невозможна."});
  EXPECT_EQ(describe(g.s), before);
}

TEST(FragmentTest, RefusalsWithoutChange) {
  GroupFixture g;
  select_none(g.s);
  std::vector<std::uint8_t> bytes;
  // With nothing selected there is no fragment to copy.
  EXPECT_FALSE(copy_fragment(g.s, bytes));  // nothing selected

  Scheme garbage;
  const std::uint8_t junk[] = {1, 2, 3, 4, 5};
  // Five junk bytes do not form a fragment.
  EXPECT_FALSE(read_fragment(junk, sizeof junk, garbage));

  Scheme empty;
  empty.names.emplace_back();
  // A fragment with no records gives PasteResult::empty.
  EXPECT_EQ(paste_fragment(g.doc, empty, 5, 5), PasteResult::empty);

  select_all(g.s);
  const Scheme fragment = carried(g.s);
  g.doc.debug_running = true;
  // While a debug run is active, pasting is refused as busy.
  EXPECT_EQ(paste_fragment(g.doc, fragment, 5, 5), PasteResult::busy);
  g.doc.debug_running = false;

  // More blocks than a link can name.
  DocumentFixture full;
  // kMaxBlocks - 1 blocks leave one free index. The fragment's two blocks don't fit, so nothing is
  // pasted and the usual block message is shown.
  for (int i = 0; i < kMaxBlocks - 1; ++i) add_block(full.doc.scheme, full.doc.prototypes, "", "NOT", 5, 5);
  const std::size_t blocks = full.doc.scheme.blocks.size();
  EXPECT_EQ(paste_fragment(full.doc, fragment, 5, 5), PasteResult::no_room);
  EXPECT_EQ(full.doc.scheme.blocks.size(), blocks);
  EXPECT_EQ(full.messages.texts(), std::vector<std::string>{"Невозможно добавить блок"});
}

}  // namespace
}  // namespace zelta::editor
