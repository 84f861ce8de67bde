// SPDX-License-Identifier: Apache-2.0
// The editor's debug run on online.so against a real y7ctl: the sheet shows
// the controller's values, a click on an input forces it, another version of
// the scheme is refused with the plug-in's words in the console bar, and a
// controller that has gone ends the run with a message.
#include <QAction>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "editor/commands/command_ids.h"
#include "editor/debug/debug_session.h"
#include "editor/debug/value_dialog.h"
#include "editor/document/library.h"
#include "editor/frame/console_view.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/scope_library.h"
#include "editor/frame/zelta_view.h"
#include "tests/core/run_program.h"
#include "tests/core/temp_dir.h"
#include "tests/editor/debug/modal_driver.h"
#include "tests/editor/frame/recording_messages.h"
#include "tests/editor/qt_test_app.h"
#include "tests/plugins/online/running_controller.h"

namespace zelta::editor {
namespace {

using testing::click;
using testing::ModalDriver;
using testing_support::RecordingMessages;
using zelta::testing_support::bin_dir;

// The plant's items in the editor's tables.
constexpr std::size_t kPulse = 0;
// Indices into doc.scheme.outputs, used by step_until_output and the checks on output texts.
constexpr std::size_t kReached = 0, kTotal = 1, kEcho = 3;

// One library for the whole test binary, loaded from the binary directory on first use; while it
// is not loaded each call tries the load again.
ScopeLibrary& scope_library() {
  static ScopeLibrary scope;
  if (!scope.loaded()) scope.load(bin_dir() + "/" + kScopeFileName);
  return scope;
}

// Members are built in declaration order, so the temp directory and the running controller exist
// before SetUp builds the frame over doc; the frame is destroyed before doc.
class OnlineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zelta::testing_support::ensure_qt_application();
    ASSERT_NE(controller.port(), 0);
    ASSERT_TRUE(scope_library().loaded());
    add_builtin_types(doc.prototypes);
    // Only online.so is offered and it is the last one used, so answering the module dialog with
    // OK starts a run on it.
    doc.config.debug_modules = {"online.so"};
    doc.config.last_module = "online.so";
    doc.config.script = "!/!.!";
    // The module dialog opens with the last parameters: the controller's address.
    doc.config.last_parameters = controller.address();
    // Settings live in an ini file inside the per-test directory, so each test starts from its own
    // settings.
    settings =
        std::make_unique<QSettings>(QString::fromStdString((dir.path() / "zelta.ini").string()), QSettings::IniFormat);
    FrameSetup setup;
    setup.program_directory = QString::fromStdString(bin_dir());
    setup.settings = settings.get();
    setup.messages = &messages;
    setup.scope = &scope_library();
    setup.config_places = ConfigPlaces{dir.path().string(), dir.path().string()};
    frame = std::make_unique<CMainFrame>(doc, setup);
    frame->resize(1000, 700);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  }

  QAction* action(int id) const { return frame->action(id); }
  DebugSession& session() const { return frame->debugSession(); }

  // Opens FILE and starts a run with "Отладка" in the module dialog; the
  // controller may still be loading its program, so it is tried again.
  bool start_run(const std::string& file) {
    if (!frame->openFile(QString::fromStdString(file))) return false;
    // Tries again for up to 30 s only while no session started and this attempt's console text
    // says "runs no program"; any other failure ends the loop at once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool again = false;
    do {
      messages.shown.clear();
      // The console length before the attempt lets only the text this attempt added be searched.
      const qsizetype console_before = frame->console()->toPlainText().size();
      ModalDriver driver({[](QDialog* d) { click(d, "IDOK"); }});
      action(kDebugScheme)->trigger();
      if (!driver.done()) return false;
      again = !session().active() &&
              frame->console()->toPlainText().mid(console_before).contains(QStringLiteral("runs no program"));
    } while (again && std::chrono::steady_clock::now() < until);
    return session().active();
  }

  // Steps until output INDEX shows TEXT (30 s at most).
  bool step_until_output(std::size_t index, const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Each step is triggered and output INDEX's text checked; returns false once the session ends
    // or 30 s pass.
    while (session().active() && std::chrono::steady_clock::now() < until) {
      action(kDebugStep)->trigger();
      if (doc.scheme.outputs[index].text == text) return true;
    }
    return false;
  }

  // A click on input INDEX, the value dialog answered with TEXT.
  void enter_input(std::size_t index, const QString& text) {
    // The click lands mid-cell: cell coordinate times cell size plus half a cell, so with size 20
    // and x 3 it is at 70.
    const int s = frame->view()->cellSize();
    const Input& input = doc.scheme.inputs[index];
    ModalDriver driver({[&text](QDialog* d) {
      // The edit is found by its object name, "id" followed by kValueEditId; selecting its text
      // first makes the typed text replace it.
      QLineEdit* edit = d->findChild<QLineEdit*>(QStringLiteral("id%1").arg(kValueEditId));
      edit->selectAll();
      QTest::keyClicks(edit, text);
      click(d, "IDOK");
    }});
    QTest::mouseClick(frame->view()->viewport(), Qt::LeftButton, {}, QPoint(s * input.x + s / 2, s * input.y + s / 2));
    ASSERT_TRUE(driver.done());
  }

  QImage sheet_image() const { return frame->view()->viewport()->grab().toImage(); }

  zelta::testing_support::TempDir dir;
  online::testing::RunningController controller{bin_dir(), online::testing::plant()};
  std::unique_ptr<QSettings> settings;
  RecordingMessages messages;
  Document doc{messages, &scope_library()};
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(OnlineEditorTest, TheSheetShowsTheControllersValuesAndAClickForcesAnInput) {
  ASSERT_TRUE(start_run((dir.path() / "plc/plant.y7").string()))
      << ::testing::PrintToString(messages.shown) << frame->console()->toPlainText().toStdString();
  EXPECT_EQ(doc.scheme.inputs[kPulse].value, "FALSE");
  EXPECT_EQ(doc.scheme.outputs[kTotal].text, "0");
  const QImage before = sheet_image();
  enter_input(kPulse, QStringLiteral("TRUE"));
  EXPECT_EQ(doc.scheme.inputs[kPulse].value, "TRUE");
  // The controller's program counts the edge; the sheet shows its count.
  ASSERT_TRUE(step_until_output(kTotal, "1")) << doc.scheme.outputs[kTotal].text;
  EXPECT_TRUE(step_until_output(kEcho, "TRUE"));
  EXPECT_EQ(doc.scheme.outputs[kReached].text, "FALSE");
  EXPECT_NE(sheet_image(), before);
  EXPECT_TRUE(messages.shown.empty()) << ::testing::PrintToString(messages.shown);
}

TEST_F(OnlineEditorTest, AnotherVersionIsRefusedWithTheControllersWordsInTheConsole) {
  // mine is made relative to the working directory, while start_run gets a path under dir.path();
  // both name the same file only when the working directory is dir.path().
  std::filesystem::create_directory("mine");
  ASSERT_EQ(online::testing::plant("5").save("mine/plant.y7"), 0);
  const std::string mine = (dir.path() / "mine/plant.y7").string();
  EXPECT_FALSE(start_run(mine));
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Ошибка при открытии файла !"});
  const std::string console = frame->console()->toPlainText().toStdString();
  EXPECT_NE(console.find("the controller " + controller.address() + " runs plant.y7 (another version than " + mine +
                         "): send this scheme with y7send first\n"),
            std::string::npos)
      << console;
  // The text "tried " must not appear in the console, so the refusal comes from the controller's
  // answer and not from a simulator's diagnosis.
  EXPECT_EQ(console.find("tried "), std::string::npos) << "a simulator's diagnosis: " << console;
}

TEST_F(OnlineEditorTest, AControllerThatWentAwayEndsTheRunWithAMessage) {
  ASSERT_TRUE(start_run((dir.path() / "plc/plant.y7").string())) << ::testing::PrintToString(messages.shown);
  action(kDebugStep)->trigger();
  ASSERT_TRUE(session().active());
  // After a good step the controller is stopped; the next step must end the session, show exactly
  // one message, and leave the controller's address in the console.
  controller.stop();
  action(kDebugStep)->trigger();
  EXPECT_FALSE(session().active());
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Нет связи с контроллером !"});
  EXPECT_TRUE(
      frame->console()->toPlainText().contains(QString::fromStdString("the controller " + controller.address())))
      << frame->console()->toPlainText().toStdString();
}

}  // namespace
}  // namespace zelta::editor
