// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "editor/commands/command_ids.h"
#include "editor/document/fragment.h"
#include "editor/document/library.h"
#include "editor/document/selection.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/zelta_view.h"
#include "tests/editor/document/group_editing_fixture.h"
#include "tests/editor/frame/recording_messages.h"
#include "tests/editor/qt_test_app.h"

namespace zelta::editor {
namespace {

using testing::describe;
using testing::selection;
using testing_support::RecordingMessages;

// One editor window over its own document.
struct Window {
  // Declared before doc, so it is constructed first; doc takes it in its initializer and reports
  // to it from the start.
  RecordingMessages messages;
  Document doc{messages};
  // Declared last, so it is destroyed first, while the document and message sink it was built over
  // still exist.
  std::unique_ptr<CMainFrame> frame;

  // With filled set, GroupFixture::build fills the scheme after the built-in types are in the
  // prototype table; an unfilled window starts empty, as the paste target does.
  explicit Window(const QTemporaryDir& dir, bool filled) {
    add_builtin_types(doc.prototypes);
    if (filled) testing::GroupFixture::build(doc);
    FrameSetup setup;
    setup.program_directory = dir.path();
    setup.messages = &messages;
    // Windows made from one fixture share the same temporary directory as their program directory.
    frame = std::make_unique<CMainFrame>(doc, setup);
    frame->resize(1000, 700);
    frame->show();
    // Waiting for exposure lets later mouse events reach a mapped viewport; refresh then redraws
    // the view over the document as it now stands.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    frame->view()->refresh();
  }
  // Mouse events go to the viewport, so the points passed to it are viewport pixels.
  QWidget* sheet() const { return frame->view()->viewport(); }
  int cell() const { return frame->view()->cellSize(); }
  // Converts cell coordinates, fractions allowed, to pixels by truncation: with a 16-pixel cell,
  // at(1.2, 3.2) is (19, 51).
  QPoint at(double x, double y) const { return QPoint(int(x * cell()), int(y * cell())); }
  void trigger(int id) { frame->action(id)->trigger(); }

  // A drag with the left button from FROM to TO, through the middle.
  void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    // The press and release use QTest, but the moves are built by hand so each one reports the
    // left button as held and carries the same modifiers.
    QTest::mousePress(sheet(), Qt::LeftButton, mods, from);
    // Two moves, the rounded midpoint and then the end point, so the view sees motion before the
    // release.
    for (const QPoint p : {(from + to) / 2, to}) {
      QMouseEvent move(QEvent::MouseMove, p, sheet()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, mods);
      QCoreApplication::sendEvent(sheet(), &move);
    }
    QTest::mouseRelease(sheet(), Qt::LeftButton, mods, to);
  }
};

// Each test gets a fresh fixture object, and with it a new temporary directory.
class GroupEditingFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelta::testing_support::ensure_qt_application();
    ASSERT_TRUE(dir.isValid());
  }
  QTemporaryDir dir;
};

// selection gives one mark per element of the fixture's scheme, x for selected and a dot for not.
TEST_F(GroupEditingFrameTest, RubberBandSelectsWhatItCoversAndShiftClickAdds) {
  Window w(dir, true);
  // This band covers the first, third and fourth elements and none of the others.
  w.drag(w.at(1.2, 3.2), w.at(13, 10));
  EXPECT_EQ(selection(w.doc.scheme), "x.xx.");
  // A band over nothing clears the selection.
  w.drag(w.at(40, 40), w.at(50, 50));
  EXPECT_EQ(selection(w.doc.scheme), ".....");
  // Shift+click adds one element and takes it away again; Ctrl+band adds.
  QTest::mouseClick(w.sheet(), Qt::LeftButton, Qt::ShiftModifier, w.at(15.5, 5.5));
  EXPECT_EQ(selection(w.doc.scheme), ".x...");
  // Ctrl keeps the second element and adds the fifth, which the band covers.
  w.drag(w.at(21.5, 3.2), w.at(30, 6), Qt::ControlModifier);
  EXPECT_EQ(selection(w.doc.scheme), ".x..x");
  QTest::mouseClick(w.sheet(), Qt::LeftButton, Qt::ShiftModifier, w.at(15.5, 5.5));
  EXPECT_EQ(selection(w.doc.scheme), "....x");
  w.trigger(kSelectAll);
  EXPECT_EQ(selection(w.doc.scheme), "xxxxx");
  // Select All takes Ctrl+Shift+A because Ctrl+A belongs to redo in this editor.
  EXPECT_EQ(w.frame->action(kSelectAll)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
}

TEST_F(GroupEditingFrameTest, DraggingOneSelectedElementMovesTheGroupInOneStep) {
  Window w(dir, true);
  w.trigger(kSelectAll);
  // The history size is taken after Select All, so the drag alone must add exactly one step.
  const int history = w.doc.history().size();
  // Inside NOT, away from its pins; three cells right, two down.
  w.drag(w.at(15.5, 5.5), w.at(18.5, 7.5));
  const Scheme& s = w.doc.scheme;
  // Three cells right and two down: ADD goes from x 6 to 9, as the undo below confirms. NOT goes
  // from 14 to 17, the input from 2 to 5, and the output from x 22 to 25.
  EXPECT_EQ(describe(s)[0], "block ADD:A @9,6 <- [input In] [const =3]");
  EXPECT_EQ(s.blocks[1].x, 17);
  EXPECT_EQ(s.inputs[0].x, 5);
  EXPECT_EQ(s.outputs[0].y, 6);
  EXPECT_EQ(selection(s), "xxxxx");
  EXPECT_EQ(w.doc.history().size(), history + 1);
  // Into the first column: the group stays where it is.
  w.drag(w.at(18.5, 7.5), w.at(13.5, 7.5));
  EXPECT_EQ(s.inputs[0].x, 5);
  EXPECT_EQ(w.doc.history().size(), history + 1);
  // One undo takes back the first drag for every element: ADD returns to x 6 and the output to 22.
  w.trigger(kEditUndo);
  EXPECT_EQ(w.doc.scheme.blocks[0].x, 6);
  EXPECT_EQ(w.doc.scheme.outputs[0].x, 22);
}

TEST_F(GroupEditingFrameTest, CopyInOneWindowPasteInAnother) {
  Window from(dir, true);
  Window to(dir, false);
  from.trigger(kSelectAll);
  from.trigger(kCopyElements);
  // Copy puts two forms on the clipboard: the fragment in its own MIME type for pasting, and an
  // image.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->hasFormat(QString::fromLatin1(kFragmentMimeType)));
  EXPECT_TRUE(data->hasImage());

  const int history = to.doc.history().size();
  // Away from the sheet the paste lands at cell (5, 5), then follows the mouse.
  QTest::mouseMove(to.sheet(), to.at(30, 30));
  // The paste is one history step at once, and the view is left in placing mode with the pasted
  // elements following the mouse.
  to.trigger(kPasteElements);
  ASSERT_TRUE(to.frame->view()->placing());
  EXPECT_EQ(to.doc.history().size(), history + 1);
  // Put down two cells further on: placing finishes the paste, one step.
  const QPoint put = to.frame->view()->mapFromGlobal(QCursor::pos()) + to.at(2, 2);
  QTest::mouseMove(to.sheet(), put);
  QTest::mouseClick(to.sheet(), Qt::LeftButton, {}, put);
  EXPECT_FALSE(to.frame->view()->placing());
  // Putting the paste down adds no step of its own; it stays part of the paste.
  EXPECT_EQ(to.doc.history().size(), history + 1);
  std::vector<std::string> want = describe(from.doc.scheme);
  std::vector<std::string> got = describe(to.doc.scheme);
  ASSERT_EQ(got.size(), want.size());
  // The same elements and links; only the places differ, by one offset.
  const int dx = to.doc.scheme.blocks[0].x - from.doc.scheme.blocks[0].x;
  const int dy = to.doc.scheme.blocks[0].y - from.doc.scheme.blocks[0].y;
  // Subtracting the offset from every kind of element in the target scheme should turn its
  // description into exactly the source's.
  for (auto* table : {&to.doc.scheme}) {
    for (Block& b : table->blocks) b.x -= dx, b.y -= dy;
    for (Input& r : table->inputs) r.x -= dx, r.y -= dy;
    for (Constant& r : table->constants) r.x -= dx, r.y -= dy;
    for (Output& r : table->outputs) r.x -= dx, r.y -= dy;
  }
  EXPECT_EQ(describe(to.doc.scheme), want);
  to.trigger(kEditUndo);
  EXPECT_TRUE(describe(to.doc.scheme).empty()) << "one undo takes the whole paste back";

  // Pasting back where it came from renames the copies.
  from.trigger(kPasteElements);
  QTest::keyClick(from.frame->view(), Qt::Key_Escape);
  EXPECT_EQ(from.doc.scheme.name(from.doc.scheme.blocks[2].name), "A_1");
  // The copied block's first pin still has a source kind, so links inside the fragment are carried
  // with it.
  EXPECT_EQ(from.doc.scheme.blocks[3].pins[0].kind, 2);
}

TEST_F(GroupEditingFrameTest, DeleteAndCutAreOneStepEach) {
  Window w(dir, true);
  w.trigger(kSelectAll);
  // Taken after Select All, so only Delete changes it.
  const int history = w.doc.history().size();
  w.trigger(kDelete);
  EXPECT_EQ(w.messages.asked.size(), 1u);
  EXPECT_TRUE(w.doc.scheme.blocks.empty() && w.doc.scheme.outputs.empty());
  EXPECT_EQ(w.doc.history().size(), history + 1);
  w.trigger(kEditUndo);
  // One undo brings back both of the fixture's blocks.
  ASSERT_EQ(w.doc.scheme.blocks.size(), 2u);

  // The band from the first test selects the same three elements, and Cut removes them. Left
  // behind are the NOT block with its input unlinked, the output Out, and the temp T between them.
  w.drag(w.at(1.2, 3.2), w.at(13, 10));
  w.trigger(kCutElements);
  EXPECT_EQ(w.messages.asked.size(), 1u);  // cutting asks nothing
  EXPECT_EQ(describe(w.doc.scheme),
            (std::vector<std::string>{"block NOT: @14,4 <- [!none]", "output Out INT @22,4 <- temp T",
                                      "temp T <- block NOT:.0"}));
  // After the delete, its undo and the cut, the history stands one step above where it started.
  EXPECT_EQ(w.doc.history().size(), history + 1);
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(kFragmentMimeType)));
}

}  // namespace
}  // namespace zelta::editor
