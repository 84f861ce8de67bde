// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "editor/commands/command_ids.h"
#include "editor/dialogs/property_sheets.h"
#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"
#include "editor/document/library.h"
#include "editor/document/project_types.h"
#include "editor/frame/console_view.h"
#include "editor/frame/program_runner.h"
#include "editor/frame/scope_library.h"
#include "editor/frame/zelta_view.h"
#include "editor/view/painter.h"
#include "editor/view/picture.h"
#include "tests/editor/frame/recording_messages.h"
#include "tests/editor/qt_test_app.h"

namespace zelta::editor {
namespace {

using testing_support::RecordingMessages;

// The oscillograph is bound once per process, as the editor does.
ScopeLibrary& scope_library() {
  // Static, so it is loaded once and then shared by every test and document; a failed load is
  // tried again on the next call.
  static ScopeLibrary scope;
  if (!scope.loaded()) {
    const char* bin = std::getenv("ZELTA_BIN_DIR");
    scope.load(std::string(bin ? bin : ".") + "/" + kScopeFileName);
  }
  return scope;
}

// Every test starts with a shown frame of 1000 by 700 over a document that holds only the built-in
// types.
class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelta::testing_support::ensure_qt_application();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(scope_library().loaded());
    add_builtin_types(doc.prototypes);
    // The profile lives in the fixture's temporary directory, so each test starts from an empty
    // profile.
    settings = std::make_unique<QSettings>(dir.filePath("zelta.ini"), QSettings::IniFormat);
    frame = makeFrame();
  }

  // Builds a window without sizing or showing it; both configuration places point at the temporary
  // directory.
  std::unique_ptr<CMainFrame> newFrame() {
    FrameSetup setup;
    setup.program_directory = dir.path();
    setup.settings = settings.get();
    setup.messages = &messages;
    setup.scope = &scope_library();
    setup.config_places = ConfigPlaces{dir.path().toStdString(), dir.path().toStdString()};
    return std::make_unique<CMainFrame>(doc, setup);
  }

  // The fixed size keeps the pixel positions used by the tests on the sheet.
  std::unique_ptr<CMainFrame> makeFrame() {
    auto f = newFrame();
    f->resize(1000, 700);
    f->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    return f;
  }

  // A frame as the editor starts it: placed from the profile, then shown.
  std::unique_ptr<CMainFrame> startFrame() {
    // The fixture's frame is destroyed first, so only one window exists over the document at a
    // time.
    frame.reset();
    auto f = newFrame();
    // showAsLeft places and sizes the window from the profile itself instead of a fixed size.
    f->showAsLeft();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    return f;
  }

  QWidget* sheet() const { return frame->view()->viewport(); }

  // The configuration the build writes beside the programs.
  static Config builtConfig() {
    // Zelta.cfg is the file the build writes into ZELTA_BIN_DIR.
    QFile cfg(QString::fromUtf8(std::getenv("ZELTA_BIN_DIR")) + "/Zelta.cfg");
    EXPECT_TRUE(cfg.open(QIODevice::ReadOnly));
    return parse_config(cfg.readAll().toStdString());
  }
  // The middle of a cell in viewport pixels, at the top-left scroll position.
  QPoint middle(view::Cell c) const {
    const int s = frame->view()->cellSize();
    // With 16-pixel cells, cell (3, 4) gives (56, 72).
    return {s * c.x + s / 2, s * c.y + s / 2};
  }

  QTemporaryDir dir;
  std::unique_ptr<QSettings> settings;
  RecordingMessages messages;
  // Unlike the other suites' documents, this one also gets the oscillograph library.
  Document doc{messages, &scope_library()};
  // Declared last, so the window is destroyed before the document, messages and settings it uses.
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameTest, ZoomCommandsStopAtTheirLimits) {
  QAction* in = frame->action(kZoomIn);
  QAction* out = frame->action(kZoomOut);
  // The cell starts at 16 pixels, and each zoom step changes it by 2.
  ASSERT_EQ(frame->view()->cellSize(), 16);
  // Six steps down, 16 to 4, reach the lower limit, and zoom-out turns off.
  for (int i = 0; i < 6; ++i) out->trigger();
  EXPECT_EQ(frame->view()->cellSize(), 4);
  EXPECT_FALSE(out->isEnabled());
  // Zoom-out is disabled now, so this trigger leaves the size at 4.
  out->trigger();
  EXPECT_EQ(frame->view()->cellSize(), 4);
  // Six steps back to 16 and seventeen more of 2 reach 50, the upper limit, where zoom-in turns
  // off.
  for (int i = 0; i < 6 + 17; ++i) in->trigger();
  EXPECT_EQ(frame->view()->cellSize(), 50);
  EXPECT_FALSE(in->isEnabled());
  EXPECT_TRUE(out->isEnabled());
  // The sheet is 256 cells wide: at 50 pixels the scroll range plus the visible width is 12800.
  EXPECT_EQ(frame->view()->horizontalScrollBar()->maximum() + frame->view()->viewport()->width(), 256 * 50);
}

TEST_F(MainFrameTest, LinksPinsWithTheMouseAndUndoesIt) {
  insert_item(doc, ItemKind::input, "Start", "BOOL", 2, 3);
  insert_block(doc, doc.prototypes.find("AND"), "", 12, 3);
  frame->view()->refresh();
  // Starts from the middle of the input's pin cell and ends on the middle of the AND block's
  // second input pin.
  const QPoint from = middle(view::input_pin_cell(doc.scheme.inputs[0]));
  const QPoint to = middle(view::block_input_cell(doc.scheme.blocks[0], 1));
  QTest::mousePress(sheet(), Qt::LeftButton, {}, from);
  // Four steps along the line, the last one on the target, so a link drag is under way before the
  // release.
  for (int i = 1; i <= 4; ++i) QTest::mouseMove(sheet(), from + (to - from) * i / 4);
  ASSERT_TRUE(frame->diagramEditor().dragging());
  QTest::mouseRelease(sheet(), Qt::LeftButton, {}, to);
  // The block's second pin now reads input 0.
  EXPECT_EQ(doc.scheme.blocks[0].pins[1].kind, kSourceInput);
  EXPECT_EQ(doc.scheme.blocks[0].pins[1].index, 0);
  ASSERT_EQ(frame->diagramEditor().diagram().links.size(), 1u);
  EXPECT_TRUE(frame->diagramEditor().diagram().links[0].routed);
  EXPECT_TRUE(frame->isWindowModified());

  ASSERT_TRUE(frame->action(kEditUndo)->isEnabled());
  frame->action(kEditUndo)->trigger();
  // Undo puts back the pin's index from before the link, 255, and removes the link from the drawn
  // diagram.
  EXPECT_EQ(doc.scheme.blocks[0].pins[1].index, 255);
  EXPECT_TRUE(frame->diagramEditor().diagram().links.empty());
  // Redo answers Ctrl+A as well as the platform's redo keys.
  EXPECT_TRUE(frame->action(kEditRedo)->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_A)));
  frame->action(kEditRedo)->trigger();
  EXPECT_EQ(doc.scheme.blocks[0].pins[1].index, 0);
}

// A pin is hit anywhere in its cell, and while a link is dragged the pin
// under the mouse that would take it is framed in the drag colour.
TEST_F(MainFrameTest, LinkingHitsWholePinCellsAndMarksTheTarget) {
  insert_item(doc, ItemKind::input, "Start", "BOOL", 2, 3);
  insert_block(doc, doc.prototypes.find("AND"), "", 12, 3);
  frame->view()->refresh();
  const int s = frame->view()->cellSize();
  const view::Cell source = view::input_pin_cell(doc.scheme.inputs[0]);
  const view::Cell sink = view::block_input_cell(doc.scheme.blocks[0], 1);
  // Points near the corners of the two cells, far from their middles, show that the whole cell
  // counts as the pin.
  const QPoint from(s * source.x + 1, s * source.y + s - 2);
  const QPoint to(s * sink.x + 2, s * sink.y + 1);
  // The middle of the target cell's left edge and the middle of its bottom edge, where the
  // drag-colour frame is drawn.
  const QPoint frame_points[] = {{s * sink.x, s * sink.y + s / 2}, {s * sink.x + s / 2, s * sink.y + s - 1}};
  const auto framed = [&] {
    // Reads the pixels of the viewport as it is painted now.
    const QImage image = sheet()->grab().toImage();
    bool all = true;
    for (const QPoint p : frame_points) all = all && image.pixelColor(p) == view::kDragColour;
    return all;
  };
  QTest::mousePress(sheet(), Qt::LeftButton, {}, from);
  ASSERT_TRUE(frame->diagramEditor().dragging());
  // Three cells short of the target, no pin takes the link, so nothing is framed.
  QTest::mouseMove(sheet(), to - QPoint(3 * s, 0));
  EXPECT_FALSE(framed());
  QTest::mouseMove(sheet(), to);
  EXPECT_TRUE(framed());
  QTest::mouseRelease(sheet(), Qt::LeftButton, {}, to);
  EXPECT_EQ(doc.scheme.blocks[0].pins[1].kind, kSourceInput);
  EXPECT_EQ(doc.scheme.blocks[0].pins[1].index, 0);
  // Once the link is made, the frame is no longer drawn.
  EXPECT_FALSE(framed());
}

// Redo answers Ctrl+A as it always did and the keys other programs use.
TEST_F(MainFrameTest, RedoAnswersCtrlAAndTheCommonRedoKeys) {
  insert_item(doc, ItemKind::input, "Start", "BOOL", 3, 3);
  frame->view()->refresh();
  const int s = frame->view()->cellSize();
  // Four pixels inside cell (3, 3), on the input; moving four cells right puts it at x 7.
  const QPoint grab(3 * s + 4, 3 * s + 4);
  QTest::mousePress(sheet(), Qt::LeftButton, {}, grab);
  QTest::mouseMove(sheet(), grab + QPoint(4 * s, 0));
  QTest::mouseRelease(sheet(), Qt::LeftButton, {}, grab + QPoint(4 * s, 0));
  ASSERT_EQ(doc.scheme.inputs[0].x, 7);
  // The window must be active for the key shortcuts to reach its actions.
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } redo_keys[] = {{Qt::Key_A, Qt::ControlModifier},
                   {Qt::Key_Y, Qt::ControlModifier},
                   {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}};
  for (const auto& redo : redo_keys) {
    SCOPED_TRACE(QKeySequence(redo.key | redo.modifiers).toString().toStdString());
    // Ctrl+Z undoes the move back to x 3 before each redo key is tried.
    QTest::keyClick(sheet(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(doc.scheme.inputs[0].x, 3);
    QTest::keyClick(sheet(), redo.key, redo.modifiers);
    EXPECT_EQ(doc.scheme.inputs[0].x, 7);
    doc.scheme.inputs[0].x = 7;
  }
}

TEST_F(MainFrameTest, DraggingAnElementMovesItButNotIntoTheFirstCell) {
  insert_item(doc, ItemKind::input, "Start", "BOOL", 3, 3);
  frame->view()->refresh();
  const int s = frame->view()->cellSize();
  const QPoint grab(3 * s + 4, 3 * s + 4);
  // The move is four cells right and two down, so the input lands at (7, 5).
  QTest::mousePress(sheet(), Qt::LeftButton, {}, grab);
  QTest::mouseMove(sheet(), grab + QPoint(4 * s, 2 * s));
  QTest::mouseRelease(sheet(), Qt::LeftButton, {}, grab + QPoint(4 * s, 2 * s));
  EXPECT_EQ(doc.scheme.inputs[0].x, 7);
  EXPECT_EQ(doc.scheme.inputs[0].y, 5);
  const QPoint again(7 * s + 4, 5 * s + 4);
  QTest::mousePress(sheet(), Qt::LeftButton, {}, again);
  // Releasing seven cells to the left would put the input in column 0, so the move is refused and
  // it stays at x 7.
  QTest::mouseRelease(sheet(), Qt::LeftButton, {}, again - QPoint(7 * s, 0));
  EXPECT_EQ(doc.scheme.inputs[0].x, 7);
}

TEST_F(MainFrameTest, NewElementFollowsTheMouseUntilAClickPutsItDown) {
  insert_item(doc, ItemKind::output, "Q", "BOOL", 5, 5);
  // startPlacing takes the selected elements, so the selected output is what follows the mouse.
  doc.scheme.outputs[0].selected = true;
  frame->view()->refresh();
  frame->view()->startPlacing();
  ASSERT_TRUE(frame->view()->placing());
  const int s = frame->view()->cellSize();
  QTest::mouseMove(sheet(), QPoint(9 * s, 7 * s));
  // The click is where the element's top-left corner goes.
  QTest::mouseClick(sheet(), Qt::LeftButton, {}, QPoint(12 * s + 2, 8 * s + 3));
  EXPECT_FALSE(frame->view()->placing());
  EXPECT_EQ(doc.scheme.outputs[0].x, 12);
  EXPECT_EQ(doc.scheme.outputs[0].y, 8);
  // Escape leaves the next one where it was.
  frame->view()->startPlacing();
  // After Escape the view is no longer placing, and the later click moves nothing.
  QTest::keyClick(frame->view(), Qt::Key_Escape);
  QTest::mouseClick(sheet(), Qt::LeftButton, {}, QPoint(20 * s, 20 * s));
  EXPECT_EQ(doc.scheme.outputs[0].x, 12);
}

TEST_F(MainFrameTest, GridCommandDrawsTheGridOnTheSheet) {
  const int s = frame->view()->cellSize();
  // The grid line at x = 3s, half a cell down, where the sheet shows background until the grid is
  // on.
  const QPoint on_line(3 * s, 3 * s + s / 2);
  QImage before = sheet()->grab().toImage();
  EXPECT_EQ(before.pixelColor(on_line), view::kBackground);
  EXPECT_FALSE(frame->action(kShowGrid)->isChecked());
  frame->action(kShowGrid)->trigger();
  EXPECT_TRUE(frame->action(kShowGrid)->isChecked());
  QImage after = sheet()->grab().toImage();
  EXPECT_EQ(after.pixelColor(on_line), view::kGridColour);
  // Half a cell beyond the line is still background, so only the lines are drawn.
  EXPECT_EQ(after.pixelColor(on_line + QPoint(s / 2, 0)), view::kBackground);
  // Scrolled by one page the sheet is drawn from its new place.
  frame->view()->horizontalScrollBar()->setValue(s + 1);
  // Scrolled by s + 1, viewport pixel 3s - 1 shows sheet x 4s, the next grid line.
  EXPECT_EQ(sheet()->grab().toImage().pixelColor(on_line - QPoint(1, 0)), view::kGridColour);
}

TEST_F(MainFrameTest, KeysScrollAndZoom) {
  QScrollBar* h = frame->view()->horizontalScrollBar();
  QScrollBar* v = frame->view()->verticalScrollBar();
  // End scrolls both bars to their maximum, and Home scrolls both back to 0.
  QTest::keyClick(frame->view(), Qt::Key_End);
  EXPECT_EQ(h->value(), h->maximum());
  EXPECT_EQ(v->value(), v->maximum());
  QTest::keyClick(frame->view(), Qt::Key_Home);
  EXPECT_EQ(h->value(), 0);
  EXPECT_EQ(v->value(), 0);
  QTest::keyClick(frame->view(), Qt::Key_PageDown);
  // PageDown moves the vertical bar by one page step, and Right moves the horizontal bar by one
  // cell.
  EXPECT_EQ(v->value(), v->pageStep());
  QTest::keyClick(frame->view(), Qt::Key_Right);
  EXPECT_EQ(h->value(), frame->view()->cellSize());
  // Keypad + and - zoom in steps of 2: 16 to 18, then twice down to 14.
  QTest::keyClick(frame->view(), Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(frame->view()->cellSize(), 18);
  QTest::keyClick(frame->view(), Qt::Key_Minus, Qt::KeypadModifier);
  QTest::keyClick(frame->view(), Qt::Key_Minus, Qt::KeypadModifier);
  EXPECT_EQ(frame->view()->cellSize(), 14);
  EXPECT_TRUE(frame->action(kZoomIn)->isEnabled());
}

TEST_F(MainFrameTest, RightClickSelectsAndOffersPropertiesAndDelete) {
  insert_item(doc, ItemKind::input, "A", "BOOL", 3, 3);
  frame->view()->refresh();
  const int s = frame->view()->cellSize();
  // The sheet's context menu is found by its object name.
  auto* menu = frame->findChild<QMenu*>("id158");
  ASSERT_NE(menu, nullptr);
  // A right-click on empty sheet opens no menu.
  QTest::mousePress(sheet(), Qt::RightButton, {}, QPoint(30 * s, 30 * s));
  EXPECT_FALSE(menu->isVisible());
  QTest::mousePress(sheet(), Qt::RightButton, {}, QPoint(3 * s + 2, 3 * s + 2));
  EXPECT_TRUE(doc.scheme.inputs[0].selected);
  // The menu is shown without blocking, so the press returns while it is still visible.
  EXPECT_TRUE(menu->isVisible());
  // Properties comes first and Delete third.
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions()[0], frame->action(kProperties));
  EXPECT_EQ(menu->actions()[2], frame->action(kDelete));
  // Hidden so the popup does not stay open after the test.
  menu->hide();
}

TEST_F(MainFrameTest, InDebugModeAClickOnAnInputOnlySelectsIt) {
  insert_item(doc, ItemKind::input, "A", "BOOL", 3, 3);
  insert_item(doc, ItemKind::input, "B", "BOOL", 3, 6);
  insert_block(doc, doc.prototypes.find("AND"), "", 12, 3);
  frame->view()->refresh();
  frame->view()->setDebugMode(true);
  QSignalSpy clicked(frame->view(), &CZeltaView::debugInputClicked);
  const int s = frame->view()->cellSize();
  // A click on the second input, B, emits its index, 1, and also selects it.
  QTest::mouseClick(sheet(), Qt::LeftButton, {}, QPoint(3 * s + 2, 6 * s + 2));
  ASSERT_EQ(clicked.size(), 1);
  EXPECT_EQ(clicked[0][0].toInt(), 1);
  EXPECT_TRUE(doc.scheme.inputs[1].selected);
  // No link starts and no inversion toggles while debugging.
  const QPoint pin = middle(view::block_input_cell(doc.scheme.blocks[0], 0));
  // Half a cell right of the middle of the AND block's first input pin.
  QTest::mouseClick(sheet(), Qt::LeftButton, {}, pin + QPoint(s / 2, 0));
  EXPECT_EQ(doc.scheme.blocks[0].pins[0].mode, kLinkDirect);
  // Editing commands are turned off while debugging.
  EXPECT_FALSE(frame->action(kDelete)->isEnabled());
  EXPECT_FALSE(frame->action(kInsertBlock)->isEnabled());
}

TEST_F(MainFrameTest, InsertBlockCommandPlacesTheChosenTypeWhereTheUserClicks) {
  const int and_slot = doc.prototypes.find("AND");
  bool answered = false;
  // The dialog is modal: it is answered once it is up.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QComboBox*>("id1000");
    // The list's index is the prototype slot; emitting activated stands for the user's choice, on
    // top of setting the index.
    list->setCurrentIndex(and_slot);
    Q_EMIT list->activated(and_slot);
    dialog->findChild<QPushButton*>("IDOK")->click();
    answered = true;
  });
  // trigger returns only after the dialog has closed, so answered shows the timer ran and pressed
  // OK.
  frame->action(kInsertBlock)->trigger();
  ASSERT_TRUE(answered);
  ASSERT_EQ(doc.scheme.blocks.size(), 1u);
  EXPECT_EQ(doc.scheme.name(doc.scheme.blocks[0].type), "AND");
  EXPECT_EQ(doc.scheme.name(doc.scheme.blocks[0].name), "");
  EXPECT_TRUE(doc.scheme.blocks[0].selected);
  ASSERT_TRUE(frame->view()->placing());
  const int s = frame->view()->cellSize();
  // A negative x means the cursor is not over the sheet; the move then starts from the block's own
  // cell in pixels.
  const QPoint from = frame->view()->cursorSheetPoint().x() < 0
                          ? QPoint(s * doc.scheme.blocks[0].x, s * doc.scheme.blocks[0].y)
                          : frame->view()->cursorSheetPoint();
  const QPoint to = from + QPoint(6 * s, 4 * s);
  QTest::mouseMove(sheet(), to);
  QTest::mouseClick(sheet(), Qt::LeftButton, {}, to);
  // The block's top-left corner goes to the click, rounded to a cell.
  EXPECT_EQ(doc.scheme.blocks[0].x, (to.x() + s / 2) / s);
  EXPECT_EQ(doc.scheme.blocks[0].y, (to.y() + s / 2) / s);
  EXPECT_TRUE(frame->action(kEditUndo)->isEnabled());
}

// Whatever was selected before stays where it is: only the new element
// follows the mouse and lands where the user clicks.
TEST_F(MainFrameTest, InsertingPlacesOnlyTheNewElement) {
  const int s = frame->view()->cellSize();
  insert_item(doc, ItemKind::input, "B", "BOOL", 2, 10);
  insert_item(doc, ItemKind::constant, "1", "BOOL", 2, 14);
  const int and_slot = doc.prototypes.find("AND");
  // Chooses AND in the type list, as in the single insert test above.
  const auto choose_and = [&](QDialog* dialog) {
    auto* list = dialog->findChild<QComboBox*>("id1000");
    list->setCurrentIndex(and_slot);
    Q_EMIT list->activated(and_slot);
  };
  // The second entry of the kind list makes the new item an output, named Q.
  const auto name_output = [](QDialog* dialog) {
    dialog->findChild<QComboBox*>("id1051")->setCurrentIndex(1);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("id1052"), "Q");
  };
  // Each case gives the command, the dialog answer, how to select an old element, how to read its
  // place and selection, and where the new element went.
  const struct {
    int command;
    std::function<void(QDialog*)> answer;
    std::function<void()> select_old;
    std::function<QPoint()> old_place;
    std::function<bool()> old_selected;
    std::function<QPoint()> new_place;
  } cases[] = {
      {kInsertBlock, choose_and, [&] { doc.scheme.inputs[0].selected = true; },
       [&] { return QPoint(doc.scheme.inputs[0].x, doc.scheme.inputs[0].y); },
       [&] { return doc.scheme.inputs[0].selected; },
       [&] { return QPoint(doc.scheme.blocks.back().x, doc.scheme.blocks.back().y); }},
      {kInsertItem, name_output, [&] { doc.scheme.constants[0].selected = true; },
       [&] { return QPoint(doc.scheme.constants[0].x, doc.scheme.constants[0].y); },
       [&] { return doc.scheme.constants[0].selected; },
       [&] { return QPoint(doc.scheme.outputs.back().x, doc.scheme.outputs.back().y); }},
  };
  for (const auto& c : cases) {
    // Clears the old elements' selection so that each case selects only its own.
    for (Input& r : doc.scheme.inputs) r.selected = false;
    for (Constant& r : doc.scheme.constants) r.selected = false;
    c.select_old();
    frame->view()->refresh();
    const QPoint old_place = c.old_place();
    bool answered = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      c.answer(dialog);
      dialog->findChild<QPushButton*>("IDOK")->click();
      answered = true;
    });
    frame->action(c.command)->trigger();
    ASSERT_TRUE(answered) << c.command;
    ASSERT_TRUE(frame->view()->placing()) << c.command;
    // With s = 16, (323, 98) rounds to cell (20, 6).
    const QPoint to(20 * s + 3, 6 * s + 2);
    QTest::mouseMove(sheet(), to);
    QTest::mouseClick(sheet(), Qt::LeftButton, {}, to);
    EXPECT_EQ(c.new_place(), QPoint(20, 6)) << c.command;
    EXPECT_EQ(c.old_place(), old_place) << c.command;
    // Inserting takes the selection off the old element as well as leaving it in place.
    EXPECT_FALSE(c.old_selected()) << c.command;
  }
}

TEST_F(MainFrameTest, DeleteAsksAboutEverySelectedElement) {
  insert_block(doc, doc.prototypes.find("AND"), "", 10, 3);
  insert_block(doc, doc.prototypes.find("OR"), "", 10, 8);
  insert_item(doc, ItemKind::input, "Start", "BOOL", 2, 3);
  for (Block& b : doc.scheme.blocks) b.selected = true;
  doc.scheme.inputs[0].selected = true;
  // One answer per question in order: delete AND, keep OR, delete the input.
  messages.answers = {true, false, true};
  frame->action(kDelete)->trigger();
  ASSERT_EQ(messages.asked.size(), 3u);
  // No translation is installed in this suite, so the questions are the model's Russian text;
  // blocks are asked about before the input.
  EXPECT_EQ(messages.asked[0], "Блок AND будет удалён из диаграммы!");
  EXPECT_EQ(messages.asked[1], "Блок OR будет удалён из диаграммы!");
  EXPECT_EQ(messages.asked[2], "Вход Start будет удалён из диаграммы!");
  ASSERT_EQ(doc.scheme.blocks.size(), 1u);
  EXPECT_EQ(doc.scheme.name(doc.scheme.blocks[0].type), "OR");
  EXPECT_TRUE(doc.scheme.inputs.empty());
}

TEST_F(MainFrameTest, BlockSheetChangesTheInputCountAndTheTempVariable) {
  insert_block(doc, doc.prototypes.find("ADD"), "", 10, 3);
  insert_item(doc, ItemKind::output, "Sum", "INT", 20, 4);
  // The output starts with a source of kind 0; attaching a temp variable below reroutes it through
  // kind kSourceTemp.
  doc.scheme.outputs[0].source = SourceRef{kLinkDirect, 0, 0};
  std::unique_ptr<PropertySheet> sheet(make_block_sheet(doc, 0, frame.get()));
  auto* count = sheet->findChild<QComboBox*>("id1024");
  auto* apply = sheet->findChild<QPushButton*>("ID_APPLY_NOW");
  ASSERT_TRUE(count && apply);
  // Four inputs give four pins, labelled from 0, so the fourth reads 3.
  count->setCurrentText("4");
  apply->click();
  ASSERT_EQ(doc.scheme.blocks[0].pins.size(), 4u);
  EXPECT_EQ(doc.scheme.blocks[0].input_labels[3], "3");
  // Linking the fourth pin to a constant does not stop the count going down to 2.
  doc.scheme.blocks[0].pins[3] = SourceRef{kLinkDirect, kSourceConstant, 0};
  count->setCurrentText("2");
  apply->click();
  EXPECT_EQ(doc.scheme.blocks[0].pins.size(), 2u);

  auto* attached = sheet->findChild<QCheckBox*>("id1028");
  auto* name = sheet->findChild<QLineEdit*>("id1029");
  auto* type = sheet->findChild<QComboBox*>("id1031");
  ASSERT_TRUE(attached && name && type);
  // The name field is enabled only while the attach box is checked.
  EXPECT_FALSE(name->isEnabled());
  attached->setChecked(true);
  EXPECT_TRUE(name->isEnabled());
  name->setText("Total");
  type->setCurrentText("INT");
  apply->click();
  ASSERT_EQ(doc.scheme.temps.size(), 1u);
  EXPECT_EQ(doc.scheme.name(doc.scheme.temps[0].name), "Total");
  EXPECT_EQ(doc.scheme.outputs[0].source.kind, kSourceTemp);
  attached->setChecked(false);
  apply->click();
  EXPECT_TRUE(doc.scheme.temps.empty());
  // Detaching removes the temp and puts the output's source kind back to 0.
  EXPECT_EQ(doc.scheme.outputs[0].source.kind, 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainFrameTest, RefusedNameKeepsTheSheetOpen) {
  insert_block(doc, doc.prototypes.find("ADD"), "", 10, 3);
  std::unique_ptr<PropertySheet> sheet(make_block_sheet(doc, 0, frame.get()));
  // bool is refused as a block name, so OK shows one warning and leaves the sheet open.
  sheet->findChild<QLineEdit*>("id1017")->setText("bool");
  sheet->show();
  sheet->findChild<QPushButton*>("IDOK")->click();
  EXPECT_TRUE(sheet->isVisible());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], "ВНИМАНИЕ !\n\nИмя bool уже существует или недопустимо!");
  // A free name is accepted: OK closes the sheet and renames the block.
  sheet->findChild<QLineEdit*>("id1017")->setText("Adder");
  sheet->findChild<QPushButton*>("IDOK")->click();
  EXPECT_FALSE(sheet->isVisible());
  EXPECT_EQ(doc.scheme.name(doc.scheme.blocks[0].name), "Adder");
}

TEST_F(MainFrameTest, ExternalProgramOutputReachesTheConsoleInOrder) {
  insert_item(doc, ItemKind::input, "A", "BOOL", 2, 3);
  doc.scheme.path = dir.filePath("pump.y7").toStdString();
  QSignalSpy ended(&frame->runner(), &ProgramRunner::childEnded);
  // In the command, !.! becomes the scheme's file name and ! its stem; stdout and stderr lines
  // reach the console in the order written.
  frame->runProgram(QStringLiteral("/bin/sh -c \"echo file !.!; echo error >&2; echo stem !\""));
  EXPECT_EQ(messages.save_questions, 1);  // the diagram had changed
  // Waits up to ten seconds for the child to end.
  ASSERT_TRUE(ended.wait(10000));
  // Handles the output that is still queued for the console.
  QCoreApplication::processEvents();
  EXPECT_EQ(frame->console()->toPlainText(), "file pump.y7\nerror\nstem pump\n");
  // Each run clears the console first, so a program that cannot start leaves only its message.
  frame->runProgram(QStringLiteral("/nonexistent/program x"));
  EXPECT_EQ(frame->console()->toPlainText(), "Unable to start /nonexistent/program x\n");
}

TEST_F(MainFrameTest, DefaultConfigurationCompilesTheSchemeBesideIt) {
  const QString bin = QString::fromUtf8(std::getenv("ZELTA_BIN_DIR"));
  const QString source = QString::fromUtf8(std::getenv("ZELTA_SOURCE_DIR"));
  const Config config = builtConfig();
  // The built configuration names the library folder in the build directory, four debug modules,
  // and y7comp as its first program.
  EXPECT_EQ(config.library_paths, std::vector<std::string>{(bin + "/library").toStdString()});
  EXPECT_EQ(config.debug_modules, (std::vector<std::string>{"runa.so", "lumo.so", "basra.so", "online.so"}));
  ASSERT_FALSE(config.program_names.empty());
  ASSERT_EQ(config.program_names[0], "y7comp");
  ASSERT_TRUE(QFile::copy(source + "/examples/motor.y7", dir.filePath("motor.y7")));
  doc.scheme.path = dir.filePath("motor.y7").toStdString();
  QSignalSpy ended(&frame->runner(), &ProgramRunner::childEnded);
  frame->runProgram(QString::fromStdString(config.program_commands[0]));
  ASSERT_TRUE(ended.wait(20000));
  // A non-zero exit code prints the console text.
  EXPECT_EQ(ended[0][0].toInt(), 0) << frame->console()->toPlainText().toStdString();
  // The header is written beside the scheme.
  EXPECT_TRUE(QFile::exists(dir.filePath("motor.hpp")));
}

// The default compile and make entries on a scheme and a project whose
// folder and file names a shell would misread.
TEST_F(MainFrameTest, DefaultProgramsWorkInFoldersOfAnyName) {
  const QString source = QString::fromUtf8(std::getenv("ZELTA_SOURCE_DIR"));
  const Config config = builtConfig();
  // Finds a program's command by its name, or an empty string if no entry has that name.
  const auto command = [&](const std::string& name) {
    for (std::size_t i = 0; i < config.program_names.size(); ++i) {
      if (config.program_names[i] == name) return QString::fromStdString(config.program_commands[i]);
    }
    return QString();
  };
  ASSERT_FALSE(command("y7comp").isEmpty());
  ASSERT_FALSE(command("y7make").isEmpty());
  struct Case {
    const char* folder;
    const char* stem;
  };
  // Folder and file names with quotes, spaces, command substitution, backticks and leading dashes.
  const Case cases[] = {
      {"it's", "x';touch PWNED;'"}, {"a b", "y'$(touch PWNED)'"}, {"q\"d", "q\"uote"},
      {"$(touch PWNED)", "-lead"},  {"-dash", "b`touch PWNED`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + "/" + c.stem);
    const QString folder = dir.filePath(QString::fromUtf8(c.folder));
    const QString stem = QString::fromUtf8(c.stem);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(source + "/examples/motor.y7", folder + "/" + stem + ".y7"));
    // The project's own name is the editor's to pass on; the scheme it lists
    // is named plainly, as y7make requires.
    ASSERT_TRUE(QFile::copy(source + "/examples/motor.y7", folder + "/motor.y7"));
    // A project file that lists the plainly named scheme under [file].
    QFile project(folder + "/" + stem + ".b");
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write("[file]\nmotor.y7\n");
    project.close();
    doc.scheme.path = (folder + "/" + stem + ".y7").toStdString();
    for (const char* program : {"y7comp", "y7make"}) {
      SCOPED_TRACE(program);
      // Removing the header first means each program's run has to write it again.
      QFile::remove(folder + "/motor.hpp");
      QSignalSpy ended(&frame->runner(), &ProgramRunner::childEnded);
      frame->runProgram(command(program));
      ASSERT_TRUE(ended.wait(20000)) << frame->console()->toPlainText().toStdString();
      // The header is named after the scheme inside the file: MOTOR.
      EXPECT_TRUE(QFile::exists(folder + "/motor.hpp")) << frame->console()->toPlainText().toStdString();
    }
  }
  // A file named PWNED would exist only if a shell had run a command taken from a name; the whole
  // temporary tree and the current directory are searched for one.
  QDirIterator everything(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (everything.hasNext()) EXPECT_NE(everything.next().section('/', -1), "PWNED");
  EXPECT_FALSE(QFile::exists("PWNED"));
}

TEST_F(MainFrameTest, BarsAndPlacementComeBackInTheNextWindow) {
  ASSERT_TRUE(frame->bar(kConsoleBarId)->isVisible());
  // The console bar starts visible; its command hides it.
  frame->action(kConsoleBarShow)->trigger();
  EXPECT_FALSE(frame->bar(kConsoleBarId)->isVisible());
  frame->action(kToolbarLabels)->trigger();
  frame->setGeometry(QRect(40, 50, 800, 600));
  ASSERT_TRUE(frame->close());
  // Written as left, top, left + width and top + height, in four digits: 40 + 800 gives 0840 and
  // 50 + 600 gives 0650.
  EXPECT_EQ(settings->value("Window size/Rect").toString(), "0040 0050 0840 0650");
  frame.reset();

  frame = makeFrame();
  // The new window reads the profile that the closed one left: console hidden, project bar shown,
  // 800 by 600.
  frame->showAsLeft();
  EXPECT_FALSE(frame->bar(kConsoleBarId)->isVisible());
  EXPECT_TRUE(frame->bar(kProjectBarId)->isVisible());
  EXPECT_FALSE(frame->action(kConsoleBarShow)->isChecked());
  EXPECT_EQ(frame->geometry().size(), QSize(800, 600));
}

// An empty profile: most of the screen, centred, and most of the window is
// the sheet, with the bars wide enough for what they show.
TEST_F(MainFrameTest, FirstStartFitsTheScreenAndGivesTheSheetMostOfIt) {
  // The profile is empty, so the window takes its size and place from the screen.
  frame = startFrame();
  const QRect screen = frame->screen()->availableGeometry();
  const QRect window = frame->geometry();
  // Four fifths of the available width and height, within 2 pixels, centred on the screen.
  EXPECT_NEAR(window.width(), screen.width() * 4 / 5, 2);
  EXPECT_NEAR(window.height(), screen.height() * 4 / 5, 2);
  EXPECT_NEAR(window.center().x(), screen.center().x(), 2);
  EXPECT_NEAR(window.center().y(), screen.center().y(), 2);
  // The view gets more than half the width and more than a third of the height.
  EXPECT_GT(frame->view()->width(), window.width() / 2);
  EXPECT_GT(frame->view()->height(), window.height() / 3);
  EXPECT_GE(frame->bar(kProjectBarId)->width(), 140);
  EXPECT_GE(frame->bar(kScopeBarId)->width(), 140);
  EXPECT_GE(frame->bar(kConsoleBarId)->height(), 80);
}

// The bars come back as wide and high as they were left, in the profile's
// own entries for them, whatever size the new window starts at.
TEST_F(MainFrameTest, BarSizesComeBackInTheNextWindow) {
  frame = startFrame();
  QDockWidget* project = frame->bar(kProjectBarId);
  QDockWidget* scope = frame->bar(kScopeBarId);
  QDockWidget* console = frame->bar(kConsoleBarId);
  // Sets the two side bars and the console to known sizes; processEvents lets the layout apply
  // them before they are read.
  frame->resizeDocks({project, scope}, {310, 170}, Qt::Horizontal);
  frame->resizeDocks({console}, {190}, Qt::Vertical);
  QCoreApplication::processEvents();
  const int project_width = project->width();
  const int scope_width = scope->width();
  const int console_height = console->height();
  ASSERT_NEAR(project_width, 310, 2);
  ASSERT_TRUE(frame->close());
  // Each bar's size is written under its own key: widths for the side bars, height for the
  // console.
  EXPECT_EQ(settings->value("ProjectBarState-SCBar-101/sizeVertCX").toInt(), project_width);
  EXPECT_EQ(settings->value("OscillographBarState-SCBar-103/sizeVertCX").toInt(), scope_width);
  EXPECT_EQ(settings->value("ConsoleBarState-SCBar-102/sizeHorzCY").toInt(), console_height);

  // The new window is placed from the profile, yet each bar comes back within 2 pixels of its old
  // size.
  frame = startFrame();
  EXPECT_NEAR(frame->bar(kProjectBarId)->width(), project_width, 2);
  EXPECT_NEAR(frame->bar(kScopeBarId)->width(), scope_width, 2);
  EXPECT_NEAR(frame->bar(kConsoleBarId)->height(), console_height, 2);
}

TEST_F(MainFrameTest, ClosingWritesTheConfigurationAndAsksToSaveChanges) {
  // Name and command keep their spaces, and the read-back below must match them exactly.
  doc.config.program_names = {"Compile "};
  doc.config.program_commands = {" y7comp !.!"};
  // Adding an input makes the diagram changed, so each close asks to save.
  insert_item(doc, ItemKind::input, "A", "BOOL", 2, 3);
  messages.save_answer = SaveChoice::cancel;
  // Cancel keeps the window open; discard then lets it close without saving.
  EXPECT_FALSE(frame->close());
  messages.save_answer = SaveChoice::discard;
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(messages.save_questions, 2);
  // A separate sink, so reading the configuration adds nothing to the fixture's messages.
  RecordingMessages quiet;
  EXPECT_EQ(read_config(ConfigPlaces{dir.path().toStdString(), dir.path().toStdString()}, quiet), doc.config);
}

TEST_F(MainFrameTest, DoubleClickOpensALibraryTypeButNotABuiltIn) {
  QStringList opened;
  // Replaces the hook that opens a type in another editor, so the paths asked for are only
  // recorded.
  frame->open_in_new_editor = [&](const QString& path) { opened << path; };
  Scheme type;
  type.names = {"PUMP"};
  type.path = "/lib/pump.y7";
  // The first slot after the built-ins holds a library type with a file path.
  doc.prototypes.slots[kBuiltinTypeCount] = type;
  doc.prototypes.last_filled = kBuiltinTypeCount;
  insert_block(doc, kBuiltinTypeCount, "P1", 10, 3);
  insert_block(doc, doc.prototypes.find("AND"), "", 10, 10);
  frame->view()->refresh();
  const int s = frame->view()->cellSize();
  // Each block gets a press and release and then a double-click inside its top-left cell.
  for (int y : {3, 10}) {
    const QPoint inside(10 * s + 2, y * s + 2);
    QTest::mousePress(sheet(), Qt::LeftButton, {}, inside);
    QTest::mouseRelease(sheet(), Qt::LeftButton, {}, inside);
    QTest::mouseDClick(sheet(), Qt::LeftButton, {}, inside);
  }
  // Only the library type opens; the built-in AND asks for nothing.
  EXPECT_EQ(opened, QStringList{"/lib/pump.y7"});
}

TEST_F(MainFrameTest, LibraryTreeListsTheLibraryTypesUnderItsRoot) {
  Scheme type;
  type.names = {"TON"};
  doc.prototypes.slots[kBuiltinTypeCount] = type;
  type.names = {"CTU"};
  doc.prototypes.slots[kBuiltinTypeCount + 1] = type;
  // The types were put straight into the slots, so the tree is refilled by hand.
  frame->fillLibraryTree();
  QTreeWidgetItem* root = frame->libraryTree()->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), "Библиотека");
  ASSERT_EQ(root->childCount(), 2);
  // Listed by name, CTU before TON, not in slot order.
  EXPECT_EQ(root->child(0)->text(0), "CTU");
  EXPECT_EQ(root->child(1)->text(0), "TON");
}

TEST_F(MainFrameTest, LibraryTypeOpensAfterTheSaveQuestionAndJoinsTheRecentFiles) {
  insert_item(doc, ItemKind::input, "Level", "REAL", 2, 3);
  const QString file = dir.filePath("pump.y7");
  ASSERT_TRUE(frame->saveFile(file));
  // [*] is where Qt shows the modified mark in the title.
  EXPECT_EQ(frame->windowTitle(), "pump.y7[*] - Zelta");
  frame->action(kFileNew)->trigger();
  EXPECT_TRUE(doc.scheme.inputs.empty());
  Scheme type;
  type.names = {"pump"};
  type.path = file.toStdString();
  doc.prototypes.slots[kBuiltinTypeCount] = type;
  frame->fillLibraryTree();
  // The new input leaves the fresh document changed, so opening a type asks to save first.
  insert_item(doc, ItemKind::input, "Other", "BOOL", 2, 3);

  QTreeWidgetItem* pump = frame->libraryTree()->topLevelItem(0)->child(0);
  messages.save_answer = SaveChoice::cancel;
  frame->libraryTree()->setCurrentItem(pump);
  // Cancel at the question keeps the changed document, with Other still in it.
  EXPECT_EQ(messages.save_questions, 1);
  EXPECT_EQ(doc.scheme.name(doc.scheme.inputs[0].name), "Other");
  messages.save_answer = SaveChoice::discard;
  // Selecting the tree's root opens nothing, so no question is asked.
  frame->libraryTree()->setCurrentItem(frame->libraryTree()->topLevelItem(0));
  EXPECT_EQ(messages.save_questions, 1);  // the root opens nothing
  // With discard, selecting the type opens its file, and the file joins the recent files.
  frame->libraryTree()->setCurrentItem(pump);
  ASSERT_EQ(doc.scheme.inputs.size(), 1u);
  EXPECT_EQ(doc.scheme.name(doc.scheme.inputs[0].name), "Level");
  EXPECT_EQ(frame->recentFiles(), QStringList{file});
  EXPECT_TRUE(frame->action(kFileMru1)->isVisible());
  // One recent file shows only the first recent-file action.
  EXPECT_FALSE(frame->action(kFileMru1 + 1)->isVisible());
}

// A scheme saved into a library folder is a block type at once: listed in
// the project bar and marked there as the open scheme. Only the open
// scheme's own type is ever marked.
TEST_F(MainFrameTest, ASchemeSavedIntoTheLibraryIsListedAndMarkedAtOnce) {
  const QString library = dir.filePath("library");
  ASSERT_TRUE(QDir().mkpath(library));
  doc.config.library_paths = {library.toStdString()};
  QTreeWidget* tree = frame->libraryTree();
  const auto listed = [&] {
    QStringList names;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) names << root->child(i)->text(0);
    return names;
  };
  // Selected items plus the current item, counted once if it is both.
  const auto marked = [&] {
    QStringList names;
    for (QTreeWidgetItem* item : tree->selectedItems()) names << item->text(0);
    if (tree->currentItem() && !names.contains(tree->currentItem()->text(0))) names << tree->currentItem()->text(0);
    return names;
  };

  insert_item(doc, ItemKind::input, "Level", "REAL", 2, 3);
  ASSERT_TRUE(frame->saveFile(library + "/pump.y7"));
  // The file pump.y7 is listed under the name PUMP in a slot after the built-ins.
  EXPECT_EQ(listed(), QStringList{"PUMP"});
  EXPECT_EQ(marked(), QStringList{"PUMP"});
  EXPECT_GT(doc.prototypes.find("PUMP"), kLastBuiltinSlot);

  frame->action(kFileNew)->trigger();
  // A new document is not one of the library's types, so nothing is marked.
  EXPECT_EQ(marked(), QStringList{});
  // Opens PUMP through the tree; saving it again as valve.y7 adds VALVE and moves the mark to it.
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  ASSERT_EQ(doc.scheme.inputs.size(), 1u);
  ASSERT_TRUE(frame->saveFile(library + "/valve.y7"));
  EXPECT_EQ(listed(), (QStringList{"PUMP", "VALVE"}));
  EXPECT_EQ(marked(), QStringList{"VALVE"});

  ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
  // Saving outside the library folders leaves the list as it was and marks nothing.
  ASSERT_TRUE(frame->saveFile(dir.filePath("elsewhere/station.y7")));
  EXPECT_EQ(listed(), (QStringList{"PUMP", "VALVE"}));
  EXPECT_EQ(marked(), QStringList{});
}

TEST_F(MainFrameTest, TypesBesideTheOpenedSchemeComeAfterTheLibraryAsProjectTypes) {
  insert_item(doc, ItemKind::input, "Level", "REAL", 2, 3);
  ASSERT_TRUE(doc.save(dir.filePath("pumpctl.y7").toStdString()));
  PrototypeTable table;
  add_builtin_types(table);
  const int library_last = table.last_filled;
  // Types beside station.y7 in the same folder, here pumpctl.y7, go after the library; the station
  // file itself is never written.
  add_project_types(table, dir.filePath("station.y7").toStdString(), messages);
  // last_filled still ends at the library, so the project type is outside that count.
  EXPECT_EQ(table.last_filled, library_last);
  const auto& type = table.slots[static_cast<std::size_t>(library_last + 1)];
  ASSERT_TRUE(type.has_value());
  EXPECT_EQ(type->path, dir.filePath("pumpctl.y7").toStdString());
  // Choice 2, entry 0 maps to the first project slot.
  EXPECT_EQ(type_slot_of_choice(table, 2, 0), library_last + 1);
}

TEST_F(MainFrameTest, CopyPutsTheSchemeOnTheClipboardAsABitmap) {
  insert_item(doc, ItemKind::input, "Level", "REAL", 2, 3);
  frame->view()->refresh();
  frame->action(kCopyToClipboard)->trigger();
  const QImage image = QGuiApplication::clipboard()->image();
  // The bitmap has the size bitmap_size gives for the scheme at the current cell size.
  EXPECT_EQ(image.size(), view::bitmap_size(doc.scheme, frame->view()->cellSize()));
  const int s = frame->view()->cellSize();
  // A pixel one cell into the input placed at cell (2, 3) has the input's fill colour.
  EXPECT_EQ(image.pixelColor(3 * s, 3 * s + s / 2), view::kInputFill);
}

TEST_F(MainFrameTest, AFileDroppedOnTheWindowIsOpened) {
  insert_item(doc, ItemKind::input, "Dropped", "BOOL", 2, 3);
  const QString file = dir.filePath("dropped.y7");
  ASSERT_TRUE(doc.save(file.toStdString()));
  // The document is cleared, so only opening the dropped file can bring the input back.
  doc.new_document();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(file)});
  // As a drag ends: it enters the window, then drops.
  QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(frame.get(), &enter);
  // The window must accept the drag's entry for the drop that follows to be delivered.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(frame.get(), &drop);
  ASSERT_EQ(doc.scheme.inputs.size(), 1u);
  EXPECT_EQ(doc.scheme.name(doc.scheme.inputs[0].name), "Dropped");
}

TEST(ScopeLibraryTest, RefusesALibraryWithoutTheOscillographFunctions) {
  ScopeLibrary missing;
  // A missing file fails to load.
  EXPECT_FALSE(missing.load("/nonexistent/scope.so"));
  ScopeLibrary other;
  // libm loads as a library but lacks the oscillograph functions, so it is refused and stays not
  // loaded.
  EXPECT_FALSE(other.load("libm.so.6"));
  EXPECT_FALSE(other.loaded());
}

}  // namespace
}  // namespace zelta::editor
