// SPDX-License-Identifier: Apache-2.0
// The debug session inside the editor window: its commands in the menu and on
// the debug panel, the value dialog opened by a click on an input, the timer,
// and a run ended by opening another file or closing the window. Runs lumo
// from the programs' folder and the real oscillograph.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "editor/commands/command_ids.h"
#include "editor/debug/debug_panel.h"
#include "editor/debug/debug_session.h"
#include "editor/debug/module_dialog.h"
#include "editor/debug/value_dialog.h"
#include "editor/debug/window_debug_host.h"
#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"
#include "editor/frame/console_view.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/scope_library.h"
#include "editor/frame/zelta_view.h"
#include "tests/editor/debug/debug_fixture.h"
#include "tests/editor/debug/modal_driver.h"
#include "tests/editor/frame/recording_messages.h"
#include "tests/editor/qt_test_app.h"

namespace zelta::editor::testing {
namespace {

using testing_support::RecordingMessages;

// Folder of the built programs and plug-ins, taken from ZELTA_BIN_DIR, or the current folder when
// that variable is unset.
std::string bin_dir() {
  const char* dir = std::getenv("ZELTA_BIN_DIR");
  return dir ? dir : ".";
}

// One oscillograph library serves the whole test process. It is loaded on the first call and tried
// again on later calls while it is still not loaded. The fixture's doc member calls this during
// construction, so the load happens before SetUp checks it.
ScopeLibrary& scope_library() {
  static ScopeLibrary scope;
  if (!scope.loaded()) scope.load(bin_dir() + "/" + kScopeFileName);
  return scope;
}

void click_ok(QDialog* dialog) { click(dialog, "IDOK"); }

// Each test gets a fresh temporary folder holding the settings file and the scheme, and a shown
// main frame with gate.y7, the AND scheme, already open. Members are destroyed in reverse order,
// so the frame goes before the document it was built with.
class DebugFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This is set before ensure_qt_application, so an application it creates uses the offscreen
    // platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zelta::testing_support::ensure_qt_application();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(scope_library().loaded());
    add_builtin_types(doc.prototypes);
    // lumo.so is the only module and is preselected. The script "!/!.!" expands to the open
    // scheme's folder, stem and extension, which is why the module dialog's file field opens as
    // that scheme's full path.
    doc.config.debug_modules = {"lumo.so"};
    doc.config.last_module = "lumo.so";
    doc.config.script = "!/!.!";
    settings = std::make_unique<QSettings>(dir.filePath("zelta.ini"), QSettings::IniFormat);
    FrameSetup setup;
    setup.program_directory = QString::fromStdString(bin_dir());
    setup.settings = settings.get();
    setup.messages = &messages;
    setup.scope = &scope_library();
    // Both configuration places point at the temporary folder.
    setup.config_places = ConfigPlaces{dir.path().toStdString(), dir.path().toStdString()};
    frame = std::make_unique<CMainFrame>(doc, setup);
    frame->resize(1000, 700);
    frame->show();
    // Clicks on the viewport and the grabbed images need the window to be exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    path = dir.filePath("gate.y7");
    write_and_scheme(path.toStdString());
    ASSERT_TRUE(frame->openFile(path));
  }

  QAction* action(int id) const { return frame->action(id); }
  DebugSession& session() const { return frame->debugSession(); }

  // kDebugScheme opens the module dialog, and the driver's only step presses OK there. done()
  // proves the dialog appeared and was answered. If a run does not start, the messages shown on
  // the way are printed.
  void start_run() {
    ModalDriver driver({click_ok});
    action(kDebugScheme)->trigger();
    ASSERT_TRUE(driver.done());
    ASSERT_TRUE(session().active()) << ::testing::PrintToString(messages.shown);
  }

  // A timer event carrying the timer's own id is sent straight to the QTimer, which emits timeout
  // at once. A tick therefore runs synchronously instead of after the interval.
  void fire_timer() {
    QTimer& timer = frame->debugHost().timer();
    QTimerEvent tick(timer.timerId());
    QCoreApplication::sendEvent(&timer, &tick);
  }

  // Debug panel edits are found by the object name "id" followed by their control id.
  QString field(int id) const {
    return frame->debugPanel()->findChild<QLineEdit*>(QStringLiteral("id%1").arg(id))->text();
  }

  // The sheet's viewport is grabbed as an image; tests compare these images to tell whether a
  // change was drawn.
  QImage sheet_image() const { return frame->view()->viewport()->grab().toImage(); }

  QTemporaryDir dir;
  std::unique_ptr<QSettings> settings;
  RecordingMessages messages;
  Document doc{messages, &scope_library()};
  std::unique_ptr<CMainFrame> frame;
  QString path;
};

TEST_F(DebugFrameTest, ARunDisablesTheEditingCommandsUntilItEnds) {
  EXPECT_TRUE(action(kDebugScheme)->isEnabled());
  EXPECT_FALSE(action(kDebugStep)->isEnabled());
  start_run();
  EXPECT_TRUE(frame->view()->debugMode());
  EXPECT_TRUE(action(kDebugScheme)->isChecked());
  EXPECT_TRUE(action(kDebugStep)->isEnabled());
  EXPECT_TRUE(action(kDebugStart)->isEnabled());
  EXPECT_FALSE(action(kDebugStop)->isEnabled());
  for (int id : kCommandsOffDuringRun) EXPECT_FALSE(action(id)->isEnabled()) << id;
  // kDebugScheme is a toggle: triggering it again ends the run and turns every command in
  // kCommandsOffDuringRun back on.
  action(kDebugScheme)->trigger();
  EXPECT_FALSE(session().active());
  EXPECT_FALSE(frame->view()->debugMode());
  EXPECT_FALSE(action(kDebugScheme)->isChecked());
  for (int id : kCommandsOffDuringRun) EXPECT_TRUE(action(id)->isEnabled()) << id;
}

TEST_F(DebugFrameTest, AClickOnAnInputTakesItsValueAndAStepShowsTheResult) {
  start_run();
  const QImage before = sheet_image();
  EXPECT_EQ(doc.scheme.outputs[0].text, "FALSE");
  const int s = frame->view()->cellSize();
  for (int input : {0, 1}) {
    const Input& r = doc.scheme.inputs[static_cast<std::size_t>(input)];
    // The click lands in the middle of the input's cell: with a cell size of 20, input B at (0, 2)
    // is clicked at (10, 50).
    const QPoint inside(s * r.x + s / 2, s * r.y + s / 2);
    ModalDriver driver({[](QDialog* d) {
      QLineEdit* edit = d->findChild<QLineEdit*>(QStringLiteral("id%1").arg(kValueEditId));
      edit->selectAll();
      QTest::keyClicks(edit, QStringLiteral("TRUE"));
      click_ok(d);
    }});
    QTest::mouseClick(frame->view()->viewport(), Qt::LeftButton, {}, inside);
    ASSERT_TRUE(driver.done()) << input;
  }
  // The input clicked last stays selected.
  EXPECT_EQ(doc.scheme.inputs[1].value, "TRUE");
  EXPECT_TRUE(doc.scheme.inputs[1].selected);
  // With both inputs TRUE, one step makes the AND, its temp T and output Q TRUE, and the total
  // counter shows that single step.
  action(kDebugStep)->trigger();
  EXPECT_EQ(doc.scheme.outputs[0].text, "TRUE");
  EXPECT_EQ(doc.scheme.temps[0].text, "TRUE");
  EXPECT_EQ(field(kTotalFieldId), QStringLiteral("1"));
  EXPECT_NE(sheet_image(), before);
}

// A block's output value is drawn beside its pin during a run, with lumo and
// with runa; the View menu's toggle hides it and is kept in the settings.
TEST_F(DebugFrameTest, AStepShowsTheBlocksOutputValueAndTheToggleHidesIt) {
  EXPECT_TRUE(action(kPinValuesShow)->isCheckable());
  EXPECT_EQ(action(kPinValuesShow)->text(), QStringLiteral("Значения на выходах блоков"));
  const QString gate = dir.filePath("and.y7");
  write_block_scheme(gate.toStdString(), "AND2S", "AND", {"A", "B"}, 2, "Q");
  ASSERT_TRUE(frame->openFile(gate));
  // The same checks run for each module, and each pass starts and ends its own run on the AND2S
  // scheme.
  for (const char* module : {"lumo.so", "runa.so"}) {
    doc.config.debug_modules = {module};
    doc.config.last_module = module;
    start_run();
    action(kDebugStep)->trigger();
    EXPECT_EQ(doc.scheme.blocks[0].output_values, std::vector<std::string>{"0"}) << module;
    EXPECT_TRUE(action(kPinValuesShow)->isChecked());
    const QImage shown = sheet_image();
    action(kPinValuesShow)->trigger();
    EXPECT_FALSE(action(kPinValuesShow)->isChecked());
    // The defaults passed to value() are the opposite of the expected setting, so a key that was
    // never written fails the check.
    EXPECT_FALSE(settings->value(QStringLiteral("Settings/PinValues"), true).toBool());
    const QImage hidden = sheet_image();
    EXPECT_NE(hidden, shown) << module;
    action(kPinValuesShow)->trigger();
    EXPECT_TRUE(settings->value(QStringLiteral("Settings/PinValues"), false).toBool());
    EXPECT_EQ(sheet_image(), shown) << module;
    action(kDebugScheme)->trigger();
    ASSERT_FALSE(session().active());
    // Outside a run nothing is drawn beside the pins.
    action(kPinValuesShow)->trigger();
    const QImage editing = sheet_image();
    action(kPinValuesShow)->trigger();
    EXPECT_EQ(sheet_image(), editing) << module;
  }
}

TEST_F(DebugFrameTest, StartAndStopDriveTheTimerAndThePanelCountsItsSteps) {
  start_run();
  action(kDebugStep)->trigger();
  action(kDebugStart)->trigger();
  QTimer& timer = frame->debugHost().timer();
  EXPECT_TRUE(timer.isActive());
  // The step taken before Start adds to the total but not to the iteration counter, so one step
  // and two ticks give iteration 2 and total 3.
  EXPECT_EQ(timer.interval(), 100);
  EXPECT_FALSE(action(kDebugStart)->isEnabled());
  EXPECT_TRUE(action(kDebugStop)->isEnabled());
  fire_timer();
  fire_timer();
  EXPECT_EQ(field(kIterationFieldId), QStringLiteral("2"));
  EXPECT_EQ(field(kTotalFieldId), QStringLiteral("3"));
  action(kDebugStop)->trigger();
  EXPECT_FALSE(timer.isActive());
  EXPECT_TRUE(action(kDebugStart)->isEnabled());
}

// A new diagram has no file, so kDebugScheme stays off until it is saved. The run then takes the
// saved path, and the input starts FALSE.
TEST_F(DebugFrameTest, ANewDiagramRunsOnceSavedAndFromTheFileItWasSavedAs) {
  action(kFileNew)->trigger();
  EXPECT_FALSE(action(kDebugScheme)->isEnabled());
  insert_item(doc, ItemKind::input, "A", "BOOL", 2, 2);
  const QString saved = dir.filePath("saved.y7");
  ASSERT_TRUE(frame->saveFile(saved));
  EXPECT_TRUE(action(kDebugScheme)->isEnabled());
  start_run();
  EXPECT_EQ(session().initial_file_field(), saved.toStdString());
  EXPECT_EQ(doc.scheme.inputs[0].value, "FALSE");
}

// Opening another file while the timer runs ends the run entirely: the module is unbound, the
// timer is stopped and the view leaves debug mode. Closing the window does the same.
TEST_F(DebugFrameTest, OpeningAnotherFileOrClosingEndsTheRun) {
  start_run();
  action(kDebugStart)->trigger();
  const QString other = dir.filePath("other.y7");
  write_and_scheme(other.toStdString());
  ASSERT_TRUE(frame->openFile(other));
  EXPECT_FALSE(session().active());
  EXPECT_FALSE(session().module_bound());
  EXPECT_FALSE(frame->debugHost().timer().isActive());
  EXPECT_FALSE(frame->view()->debugMode());

  start_run();
  frame->close();
  EXPECT_FALSE(session().active());
  EXPECT_FALSE(session().module_bound());
}

// Inputs A and B into an OR: output R is true once one input is.
void write_or_scheme(const std::string& path) { write_block_scheme(path, "ORED", "OR", {"A", "B"}, 2, "R"); }

// The module dialog's file field as it opens, then "Отладка".
ModalDriver::Step read_file_field(QString& field) {
  // The step keeps a reference to field, so the caller's string must outlive the driver.
  return [&field](QDialog* dialog) {
    field = dialog->findChild<QLineEdit*>(QStringLiteral("id%1").arg(kFileEditId))->text();
    click_ok(dialog);
  };
}

// The file field follows whichever document is open when the dialog is shown, both after openFile
// and after opening from the recent files.
TEST_F(DebugFrameTest, AnotherSchemeOpenedIsTheOneDebugged) {
  const QString other = dir.filePath("other.y7");
  write_or_scheme(other.toStdString());
  ASSERT_TRUE(frame->openFile(other));
  ASSERT_TRUE(frame->openFile(path));
  QString field;
  {
    ModalDriver driver({read_file_field(field)});
    action(kDebugScheme)->trigger();
    ASSERT_TRUE(driver.done());
  }
  EXPECT_EQ(field.toStdString(), path.toStdString());
  action(kDebugScheme)->trigger();
  // Opened again from the recent files, as a user does.
  ASSERT_EQ(frame->recentFiles().value(1), QFileInfo(other).absoluteFilePath());
  action(kFileMru1 + 1)->trigger();
  ASSERT_EQ(doc.scheme.path, QFileInfo(other).absoluteFilePath().toStdString());
  {
    ModalDriver driver({read_file_field(field)});
    action(kDebugScheme)->trigger();
    ASSERT_TRUE(driver.done());
  }
  EXPECT_EQ(field.toStdString(), QFileInfo(other).absoluteFilePath().toStdString());
  ASSERT_TRUE(session().active()) << ::testing::PrintToString(messages.shown);
  ASSERT_EQ(doc.scheme.outputs.size(), 1u);
  // The OR of two unset inputs is FALSE, and the console holds only its opening line.
  EXPECT_EQ(doc.scheme.outputs[0].text, "FALSE");
  EXPECT_EQ(frame->console()->toPlainText(), QStringLiteral("Zelta console window\n"));
}

// The counters go back to zero both when kDebugScheme ends the run and when opening another file
// does.
TEST_F(DebugFrameTest, TheStepCountersShowZeroOnceARunEnds) {
  start_run();
  action(kDebugStep)->trigger();
  action(kDebugStart)->trigger();
  fire_timer();
  ASSERT_EQ(field(kTotalFieldId), QStringLiteral("2"));
  action(kDebugScheme)->trigger();
  EXPECT_EQ(field(kIterationFieldId), QStringLiteral("0"));
  EXPECT_EQ(field(kTotalFieldId), QStringLiteral("0"));

  start_run();
  action(kDebugStep)->trigger();
  action(kDebugStart)->trigger();
  fire_timer();
  ASSERT_EQ(field(kIterationFieldId), QStringLiteral("1"));
  const QString other = dir.filePath("other.y7");
  write_or_scheme(other.toStdString());
  ASSERT_TRUE(frame->openFile(other));
  EXPECT_EQ(field(kIterationFieldId), QStringLiteral("0"));
  EXPECT_EQ(field(kTotalFieldId), QStringLiteral("0"));
}

// lumo cannot run the TON block, so the run is refused. The console bar is hidden first through
// its toggle. The refusal shows the bar again and checks the toggle, while the message box shows a
// single message.
TEST_F(DebugFrameTest, ARefusedFileKeepsItsMessageAndIsExplainedInTheConsoleBar) {
  QDockWidget* console_bar = frame->bar(kConsoleBarId);
  action(kConsoleBarShow)->trigger();
  ASSERT_FALSE(console_bar->isVisible());
  const QString timed = dir.filePath("timed.y7");
  write_timer_scheme(timed.toStdString());
  ASSERT_TRUE(frame->openFile(timed));
  messages.shown.clear();
  ModalDriver driver({click_ok});
  action(kDebugScheme)->trigger();
  ASSERT_TRUE(driver.done());
  EXPECT_FALSE(session().active());
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Ошибка при открытии файла !"});
  EXPECT_TRUE(console_bar->isVisible());
  EXPECT_TRUE(action(kConsoleBarShow)->isChecked());
  const QString console = frame->console()->toPlainText();
  EXPECT_TRUE(console.contains(
      QStringLiteral(
          "\nlumo cannot run the function block TON; runa can\ntried %1: status 0 (loaded); block type TON: ")
          .arg(timed)))
      << console.toStdString();
}

// gone.so is preselected but cannot be loaded, and the driver's only step cancels the dialog. The
// test expects one message with error code -1 and the console bar shown, carrying the loader's
// error for gone.so.
TEST_F(DebugFrameTest, AModuleThatDoesNotLoadIsExplainedInTheConsoleBar) {
  doc.config.debug_modules = {"lumo.so", "gone.so"};
  doc.config.last_module = "gone.so";
  QDockWidget* console_bar = frame->bar(kConsoleBarId);
  console_bar->hide();
  messages.shown.clear();
  ModalDriver driver({[](QDialog* d) { click(d, "IDCANCEL"); }});
  action(kDebugScheme)->trigger();
  ASSERT_TRUE(driver.done());
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Ошибка при загрузке модуля отладки\nКод ошибки -1"});
  EXPECT_TRUE(console_bar->isVisible());
  EXPECT_TRUE(frame->console()->toPlainText().contains(QStringLiteral("gone.so: cannot open shared object file")));
}

}  // namespace
}  // namespace zelta::editor::testing
