// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/diagram_editor.h"

#include <gtest/gtest.h>

#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"
#include "editor/document/library.h"
#include "tests/editor/frame/recording_messages.h"
#include "tests/editor/qt_test_app.h"

namespace zelta::editor {
namespace {

using testing_support::RecordingMessages;

constexpr int kCell = 16;

// Input A and constant 5 on the left, an AND block at column 10, output Q.
class DiagramEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelta::testing_support::ensure_qt_application();
    add_builtin_types(doc.prototypes);
    ASSERT_EQ(insert_item(doc, ItemKind::input, "A", "BOOL", 2, 3), 0);
    ASSERT_EQ(insert_item(doc, ItemKind::constant, "1", "BOOL", 2, 8), 0);
    ASSERT_EQ(insert_block(doc, doc.prototypes.find("AND"), "", 10, 3), 0);
    ASSERT_EQ(insert_item(doc, ItemKind::output, "Q", "BOOL", 20, 4), 0);
    editor.model.shown();
    ASSERT_EQ(editor.cell(), kCell);
    update();
  }
  void update() { editor.update(); }

  // The middle of a pin cell.
  static QPoint middle(view::Cell c) { return {kCell * c.x + kCell / 2, kCell * c.y + kCell / 2}; }
  QPoint input_pin() const { return middle(view::input_pin_cell(doc.scheme.inputs[0])); }
  QPoint block_input(int j) const { return middle(view::block_input_cell(doc.scheme.blocks[0], j)); }
  QPoint block_output() const { return middle(view::block_output_cell(doc.scheme, editor.diagram(), 0, 0)); }
  QPoint output_pin() const { return middle(view::output_pin_cell(doc.scheme.outputs[0])); }

  void drag(QPoint from, QPoint to) {
    ASSERT_EQ(editor.press(from.x(), from.y()), PressResult::link_drag);
    for (int i = 1; i <= 5; ++i)
      editor.drag_to(from.x() + (to.x() - from.x()) * i / 5, from.y() + (to.y() - from.y()) * i / 5);
    EXPECT_TRUE(editor.release(to.x(), to.y()));
    update();
  }

  RecordingMessages messages;
  Document doc{messages};
  DiagramEditor editor{doc};
};

TEST_F(DiagramEditorTest, LinksAnOutputPinToAnInputPinInEitherDirection) {
  drag(input_pin(), block_input(1));
  const SourceRef& pin1 = doc.scheme.blocks[0].pins[1];
  EXPECT_EQ(pin1.kind, kSourceInput);
  EXPECT_EQ(pin1.index, 0);
  // From the sink towards the source this time.
  drag(output_pin(), block_output());
  EXPECT_EQ(doc.scheme.outputs[0].source.kind, 0);
  EXPECT_EQ(doc.scheme.outputs[0].source.index, 0);
  ASSERT_EQ(editor.diagram().links.size(), 2u);
  EXPECT_TRUE(doc.modified());
}

TEST_F(DiagramEditorTest, DroppingALinkEndOnEmptySheetRemovesTheConnection) {
  drag(input_pin(), block_input(0));
  ASSERT_EQ(editor.diagram().links.size(), 1u);
  // Pick the connection up at its sink and drop it far from any pin.
  drag(block_input(0), QPoint(kCell * 40, kCell * 40));
  EXPECT_EQ(doc.scheme.blocks[0].pins[0].index, 255);
  EXPECT_TRUE(editor.diagram().links.empty());
}

TEST_F(DiagramEditorTest, DraggingFromASourcePinMovesAllItsLinksToAnotherSource) {
  drag(input_pin(), block_input(0));
  // A second link to the same source starts at its sink: a press on the
  // source pin would pick up the first.
  drag(block_input(1), input_pin());
  ASSERT_EQ(editor.diagram().links.size(), 2u);
  // The input's end of both links is picked up and dropped on the constant.
  drag(input_pin(), middle(view::constant_pin_cell(doc.scheme.constants[0])));
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(doc.scheme.blocks[0].pins[static_cast<std::size_t>(j)].kind, kSourceConstant) << j;
  }
}

TEST_F(DiagramEditorTest, PressesNearABlockInputStartALinkOrToggleTheInversion) {
  // Column 10 at cell 16: the pin's cell is 144..160, where the inversion
  // zone 156..164 comes first.
  const struct {
    int x;
    PressResult result;
    bool inverted;
  } cases[] = {
      {143, PressResult::nothing, false},   {144, PressResult::link_drag, false}, {147, PressResult::link_drag, false},
      {148, PressResult::link_drag, false}, {150, PressResult::link_drag, false}, {155, PressResult::link_drag, false},
      {156, PressResult::inversion, true},  {160, PressResult::inversion, true},  {163, PressResult::inversion, true},
  };
  const int y = block_input(0).y();
  for (const auto& c : cases) {
    doc.scheme.blocks[0].pins[0].mode = kLinkDirect;
    EXPECT_EQ(editor.press(c.x, y), c.result) << c.x;
    if (editor.dragging()) editor.release(c.x, y);
    EXPECT_EQ(doc.scheme.blocks[0].pins[0].mode == kLinkInverted, c.inverted) << c.x;
  }
}

TEST_F(DiagramEditorTest, InversionToggleIsUndoable) {
  const QPoint at = block_input(0) + QPoint(kCell / 2, 0);
  ASSERT_EQ(editor.press(at.x(), at.y()), PressResult::inversion);
  EXPECT_EQ(doc.scheme.blocks[0].pins[0].mode, kLinkInverted);
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.scheme.blocks[0].pins[0].mode, kLinkDirect);
}

TEST_F(DiagramEditorTest, MovesTheElementUnderThePressRoundedToCells) {
  const struct {
    int dx, dy;
    int x, y;
    bool moved;
  } cases[] = {
      {2 * kCell, kCell, 12, 4, true},   // whole cells
      {kCell / 2 + 1, 0, 11, 3, true},   // more than half a cell rounds up
      {kCell / 2 - 1, 0, 10, 3, false},  // less stays
      {-9 * kCell, 0, 1, 3, true},       // into column 1
      {-10 * kCell, 0, 10, 3, false},    // the first column is refused
      {0, -3 * kCell, 10, 3, false},     // so is the first row
  };
  for (const auto& c : cases) {
    doc.scheme.blocks[0].x = 10;
    doc.scheme.blocks[0].y = 3;
    update();
    const QPoint inside(kCell * 10 + 4, kCell * 4 + 4);
    ASSERT_EQ(editor.press(inside.x(), inside.y()), PressResult::element_move);
    EXPECT_TRUE(doc.scheme.blocks[0].selected);
    EXPECT_EQ(editor.move_selected(c.dx, c.dy), c.moved) << c.dx << "," << c.dy;
    EXPECT_EQ(doc.scheme.blocks[0].x, c.x) << c.dx << "," << c.dy;
    EXPECT_EQ(doc.scheme.blocks[0].y, c.y) << c.dx << "," << c.dy;
  }
}

TEST_F(DiagramEditorTest, APressOnEmptySheetDeselectsEverything) {
  const QPoint inside(kCell * 10 + 4, kCell * 4 + 4);
  editor.press(inside.x(), inside.y());
  ASSERT_TRUE(editor.any_selected());
  EXPECT_EQ(editor.press(kCell * 100, kCell * 100), PressResult::nothing);
  EXPECT_FALSE(editor.any_selected());
  EXPECT_EQ(editor.first_selected_block(), -1);
}

TEST_F(DiagramEditorTest, OnlyTheElementJustAddedStaysSelectedForPlacing) {
  doc.scheme.inputs[0].selected = true;
  doc.scheme.blocks[0].selected = true;
  ASSERT_EQ(insert_item(doc, ItemKind::constant, "0", "BOOL", 2, 12), 1);
  update();
  update();  // a redraw in between changes nothing
  ASSERT_TRUE(editor.select_only_added());
  EXPECT_FALSE(doc.scheme.inputs[0].selected);
  EXPECT_FALSE(doc.scheme.blocks[0].selected);
  EXPECT_FALSE(doc.scheme.constants[0].selected);
  EXPECT_TRUE(doc.scheme.constants[1].selected);
  // Used once; without a new element the selection is left as it is.
  doc.scheme.outputs[0].selected = true;
  EXPECT_FALSE(editor.select_only_added());
  EXPECT_TRUE(doc.scheme.outputs[0].selected);
  // Nothing was added by an undo that takes an element away, nor by one
  // change that adds two.
  ASSERT_TRUE(doc.undo());
  update();
  EXPECT_FALSE(editor.select_only_added());
  ASSERT_EQ(insert_item(doc, ItemKind::input, "B", "BOOL", 2, 14), 1);
  ASSERT_EQ(insert_item(doc, ItemKind::output, "R", "BOOL", 30, 14), 1);
  update();
  EXPECT_FALSE(editor.select_only_added());
  EXPECT_TRUE(doc.scheme.outputs[1].selected);
  EXPECT_TRUE(doc.scheme.inputs[1].selected);
}

TEST_F(DiagramEditorTest, UndoAfterALinkRestoresTheUnconnectedPin) {
  drag(input_pin(), block_input(0));
  ASSERT_EQ(doc.scheme.blocks[0].pins[0].kind, kSourceInput);
  ASSERT_TRUE(doc.undo());
  update();
  EXPECT_EQ(doc.scheme.blocks[0].pins[0].index, 255);
  EXPECT_TRUE(editor.diagram().links.empty());
  ASSERT_TRUE(doc.redo());
  EXPECT_EQ(doc.scheme.blocks[0].pins[0].index, 0);
}

}  // namespace
}  // namespace zelta::editor
