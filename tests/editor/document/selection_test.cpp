// SPDX-License-Identifier: Apache-2.0
#include "editor/document/selection.h"

#include <gtest/gtest.h>

#include "editor/document/editing.h"
#include "tests/editor/document/group_editing_fixture.h"

namespace zelta::editor {
namespace {

using testing::describe;
using testing::GroupFixture;

// Pixels per grid cell at which every selection call is made, so pixel rectangles and points map
// to cells by dividing by 10: the band {15, 35, 160, 75} spans cells 1.5 to 16 across and 3.5 to
// 7.5 down.
constexpr int kCell = 10;
// Sheet size in cells handed to move_selection as its limit; the 2330-pixel case, 233 cells to the
// right, is refused against it.
constexpr int kSheet = 256;

// Each character of selection() stands for one element, x if selected, in the order blocks A and
// NOT, input In, constant =3, output Out, the same order the move and delete tests use to pick.
class SelectionTest : public ::testing::Test, public GroupFixture {
 protected:
  // Clearing first makes every test start from "....." whatever the fixture selected.
  void SetUp() override { select_none(s); }
  std::string selection() const { return testing::selection(s); }
};

TEST_F(SelectionTest, AllNoneRectangleAndToggle) {
  select_all(s);
  EXPECT_EQ(selection(), "xxxxx");
  EXPECT_EQ(selected_count(s), 5u);
  select_none(s);
  EXPECT_EQ(selection(), ".....");
  EXPECT_EQ(selected_count(s), 0u);

  // In (2..5, 4) and A (6..10, 4..7) wholly; NOT (14..18) only partly.
  select_in_rect(s, kCell, {15, 35, 160, 75}, false);
  // Only wholly covered elements are taken, so NOT, which the band only crosses, stays unselected
  // at position 1.
  EXPECT_EQ(selection(), "x.x..");
  // Corners given the other way round cover the same.
  select_in_rect(s, kCell, {160, 75, 15, 35}, false);
  EXPECT_EQ(selection(), "x.x..");
  // A band over nothing empties the selection, unless it adds.
  select_in_rect(s, kCell, {2000, 2000, 2100, 2100}, true);
  // With the add flag set the old selection survives a band that hits nothing.
  EXPECT_EQ(selection(), "x.x..");
  select_in_rect(s, kCell, {2000, 2000, 2100, 2100}, false);
  EXPECT_EQ(selection(), ".....");
  // Adding bands accumulate: Out, then =3, give positions 4 and 3.
  select_in_rect(s, kCell, {215, 35, 260, 55}, true);  // Out
  select_in_rect(s, kCell, {15, 65, 55, 85}, true);    // =3
  EXPECT_EQ(selection(), "...xx");

  // The point falls in cell (14, 4); toggle_at returns true when it hits an element and flips that
  // element's flag.
  EXPECT_TRUE(toggle_at(s, kCell, 145, 45));  // inside NOT
  EXPECT_EQ(selection(), ".x.xx");
  EXPECT_TRUE(selected_at(s, kCell, 145, 45));
  EXPECT_TRUE(toggle_at(s, kCell, 145, 45));
  EXPECT_EQ(selection(), "...xx");
  EXPECT_FALSE(selected_at(s, kCell, 145, 45));
  // Cell (0, 0) holds nothing, so the toggle reports false and the selection is left alone.
  EXPECT_FALSE(toggle_at(s, kCell, 5, 5));
  EXPECT_EQ(selection(), "...xx");
}

struct MoveCase {
  const char* what;
  std::string select;  // as SelectionTest::selection() spells it
  int dx, dy;          // pixels at kCell
  // When false, move_selection must refuse and leave both the scheme and the undo history as they
  // were.
  bool moves;
};

TEST_F(SelectionTest, GroupMovesWholeOrNotAtAll) {
  const MoveCase cases[] = {
      {"whole diagram right and down", "xxxxx", 20, 30, true},
      {"a pair rounds to the nearest cell", "xx...", 14, -6, true},
      {"one element's left edge into the first cell", "x.x..", -15, 0, false},
      {"one element's top edge into the first cell", "x.x..", 0, -31, false},
      {"past the sheet's right edge", "xx..x", 2330, 0, false},
      {"a pair onto Out", "xx...", 60, 0, false},
      {"a pair onto In by its left member", "x...x", -40, 0, false},
      {"onto a member's old place is fine", "xx..x", 80, 0, true},
      {"one element alone may still cover another", "x....", 80, 0, true},
      {"one element alone into the first cell", "....x", 0, -40, false},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh fixture per case keeps one case's move from shifting the next case's starting
    // places.
    GroupFixture g;
    Scheme& gs = g.s;
    // One counter runs through all four tables, so the order of the pick calls below fixes which
    // character selects which element.
    std::size_t i = 0;
    const auto pick = [&](auto& table) {
      for (auto& r : table) r.selected = c.select[i++] == 'x';
    };
    pick(gs.blocks);
    pick(gs.inputs);
    pick(gs.constants);
    pick(gs.outputs);
    // The full description taken before lets a refused move be checked as a no-op on every
    // element, not only the ones examined below.
    const std::vector<std::string> before = describe(gs);
    const int history = g.doc.history().size();
    const int old_a = gs.blocks[0].x;
    const int old_in = gs.inputs[0].y;
    EXPECT_EQ(move_selection(g.doc, c.dx, c.dy, kCell, kSheet), c.moves);
    if (!c.moves) {
      EXPECT_EQ(describe(gs), before);
      EXPECT_EQ(g.doc.history().size(), history);
      continue;
    }
    EXPECT_EQ(g.doc.history().size(), history + 1);
    // Every selected element went the same whole number of cells.
    const int cells_x = (c.dx + kCell / 2 + 10 * kCell) / kCell - 10;
    const int cells_y = (c.dy + kCell / 2 + 10 * kCell) / kCell - 10;
    // An unselected element must keep its place, so each check adds the cell shift only where its
    // character is x.
    EXPECT_EQ(gs.blocks[0].x, old_a + (c.select[0] == 'x' ? cells_x : 0));
    EXPECT_EQ(gs.inputs[0].y, old_in + (c.select[2] == 'x' ? cells_y : 0));
    // 14 and (22, 4) are the starting places NOT and Out are checked against.
    EXPECT_EQ(gs.blocks[1].x, 14 + (c.select[1] == 'x' ? cells_x : 0));
    EXPECT_EQ(gs.outputs[0].x, 22 + (c.select[4] == 'x' ? cells_x : 0));
    EXPECT_EQ(gs.outputs[0].y, 4 + (c.select[4] == 'x' ? cells_y : 0));
  }
}

// Placing what was just pasted amends the paste's snapshot: undo takes both
// back at once.
TEST_F(SelectionTest, AnAmendingMoveStaysInTheStepBeforeIt) {
  GroupFixture g;
  select_all(g.s);
  const std::vector<std::string> before = describe(g.s);
  // This snapshot marks the state before the paste-like change; the history size is counted after
  // it.
  g.doc.push_snapshot();
  const int history = g.doc.history().size();
  g.s.blocks[0].x += 2;  // the change the move finishes, as a paste would be
  // The second snapshot is the step the move amends, accounting for the single extra history
  // entry.
  g.doc.push_snapshot();
  // The final true makes the move amend the latest snapshot instead of pushing a step of its own.
  ASSERT_TRUE(move_selection(g.doc, 2 * kCell, 0, kCell, kSheet, true));
  EXPECT_EQ(g.doc.history().size(), history + 1);
  // One undo must return past both the shift of 2 and the move to the state described before.
  ASSERT_TRUE(g.doc.undo());
  EXPECT_EQ(describe(g.s), before);
}

TEST_F(SelectionTest, GroupDeleteAsksOnceAndRenumbersAsSingleDeletes) {
  const std::string picks[] = {"xxxxx", "x.x..", ".x..x", "x...x", "..xx.", "xx..."};
  for (const std::string& pick_text : picks) {
    SCOPED_TRACE(pick_text);
    GroupFixture one_by_one;
    GroupFixture at_once;
    // Both fixtures get the same selection from the same five characters, so their results can be
    // compared element by element.
    for (GroupFixture* g : {&one_by_one, &at_once}) {
      std::size_t i = 0;
      const auto pick = [&](auto& table) {
        for (auto& r : table) r.selected = pick_text[i++] == 'x';
      };
      pick(g->s.blocks);
      pick(g->s.inputs);
      pick(g->s.constants);
      pick(g->s.outputs);
    }
    // Deleting element by element collects the questions the single deletes ask, which become the
    // expected text.
    delete_selected(one_by_one.doc);
    const std::vector<std::string> single_questions = one_by_one.f.messages.texts();

    const int history = at_once.doc.history().size();
    ASSERT_TRUE(delete_selection(at_once.doc, true));
    EXPECT_EQ(describe(at_once.s), describe(one_by_one.s));
    // Comparing snapshots as well catches differences in index renumbering that the descriptions
    // might not show.
    EXPECT_EQ(take_snapshot(at_once.s), take_snapshot(one_by_one.s));
    EXPECT_EQ(at_once.doc.history().size(), history + 1);
    // One question, made of the questions the single deletes ask.
    ASSERT_EQ(at_once.f.messages.shown.size(), 1u);
    std::string joined;
    // Questions are joined with a newline between them and none before the first.
    for (const std::string& q : single_questions) joined += (joined.empty() ? "" : "\n") + q;
    EXPECT_EQ(at_once.f.messages.shown[0].text, joined);
  }
}

// A large group's question lists a few elements and counts the rest, so the
// box fits the screen; up to five elements are all listed.
TEST(GroupDeleteQuestion, ListsAFewAndCountsTheRest) {
  const struct {
    int inputs;
    // Otherwise the text keeps the first four element lines and ends with this one.
    const char* last_line;  // nullptr: every element listed
  } cases[] = {
      {1, nullptr},
      {5, nullptr},
      {6, "... и ещё 2 элемента"},
      {9, "... и ещё 5 элементов"},
      {15, "... и ещё 11 элементов"},
      {25, "... и ещё 21 элемент"},
      {26, "... и ещё 22 элемента"},
      {116, "... и ещё 112 элементов"},
      {125, "... и ещё 121 элемент"},
      {250, "... и ещё 246 элементов"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inputs);
    testing::DocumentFixture f;
    std::vector<std::string> lines;
    for (int i = 0; i < c.inputs; ++i) {
      // Each input goes one row lower so none overlap; a negative result would mean the insert
      // failed.
      ASSERT_GE(insert_item(f.doc, ItemKind::input, "I" + std::to_string(i), "INT", 2, 2 + i), 0);
      lines.push_back("Вход I" + std::to_string(i) + " будет удалён из диаграммы!");
    }
    select_all(f.doc.scheme);
    // Clearing drops any messages from the inserts, so exactly the delete's question is counted.
    f.messages.shown.clear();
    ASSERT_TRUE(delete_selection(f.doc, true));
    ASSERT_EQ(f.messages.shown.size(), 1u);
    if (c.last_line != nullptr) {
      // Six inputs keep lines I0 to I3 and count the other two in the last line.
      lines.resize(4);
      lines.push_back(c.last_line);
    }
    std::string expected;
    for (const std::string& line : lines) expected += (expected.empty() ? "" : "\n") + line;
    EXPECT_EQ(f.messages.shown[0].text, expected);
    // Shortening the question never shortens the delete: every input is gone.
    EXPECT_TRUE(f.doc.scheme.inputs.empty());
  }
}

TEST_F(SelectionTest, CancelledOrEmptyGroupDeleteChangesNothing) {
  select_all(s);
  const std::vector<std::string> before = describe(s);
  const int history = doc.history().size();
  // The recorded answer refuses the question, so the delete must report false and change nothing.
  f.messages.answers = {false};
  EXPECT_FALSE(delete_selection(doc, true));
  EXPECT_EQ(describe(s), before);
  EXPECT_EQ(doc.history().size(), history);

  // Cutting deletes without a question.
  f.messages.shown.clear();
  // Passing false deletes as a cut does, with no question shown.
  EXPECT_TRUE(delete_selection(doc, false));
  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_TRUE(s.blocks.empty() && s.inputs.empty() && s.constants.empty() && s.outputs.empty() && s.temps.empty());
  // With nothing left to delete, the call reports false and adds no step, leaving one step in all.
  EXPECT_FALSE(delete_selection(doc, true));
  EXPECT_EQ(doc.history().size(), history + 1);
}

}  // namespace
}  // namespace zelta::editor
