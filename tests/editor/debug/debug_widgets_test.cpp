// SPDX-License-Identifier: Apache-2.0
// The debug session's dialogs, panel and window host driven as a user
// drives them, with the real lumo and runa.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "editor/debug/debug_panel.h"
#include "editor/debug/module_dialog.h"
#include "editor/debug/value_dialog.h"
#include "editor/debug/window_debug_host.h"
#include "tests/core/temp_dir.h"
#include "tests/editor/debug/debug_fixture.h"
#include "tests/editor/debug/modal_driver.h"
#include "tests/editor/qt_test_app.h"

namespace zelta::editor::testing {
namespace {

using zelta::testing_support::TempDir;

// Reads the folder holding lumo and runa from ZELTA_BIN_DIR; empty when the variable is unset.
std::string bin_dir() {
  const char* dir = std::getenv("ZELTA_BIN_DIR");
  return dir ? dir : "";
}

// Controls are found by the object name id<N>, N being the control's id constant.
template <typename T>
T* child(QWidget* parent, int id) {
  return parent->findChild<T*>(QStringLiteral("id%1").arg(id));
}

// Builds one ModalDriver step: records the text the dialog offered, replaces it by selecting all
// and typing, then presses OK.
ModalDriver::Step type_value(const QString& text, std::vector<QString>* offered = nullptr) {
  return [text, offered](QDialog* dialog) {
    QLineEdit* edit = child<QLineEdit>(dialog, kValueEditId);
    if (offered) offered->push_back(edit->text());
    edit->selectAll();
    QTest::keyClicks(edit, text);
    click(dialog, "IDOK");
  };
}

// The platform variable must be set before the QApplication is made, since Qt reads it then; true
// is returned only so a member can be initialised with it.
bool start_qt() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  testing_support::ensure_qt_application();
  return true;
}

class DebugWidgetsTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so this runs before window, a QWidget that needs the
  // application.
  bool qt_started = start_qt();  // before any widget
  TempDir dir;
  DocumentFixture f;
  std::string path;
  RecordingScope scope;
  // Receives the oscillograph's notes only; there is no recorder here.
  std::vector<std::string> notes;
  QWidget window;
  int redraws = 0;
  std::string console_text;
  std::unique_ptr<WindowDebugHost> host;
  std::unique_ptr<DebugSession> session;

  void SetUp() override {
    path = (dir.path() / "gate.y7").string();
    write_and_scheme(path);
    ASSERT_TRUE(f.doc.load(path));
    f.doc.config.debug_modules = {"lumo.so", "runa.so", "missing.so"};
    f.doc.config.last_module = "lumo.so";
    f.doc.config.recent_parameters = {"-a", "-b"};
    f.doc.config.last_parameters = "-b";
    f.doc.config.script = "!/!.!";
    scope.note = [this](const std::string& line) { notes.push_back(line); };
    // The fourth hook forwards the host timer's ticks to the session, which is made on the next
    // line; the lambda reads session only when the timer fires. The last hook appends console
    // text.
    host = std::make_unique<WindowDebugHost>(
        &window, WindowDebugHost::Hooks{[this] { ++redraws; }, [] { return true; }, [this] { return path; },
                                        [this] { session->timer_tick(); },
                                        [this](const std::string& text) { console_text += text; }});
    session = std::make_unique<DebugSession>(f.doc, *host, scope, bin_dir());
  }

  // The module dialog answered with "Отладка".
  void start_run() {
    // ModalDriver answers each modal dialog as it opens with its next step; here OK on the module
    // dialog.
    ModalDriver driver({[](QDialog* d) { click(d, "IDOK"); }});
    session->toggle();
    ASSERT_TRUE(driver.done());
    ASSERT_TRUE(session->active()) << ::testing::PrintToString(f.messages.texts());
  }

  void fire_timer() {
    // A timer event carrying the QTimer's own id makes it fire at once, without waiting its
    // interval.
    QTimerEvent tick(host->timer().timerId());
    QCoreApplication::sendEvent(&host->timer(), &tick);
  }
};

TEST_F(DebugWidgetsTest, ModuleDialogBindsTheLastModuleAndShowsItsNameAndVersion) {
  ModuleDialog dialog(*session);
  // The list holds the three configured modules; building the dialog binds the last module and
  // fills name, version, file and parameters.
  auto* modules = child<QComboBox>(&dialog, kModuleListId);
  ASSERT_EQ(modules->count(), 3);
  EXPECT_EQ(modules->currentText(), QStringLiteral("lumo.so"));
  EXPECT_TRUE(
      child<QLineEdit>(&dialog, kModuleNameId)->text().startsWith(QStringLiteral("LUMO - Простой симулятор FBD ")));
  EXPECT_EQ(child<QLineEdit>(&dialog, kModuleVersionId)->text(), QStringLiteral("v1.0.2"));
  EXPECT_TRUE(child<QLineEdit>(&dialog, kModuleNameId)->isReadOnly());
  EXPECT_EQ(child<QLineEdit>(&dialog, kFileEditId)->text(), QString::fromStdString(path));
  auto* parameters = child<QComboBox>(&dialog, kParametersComboId);
  EXPECT_TRUE(parameters->isEditable());
  EXPECT_EQ(parameters->count(), 2);
  EXPECT_EQ(parameters->currentText(), QStringLiteral("-b"));

  modules->setCurrentIndex(1);
  EXPECT_EQ(child<QLineEdit>(&dialog, kModuleVersionId)->text(), QStringLiteral("v1.5.4"));
  EXPECT_EQ(f.doc.config.last_module, "runa.so");

  // Choosing missing.so fails to bind: the message and console reason appear, the fields empty,
  // and last_module stays runa.so.
  modules->setCurrentIndex(2);
  EXPECT_EQ(f.messages.texts(), std::vector<std::string>{"Ошибка при загрузке модуля отладки\nКод ошибки -1"});
  // The system's reason goes to the console.
  EXPECT_NE(console_text.find("missing.so: cannot open shared object file: No such file or directory\n"),
            std::string::npos)
      << console_text;
  EXPECT_TRUE(child<QLineEdit>(&dialog, kModuleNameId)->text().isEmpty());
  EXPECT_TRUE(child<QLineEdit>(&dialog, kModuleVersionId)->text().isEmpty());
  EXPECT_EQ(f.doc.config.last_module, "runa.so");
  EXPECT_FALSE(session->module_bound());
}

// Each module's name shows whole in its field.
TEST_F(DebugWidgetsTest, ModuleDialogShowsTheModuleNameWhole) {
  ModuleDialog dialog(*session);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  for (int module : {0, 1}) {
    child<QComboBox>(&dialog, kModuleListId)->setCurrentIndex(module);
    QCoreApplication::processEvents();
    auto* name = child<QLineEdit>(&dialog, kModuleNameId);
    ASSERT_FALSE(name->text().isEmpty());
    // The text's pixel width must fit inside the field, so no part of the name is cut off.
    EXPECT_LT(QFontMetrics(name->font()).horizontalAdvance(name->text()), name->width()) << module;
  }
}

TEST_F(DebugWidgetsTest, ModuleDialogKeepsTheChosenFileAndNewParameters) {
  QString asked_with;
  // The third argument replaces the file chooser; it receives the field's current text and returns
  // the chosen path.
  ModuleDialog dialog(*session, nullptr, [&](QWidget*, const QString& current) {
    asked_with = current;
    return QStringLiteral("/tmp/chosen.y7");
  });
  QTest::mouseClick(child<QPushButton>(&dialog, kFileBrowseId), Qt::LeftButton);
  EXPECT_EQ(asked_with, QString::fromStdString(path));
  EXPECT_EQ(child<QLineEdit>(&dialog, kFileEditId)->text(), QStringLiteral("/tmp/chosen.y7"));
  auto* parameters = child<QComboBox>(&dialog, kParametersComboId);
  parameters->lineEdit()->selectAll();
  QTest::keyClicks(parameters->lineEdit(), QStringLiteral("-c"));
  click(&dialog, "IDOK");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(session->initial_file_field(), "/tmp/chosen.y7");
  EXPECT_EQ(f.doc.config.last_parameters, "-c");
  // On OK the chosen file is kept as the file field and the new parameters go first in the recent
  // list.
  EXPECT_EQ(f.doc.config.recent_parameters, (std::vector<std::string>{"-c", "-a", "-b"}));
}

TEST_F(DebugWidgetsTest, ModuleDialogWithoutASelectedModuleBindsNothing) {
  // A last module missing from the list leaves no selection, binds nothing and shows no message.
  f.doc.config.last_module = "basra.so";
  ModuleDialog dialog(*session);
  EXPECT_EQ(child<QComboBox>(&dialog, kModuleListId)->currentIndex(), -1);
  EXPECT_TRUE(child<QLineEdit>(&dialog, kModuleNameId)->text().isEmpty());
  EXPECT_FALSE(session->module_bound());
  EXPECT_TRUE(f.messages.shown.empty());
}

// OK returns true and replaces the text; Cancel returns false and leaves it as it was, whatever
// was typed.
TEST_F(DebugWidgetsTest, ValueDialogReturnsTheTypedTextOnlyOnOk) {
  std::string text = "FALSE";
  std::vector<QString> offered;
  {
    ModalDriver driver({type_value(QStringLiteral("TRUE"), &offered)});
    EXPECT_TRUE(ask_input_value(nullptr, text));
  }
  EXPECT_EQ(text, "TRUE");
  EXPECT_EQ(offered, std::vector<QString>{QStringLiteral("FALSE")});
  ModalDriver driver({[](QDialog* d) {
    QTest::keyClicks(child<QLineEdit>(d, kValueEditId), QStringLiteral("junk"));
    click(d, "IDCANCEL");
  }});
  EXPECT_FALSE(ask_input_value(nullptr, text));
  EXPECT_EQ(text, "TRUE");
}

TEST_F(DebugWidgetsTest, ARejectedBoolReopensTheValueDialogWithTheTypedText) {
  start_run();
  std::vector<QString> offered;
  {
    // The refused yes reopens the dialog with yes in it, and TRUE then succeeds.
    ModalDriver driver({type_value(QStringLiteral("yes"), &offered), type_value(QStringLiteral("TRUE"), &offered)});
    session->enter_input(0);
    EXPECT_TRUE(driver.done());
  }
  EXPECT_EQ(offered, (std::vector<QString>{QStringLiteral("FALSE"), QStringLiteral("yes")}));
  EXPECT_EQ(f.messages.texts(), std::vector<std::string>{"Неправильное значение BOOL !"});
  EXPECT_EQ(f.doc.scheme.inputs[0].value, "TRUE");
}

TEST_F(DebugWidgetsTest, StartRunsTheTimerAtItsPeriodAndEachTickSteps) {
  // runa's steps are shorter than the floor, so the timer runs at 55 ms.
  f.doc.config.last_module = "runa.so";  // 0.01 s steps: the floor
  start_run();
  session->run();
  EXPECT_TRUE(host->timer().isActive());
  EXPECT_EQ(host->timer().interval(), 55);
  notes.clear();
  fire_timer();
  fire_timer();
  EXPECT_EQ(session->iteration(), 2);
  EXPECT_EQ(std::count(notes.begin(), notes.end(), "NextStep"), 2);
  // One value per signal per step: A, B, Q, T.
  EXPECT_EQ(notes.size(), 10u);
  session->halt();
  EXPECT_FALSE(host->timer().isActive());

  // The timer rests while the value dialog is open, and runs again after it.
  session->run();
  // While the value dialog is open the timer must be inactive; Cancel then restores it.
  ModalDriver driver({[this](QDialog* d) {
    EXPECT_FALSE(host->timer().isActive());
    click(d, "IDCANCEL");
  }});
  session->enter_input(1);
  EXPECT_TRUE(driver.done());
  EXPECT_TRUE(host->timer().isActive());
  session->toggle();
  EXPECT_FALSE(host->timer().isActive());
  // Toggling off stops the timer and ends the oscillograph last.
  EXPECT_EQ(notes.back(), "End");
}

TEST_F(DebugWidgetsTest, CommandsFollowTheRunOnTheirActionsAndThePanel) {
  std::map<int, QAction*> actions;
  // The panel's four actions are named id<N> so the tests can find them; the commands turned off
  // during a run need no names.
  for (int id : {kDebugScheme, kDebugStep, kDebugStart, kDebugStop}) {
    actions[id] = new QAction(&window);
    actions[id]->setObjectName(QStringLiteral("id%1").arg(id));
  }
  for (int id : kCommandsOffDuringRun) actions[id] = new QAction(&window);
  // Returns null for an id without an action, which apply_debug_commands receives.
  const auto find = [&](int id) { return actions.count(id) ? actions[id] : nullptr; };
  QToolBar bar;
  DebugPanel panel(&bar, {actions[kDebugScheme], actions[kDebugStep], actions[kDebugStart], actions[kDebugStop]});
  QObject::connect(actions[kDebugStep], &QAction::triggered, [this] { session->step(); });

  start_run();
  apply_debug_commands(session->commands(), find);
  EXPECT_TRUE(actions[kDebugScheme]->isChecked());
  EXPECT_TRUE(actions[kDebugStep]->isEnabled());
  EXPECT_TRUE(actions[kDebugStart]->isEnabled());
  EXPECT_FALSE(actions[kDebugStop]->isEnabled());
  for (int id : kCommandsOffDuringRun) EXPECT_FALSE(actions[id]->isEnabled()) << id;

  bar.show();
  auto* step_button = qobject_cast<QToolButton*>(bar.widgetForAction(actions[kDebugStep]));
  ASSERT_NE(step_button, nullptr);
  QTest::mouseClick(step_button, Qt::LeftButton);
  EXPECT_EQ(session->total_steps(), 1);
  // The panel shows iteration and total only when told; a step outside a run leaves iteration at
  // 0.
  panel.showSteps(session->iteration(), session->total_steps());
  EXPECT_EQ(child<QLineEdit>(&bar, kIterationFieldId)->text(), QStringLiteral("0"));
  EXPECT_EQ(child<QLineEdit>(&bar, kTotalFieldId)->text(), QStringLiteral("1"));
  EXPECT_TRUE(child<QLineEdit>(&bar, kTotalFieldId)->isReadOnly());

  session->run();
  apply_debug_commands(session->commands(), find);
  EXPECT_FALSE(actions[kDebugStart]->isEnabled());
  EXPECT_TRUE(actions[kDebugStop]->isEnabled());
  session->toggle();
  apply_debug_commands(session->commands(), find);
  EXPECT_FALSE(actions[kDebugScheme]->isChecked());
  EXPECT_TRUE(actions[kDebugScheme]->isEnabled());
  EXPECT_FALSE(actions[kDebugStep]->isEnabled());
  for (int id : kCommandsOffDuringRun) EXPECT_TRUE(actions[id]->isEnabled()) << id;
}

// The wait cursor is set and removed by set_busy, and none remains after a full start.
TEST_F(DebugWidgetsTest, LoadingShowsABusyCursorOnlyWhileThePluginLoads) {
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  host->set_busy(true);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  host->set_busy(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  start_run();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace zelta::editor::testing
