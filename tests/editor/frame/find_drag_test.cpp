// SPDX-License-Identifier: Apache-2.0
// The window's Find commands, the project bar's filter, and block types
// dragged from the project bar onto the sheet.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "editor/commands/command_ids.h"
#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"
#include "editor/document/find.h"
#include "editor/document/library.h"
#include "editor/frame/block_type_drag.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/zelta_view.h"
#include "editor/view/painter.h"
#include "tests/editor/debug/modal_driver.h"
#include "tests/editor/frame/recording_messages.h"
#include "tests/editor/qt_test_app.h"

namespace zelta::editor {
namespace {

using testing_support::RecordingMessages;

// Builds a window over a document whose library holds the built-in types plus VALVE, PUMP and
// VALVE_BIG, each saved as its own scheme file in a temporary folder, with settings in an ini file
// there too.
class FindDragTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelta::testing_support::ensure_qt_application();
    ASSERT_TRUE(dir.isValid());
    add_builtin_types(doc.prototypes);
    // Each type is a scheme file of its own, so a click can open it.
    for (const char* name : {"VALVE", "PUMP", "VALVE_BIG"}) {
      // Starting a new document before each type leaves each file holding only its own input
      // In_<name>.
      doc.new_document();
      insert_item(doc, ItemKind::input, std::string("In_") + name, "BOOL", 2, 3);
      const QString path = dir.filePath(QString::fromLatin1(name).toLower() + ".y7");
      ASSERT_TRUE(doc.save(path.toStdString()));
      Scheme type = doc.scheme;
      type.names[0] = name;
      type.path = path.toStdString();
      // last_filled is advanced first, so each type goes into the slot after the last filled one.
      doc.prototypes.slots[static_cast<std::size_t>(++doc.prototypes.last_filled)] = type;
    }
    // The window then opens on an empty scheme, so each test starts with no elements.
    doc.new_document();
    settings = std::make_unique<QSettings>(dir.filePath("zelta.ini"), QSettings::IniFormat);
    FrameSetup setup;
    setup.program_directory = dir.path();
    setup.settings = settings.get();
    setup.messages = &messages;
    frame = std::make_unique<CMainFrame>(doc, setup);
    frame->resize(1000, 700);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // Messages from setup are discarded so each test sees only its own.
    messages.shown.clear();
  }

  QWidget* sheet() const { return frame->view()->viewport(); }
  QTreeWidget* tree() const { return frame->libraryTree(); }
  QTreeWidgetItem* typeItem(const QString& name) const {
    const auto found = tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // nullptr when no item anywhere in the tree has exactly that name.
    return found.isEmpty() ? nullptr : found.first();
  }
  QStringList shownTypes() const {
    QStringList names;
    // The types sit under the first top-level item; hidden children are left out.
    QTreeWidgetItem* root = tree()->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i) {
      if (!root->child(i)->isHidden()) names << root->child(i)->text(0);
    }
    return names;
  }
  // The sheet rectangle the window shows now.
  QRect page() const { return QRect(frame->view()->sheetPoint({0, 0}), sheet()->size()); }
  // The element's cell box is turned into pixels at the view's current cell size, in the same
  // sheet coordinates as page(), so containment means the element is in view.
  QRect rectOf(ElementRef e) const {
    const CellBox b = element_box(doc.scheme, e);
    return view::cell_rect(b.x, b.y, b.width, b.height, frame->view()->cellSize());
  }
  // Finds TEXT through the Find dialog, opened by Ctrl+F.
  void findThroughTheDialog(const QString& text) {
    // The driver runs this handler on the dialog Ctrl+F opens: it types the text and accepts, and
    // done() tells whether it ran.
    testing::ModalDriver driver({[&](QDialog* dialog) {
      auto* input = qobject_cast<QInputDialog*>(dialog);
      ASSERT_NE(input, nullptr);
      input->setTextValue(text);
      input->accept();
    }});
    QTest::keyClick(sheet(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(driver.done());
    activate();
  }
  // The keys reach the window's commands only while it is active, which
  // the offscreen screen does not give back by itself after a dialog.
  void activate() {
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  }

  QTemporaryDir dir;
  std::unique_ptr<QSettings> settings;
  RecordingMessages messages;
  Document doc{messages};
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(FindDragTest, FindSelectsAndScrollsToTheElementAndF3GoesRound) {
  // "Pump_Start" and "PUMP_RUN" both match "pump" without regard to case; the block and output sit
  // far down and across the sheet, so the view must scroll to show them.
  insert_item(doc, ItemKind::input, "Pump_Start", "BOOL", 2, 3);
  insert_block(doc, doc.prototypes.find("VALVE"), "Main", 150, 120);
  insert_item(doc, ItemKind::output, "PUMP_RUN", "BOOL", 180, 200);
  // Nothing selected: Find starts at the top of the sheet.
  select_only(doc.scheme, {ElementKind::block, 99});
  frame->view()->refresh();
  activate();
  EXPECT_EQ(frame->action(kFind)->objectName(), "id33030");
  EXPECT_EQ(frame->action(kFindNext)->objectName(), "id33031");

  const ElementRef start{ElementKind::input, 0}, run{ElementKind::output, 0}, valve{ElementKind::block, 0};
  findThroughTheDialog("pump");
  EXPECT_EQ(first_selected(doc.scheme), start);
  EXPECT_TRUE(page().contains(rectOf(start)));

  // F3 selects the next match after the current one, deselecting the input, and scrolls until the
  // input leaves the view.
  QTest::keyClick(sheet(), Qt::Key_F3);
  EXPECT_EQ(first_selected(doc.scheme), run);
  EXPECT_FALSE(doc.scheme.inputs[0].selected);
  EXPECT_TRUE(page().contains(rectOf(run)));
  EXPECT_FALSE(page().contains(rectOf(start)));

  // After the last match F3 goes round to the first.
  QTest::keyClick(sheet(), Qt::Key_F3);
  EXPECT_EQ(first_selected(doc.scheme), start);
  EXPECT_TRUE(page().contains(rectOf(start)));

  // The block type counts as well as the name.
  findThroughTheDialog("valve");
  EXPECT_EQ(first_selected(doc.scheme), valve);
  EXPECT_TRUE(page().contains(rectOf(valve)));

  // With no match the selection stays where it was and the status bar names the text sought.
  findThroughTheDialog("motor");
  EXPECT_EQ(first_selected(doc.scheme), valve);
  EXPECT_TRUE(frame->statusBar()->currentMessage().contains("motor"));
}

TEST_F(FindDragTest, FilterHidesAndShowsTypesAndOutlivesARefill) {
  QLineEdit* filter = frame->libraryFilter();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->objectName(), "id33032");
  EXPECT_EQ(shownTypes(), (QStringList{"PUMP", "VALVE", "VALVE_BIG"}));
  // Matching is a substring test that ignores case; keyClicks appends, so the second call makes
  // the filter "vAlve_".
  QTest::keyClicks(filter, "vAl");
  EXPECT_EQ(shownTypes(), (QStringList{"VALVE", "VALVE_BIG"}));
  QTest::keyClicks(filter, "ve_");
  EXPECT_EQ(shownTypes(), QStringList{"VALVE_BIG"});
  // Refilling the tree applies the filter again rather than showing every type.
  frame->fillLibraryTree();
  EXPECT_EQ(shownTypes(), QStringList{"VALVE_BIG"});
  filter->setText("nothing");
  EXPECT_EQ(shownTypes(), QStringList{});
  // The root stays visible even when it has no visible child.
  EXPECT_FALSE(tree()->topLevelItem(0)->isHidden());
  filter->clear();
  EXPECT_EQ(shownTypes(), (QStringList{"PUMP", "VALVE", "VALVE_BIG"}));
}

TEST_F(FindDragTest, AClickInTheTreeOpensTheTypeOnlyOnceTheButtonIsUp) {
  QTreeWidgetItem* pump = typeItem("PUMP");
  ASSERT_NE(pump, nullptr);
  const QPoint at = tree()->visualItemRect(pump).center();
  QTest::mousePress(tree()->viewport(), Qt::LeftButton, {}, at);
  // Pressing alone opens nothing; only the release replaces the empty scheme with the file's
  // contents.
  EXPECT_TRUE(doc.scheme.inputs.empty());
  QTest::mouseRelease(tree()->viewport(), Qt::LeftButton, {}, at);
  ASSERT_EQ(doc.scheme.inputs.size(), 1u);
  EXPECT_EQ(doc.scheme.name(doc.scheme.inputs[0].name), "In_PUMP");

  // The keys open a type at once, as before.
  QTreeWidgetItem* valve = typeItem("VALVE");
  // Making an item current, as the arrow keys do, opens its type without a release.
  tree()->setCurrentItem(valve);
  EXPECT_EQ(doc.scheme.name(doc.scheme.inputs[0].name), "In_VALVE");
}

TEST_F(FindDragTest, ADragCarriesTheTypeNameButTheRootCarriesNothing) {
  QAbstractItemModel* model = tree()->model();
  const QModelIndex root = model->index(0, 0);
  const QModelIndex valve = tree()->indexFromItem(typeItem("VALVE"));
  EXPECT_TRUE(model->flags(valve) & Qt::ItemIsDragEnabled);
  EXPECT_FALSE(model->flags(root) & Qt::ItemIsDragEnabled);
  std::unique_ptr<QMimeData> data(model->mimeData({valve}));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->data(kBlockTypeMime), "VALVE");
  std::unique_ptr<QMimeData> none(model->mimeData({root}));
  // The root may give no data at all or data without the type format; both pass.
  EXPECT_TRUE(!none || !none->hasFormat(kBlockTypeMime));
}

TEST_F(FindDragTest, ATypeDroppedOnTheSheetIsInsertedThereAsOneUndoStep) {
  const QModelIndex valve = tree()->indexFromItem(typeItem("VALVE"));
  std::unique_ptr<QMimeData> data(tree()->model()->mimeData({valve}));
  ASSERT_NE(data, nullptr);
  // Scrolling down ten cells moves the drop point's row from 4 in the viewport to 14 on the sheet,
  // checking that the drop allows for the scroll.
  frame->view()->verticalScrollBar()->setValue(10 * frame->view()->cellSize());
  const int s = frame->view()->cellSize();
  const QPoint at(7 * s + 3, 4 * s + 5);  // cell (7, 14) of the sheet

  QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(sheet(), &enter);
  // The sheet must accept the drag on entry before the drop can follow.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(at), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(sheet(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  ASSERT_EQ(doc.scheme.blocks.size(), 1u);
  const Block& b = doc.scheme.blocks[0];
  EXPECT_EQ(doc.scheme.name(b.type), "VALVE");
  // The new block is named after its type with the suffix _1.
  EXPECT_EQ(doc.scheme.name(b.name), "VALVE_1");
  EXPECT_EQ(b.x, 7);
  EXPECT_EQ(b.y, 14);
  EXPECT_TRUE(b.selected);
  EXPECT_TRUE(frame->isWindowModified());
  EXPECT_TRUE(messages.shown.empty());

  ASSERT_TRUE(frame->action(kEditUndo)->isEnabled());
  // One undo removes the block and leaves nothing to undo, so the drop made a single step.
  frame->action(kEditUndo)->trigger();
  EXPECT_TRUE(doc.scheme.blocks.empty());
  EXPECT_FALSE(frame->action(kEditUndo)->isEnabled());
}

TEST_F(FindDragTest, TheSheetRefusesUnknownTypesAndDropsWhileDebugging) {
  QMimeData unknown;
  unknown.setData(kBlockTypeMime, "NOSUCH");
  QDragEnterEvent unknown_enter(QPoint(50, 50), Qt::CopyAction, &unknown, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(sheet(), &unknown_enter);
  QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &unknown, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(sheet(), &drop);
  EXPECT_TRUE(doc.scheme.blocks.empty());
  // An unknown type inserts nothing, shows one message and adds no history step.
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Невозможно добавить блок"});
  EXPECT_FALSE(frame->action(kEditUndo)->isEnabled());

  QMimeData valve;
  valve.setData(kBlockTypeMime, "VALVE");
  // In debug mode the sheet refuses even a known type on entry, and a drop sent anyway inserts
  // nothing.
  frame->view()->setDebugMode(true);
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &valve, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(sheet(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent debug_drop(QPointF(50, 50), Qt::CopyAction, &valve, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(sheet(), &debug_drop);
  EXPECT_TRUE(doc.scheme.blocks.empty());
}

TEST_F(FindDragTest, AFileDraggedOverTheSheetIsStillTheWindowsToOpen) {
  QMimeData file;
  file.setUrls({QUrl::fromLocalFile(dir.filePath("pump.y7"))});
  QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &file, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(sheet(), &enter);
  // Passed on to the frame, which takes files.
  EXPECT_TRUE(enter.isAccepted());
}

}  // namespace
}  // namespace zelta::editor
