// SPDX-License-Identifier: Apache-2.0
// The window driven through its real widgets, offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <deque>
#include <filesystem>
#include <fstream>

#include "boolexpr/app/debugger_dialog.h"
#include "boolexpr/app/main_window.h"
#include "boolexpr/app/program_editor.h"
#include "boolexpr/app/variables_dialog.h"
#include "boolexpr/model/algorithm_reader.h"
#include "boolexpr/model/algorithm_writer.h"
#include "boolexpr/model/display_line.h"
#include "platform/atomic_file.h"
#include "tests/core/temp_dir.h"

namespace zelta::bxe {
namespace {

// Answers the window's questions from a queue and records every box.
class RecordingUser : public User {
 public:
  // Every box is kept, in the order shown, for the tests to compare.
  void show(const Message& message) override { shown.push_back(message); }
  // The open and save dialogs both take the next queued answer.
  std::optional<QString> open_path() override { return next(); }
  std::optional<QString> save_path(const QString&) override { return next(); }

  std::vector<Message> shown;
  std::deque<std::optional<QString>> answers;

 private:
  std::optional<QString> next() {
    // Once the queue is empty, every question is answered with nullopt.
    if (answers.empty()) return std::nullopt;
    std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// One application for every test, on the offscreen platform.
class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application_ = std::make_unique<QApplication>(argc_, argv_);
  }
  // The application is destroyed after the last test.
  void TearDown() override { application_.reset(); }

 private:
  // QApplication keeps references to argc and argv, so they are members that live as long as the
  // application. argv points into a writable array.
  int argc_ = 1;
  char name_[16] = "bxe_window_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

// gtest takes ownership of the environment and runs its SetUp before the first test.
[[maybe_unused]] testing::Environment* const kQtEnvironment = testing::AddGlobalTestEnvironment(new QtEnvironment);

class Window : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>(user, sender);
    // Each test gets a fresh window that is shown, with the editor holding focus as it would while
    // a user types.
    window->show();
    window->editor()->setFocus();
  }

  // Each action is found by its object name, "id" followed by its number, for example id102 for
  // Save.
  QAction* action(int id) const { return window->findChild<QAction*>(QString("id%1").arg(id)); }
  std::string file(const std::string& path) const {
    std::string text;
    // The result of the read is not checked; the test compares whatever text comes back.
    platform::read_regular_file(path, text);
    return text;
  }

  testing_support::TempDir dir;
  RecordingUser user;
  // Members are built in declaration order, so dir exists before its path is taken. The Send test
  // writes its script at this path.
  QString sender = QString::fromStdString((dir.path() / "y7send").string());
  // Declared last, the window is destroyed first, before the user and sender it was built with.
  std::unique_ptr<MainWindow> window;
};

TEST_F(Window, MenusCarryTheirIdsAndTheTitleNamesNoFile) {
  const std::vector<std::pair<int, QString>> actions = {{100, "Новый"},      {101, "Открыть"},    {102, "Сохранить"},
                                                        {110, "Выход"},      {200, "Переменные"}, {500, "Отладка"},
                                                        {600, "Переслать!"}, {900, "Помощь"}};
  for (const auto& [id, text] : actions) {
    ASSERT_NE(action(id), nullptr) << id;
    EXPECT_EQ(action(id)->text(), text);
  }
  EXPECT_EQ(window->windowTitle(), "BXE - NONAME");
}

TEST_F(Window, TheKeysTypeTheDisplayFormAndTheFileText) {
  // Letters are stored in upper case. "_" after an operand inverts it, ">>" gives "=>" and "*"
  // gives "&".
  QTest::keyClicks(window->editor(), "y=a_&b+c>>d_");
  QTest::keyClick(window->editor(), Qt::Key_Return);
  QTest::keyClicks(window->editor(), "v=(a*b)");
  // Five Left keys from the end of the 7-character line leave the cursor at index 2, just before
  // "(".
  for (int i = 0; i < 5; ++i) QTest::keyClick(window->editor(), Qt::Key_Left);
  QTest::keyClicks(window->editor(), "__-");  // two inversions of the group, one taken off
  const std::vector<DisplayLine>& lines = window->algorithm().program;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(display_chars(lines[0]),
            "Y=A\xF9"
            "B+C\x1D"
            "D");
  // The file form writes each inversion as "!" before what it inverts.
  EXPECT_EQ(display_text(lines[0]), "Y=!A&B+C=>!D");
  EXPECT_EQ(display_text(lines[1]), "V=!(A&B)");

  // The saver writes the sections from these variables, so they are set before Save.
  window->algorithm().variables = {{"A", VariableKind::kInput},  {"B", VariableKind::kInput},
                                   {"C", VariableKind::kInput},  {"D", VariableKind::kInput},
                                   {"Y", VariableKind::kOutput}, {"V", VariableKind::kTemp}};
  // The answer must be queued before Save asks for a path.
  user.answers.push_back(QString("typed.a1"));
  action(102)->trigger();
  EXPECT_TRUE(user.shown.empty());
  // Each variable goes on a line of its own and each program line is indented by one space.
  EXPECT_EQ(file("typed.a1"), "input:\n A\n B\n C\n D\noutput:\n Y\ntemp:\n V\nprogram:\n Y=!A&B+C=>!D\n V=!(A&B)\n");
  EXPECT_EQ(window->windowTitle(), "BXE - typed.a1");
}

TEST_F(Window, OpenShowsTheReaderBoxesAndKeepsTheTitleOnFailure) {
  // A second input section makes the reader fail with two boxes: its own error, then the syntax
  // error.
  std::ofstream("bad.a1") << "input:\n a\ninput:\noutput:\ntemp:\nprogram:\n";
  user.answers.push_back(QString("bad.a1"));
  action(101)->trigger();
  ASSERT_EQ(user.shown.size(), 2u);
  EXPECT_EQ(user.shown[0].text, "ОШИБКА 2: descibe more then one block INPUT !");
  EXPECT_EQ(user.shown[1], syntax_error_message());
  EXPECT_EQ(window->windowTitle(), "BXE - NONAME");

  std::ofstream("good.a1") << "input:\n a\noutput:\n y\ntemp:\nprogram:\n y=!a\n";
  user.answers.push_back(QString("good.a1"));
  action(101)->trigger();
  // A good file adds no boxes; the count stays at the two from before.
  EXPECT_EQ(user.shown.size(), 2u);
  EXPECT_EQ(window->windowTitle(), "BXE - good.a1");
  ASSERT_EQ(window->algorithm().program.size(), 1u);
  EXPECT_EQ(display_text(window->algorithm().program[0]), "Y=!A");

  // New clears every section and restores the untitled name.
  action(100)->trigger();
  EXPECT_EQ(algorithm_text(window->algorithm()), "input:\noutput:\ntemp:\nprogram:\n");
  EXPECT_EQ(window->windowTitle(), "BXE - NONAME");
}

TEST_F(Window, SaveKeepsTheCommentsAndTheLinesOfTheFile) {
  const std::string text =
      "% plant\ninput:\n a, b   % buttons\noutput:\n y\ntemp:\nprogram:\n% one equation\n y=a&b  % both\n";
  std::ofstream("kept.a1") << text;
  // Lines starting with "%" and comments after "%" are kept through open and save.
  ASSERT_TRUE(window->open("kept.a1"));
  QTest::keyClick(window->editor(), Qt::Key_Down);
  QTest::keyClick(window->editor(), Qt::Key_Home);
  QTest::keyClicks(window->editor(), "z=a");  // typed before the comment of y's line
  // The Return splits the line, so Z=A stands on a line of its own and the y line keeps its
  // comment.
  QTest::keyClick(window->editor(), Qt::Key_Return);
  // The new output is appended as " Z" under " Y", while the input line keeps its original layout,
  // only in upper case.
  window->algorithm().variables.push_back({"Z", VariableKind::kOutput});
  user.answers.push_back(QString("kept.a1"));
  action(102)->trigger();
  EXPECT_TRUE(user.shown.empty());
  EXPECT_EQ(
      file("kept.a1"),
      "% plant\ninput:\n A, B   % buttons\noutput:\n Y\n Z\ntemp:\nprogram:\n% one equation\n Z=A\n Y=A&B  % both\n");
}

TEST_F(Window, SaveThatCannotWriteShowsSyntaxError) {
  // A path in a folder that does not exist gives exactly one box, the syntax error.
  user.answers.push_back(QString("no-such-folder/x.a1"));
  action(102)->trigger();
  EXPECT_EQ(user.shown, std::vector<Message>{syntax_error_message()});
}

TEST_F(Window, SendTranslatesAndStartsTheSenderWithTheSchemeFile) {
  const std::string script = sender.toStdString();
  // The script writes its arguments to sent.txt, and owner_all makes it executable.
  std::ofstream(script) << "#!/bin/sh\necho \"$@\" > sent.txt\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::ofstream("conv.a1") << "input:\n a\noutput:\n y\ntemp:\nprogram:\n y=!a\n";
  ASSERT_TRUE(window->open("conv.a1"));
  action(600)->trigger();
  EXPECT_TRUE(user.shown.empty());
  EXPECT_TRUE(std::filesystem::exists("conv.y7"));
  // The sender may finish after trigger returns, so the check polls for up to 5000 ms.
  QTRY_VERIFY_WITH_TIMEOUT(file("sent.txt") == "conv.y7\n", 5000);
}

TEST_F(Window, SendOfAProgramThatDoesNotReadShowsWhy) {
  // The program names variables that are not declared, so reading fails and no scheme is written.
  QTest::keyClicks(window->editor(), "y=a");  // no variables at all
  action(600)->trigger();
  ASSERT_EQ(user.shown.size(), 2u);
  EXPECT_EQ(user.shown[0].caption, "Not Exist");
  EXPECT_FALSE(std::filesystem::exists("NONAME.y7"));
}

TEST_F(Window, HelpShowsTheKeys) {
  action(900)->trigger();
  ASSERT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.shown[0].icon, MessageIcon::kInformation);
  // The help text must name each of these keys.
  for (const char* key : {"Shift-минус", "Shift->", "Shift-&", "левая кнопка"}) {
    EXPECT_NE(user.shown[0].text.find(key), std::string::npos) << key;
  }
}

TEST_F(Window, BarsAreDrawnOverInvertedCharactersOnly) {
  // Columns here are Y 0, = 1, A 2, & 3, B 4. A gets two bars and B none.
  QTest::keyClicks(window->editor(), "y=a__&b");  // A twice inverted, B not
  ProgramEditor* editor = window->editor();
  const QImage image = editor->grab().toImage();
  const QColor background = editor->palette().color(QPalette::Base);
  // The share of a row of a character's cell that differs from the background.
  const auto inked = [&](int column, int y) {
    const QRect cell = editor->charCell(0, column);
    int count = 0;
    for (int x = cell.left(); x <= cell.right(); ++x) count += image.pixelColor(x, y) != background ? 1 : 0;
    // This is an integer percentage: for example, 9 differing pixels in a 10-pixel row give 90. A
    // value over 80 counts as a bar and 0 as none.
    return count * 100 / cell.width();
  };
  EXPECT_GT(inked(2, editor->barY(0, 1)), 80);  // over A
  EXPECT_GT(inked(2, editor->barY(0, 2)), 80);
  EXPECT_EQ(inked(4, editor->barY(0, 1)), 0);  // over B
  EXPECT_EQ(inked(0, editor->barY(0, 1)), 0);  // over Y
}

// Keys with text beyond ASCII, which QTest::keyClicks cannot send.
void type_unicode(QWidget* widget, const QString& text) {
  // Only a KeyPress with Key_unknown and the character's text is sent for each character; no
  // release event follows.
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(widget, &press);
  }
}

TEST(VariablesDialogTest, EditsNamesThresholdsAndKinds) {
  // After "new", the added variable is current. The first "previous" goes to Y and the second to
  // A, which is then deleted.
  VariablesDialog dialog({{"A", VariableKind::kInput}, {"Y", VariableKind::kOutput}});
  auto* name = dialog.findChild<QLineEdit*>("name");
  auto* threshold = dialog.findChild<QDoubleSpinBox*>("threshold");
  QTest::mouseClick(dialog.findChild<QPushButton*>("new"), Qt::LeftButton);
  name->selectAll();
  type_unicode(name, "уровень");
  threshold->setValue(2.5);
  QTest::mouseClick(dialog.findChild<QPushButton*>("previous"), Qt::LeftButton);
  dialog.findChild<QRadioButton*>("temp")->setChecked(true);  // Y becomes a temp
  QTest::mouseClick(dialog.findChild<QPushButton*>("previous"), Qt::LeftButton);
  QTest::mouseClick(dialog.findChild<QPushButton*>("delete"), Qt::LeftButton);  // A goes
  // Y keeps a threshold of 1.0 and only changes kind. The new variable keeps the input kind with
  // 2.5.
  const std::vector<Variable> expected = {{"Y", VariableKind::kTemp, 1.0},
                                          {"\xD3\xD0\xCE\xC2\xC5\xCD\xDC", VariableKind::kInput, 2.5}};
  EXPECT_EQ(dialog.variables(), expected);
}

// The dialog shown over a started debugger of the algorithm TEXT.
class DebuggerDialogTest : public testing::Test {
 protected:
  void start(const std::string& text) {
    Algorithm algorithm;
    ASSERT_TRUE(read_algorithm(text, algorithm).ok);
    std::vector<Message> messages;
    // The dialog is made only after the debugger starts. Because it is declared after the
    // debugger, it is destroyed first.
    ASSERT_TRUE(debugger.start(algorithm, messages));
    dialog = std::make_unique<DebuggerDialog>(debugger);
    dialog->show();
    // Item rectangles and clicks need the dialog to be exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  }

  Debugger debugger;
  std::unique_ptr<DebuggerDialog> dialog;
};

TEST_F(DebuggerDialogTest, ClicksOnAnInputChangeItAndStepsShowTheOutput) {
  start("input:\n a\noutput:\n y\ntemp:\nprogram:\n y=!a\n");
  QTableWidget* table = dialog->table();
  // Rows hold the inputs first, then the outputs.
  ASSERT_EQ(table->item(0, 0)->text(), "A");
  ASSERT_EQ(table->item(1, 0)->text(), "Y");
  // Outputs change only on a step. With A false, Y=!A gives TRUE.
  dialog->step();
  EXPECT_EQ(table->item(1, 1)->text(), "TRUE");
  const QPoint on_a = table->visualItemRect(table->item(0, 1)).center();
  // A right click sets an input to TRUE at once, with no step.
  QTest::mouseClick(table->viewport(), Qt::RightButton, {}, on_a);
  EXPECT_EQ(table->item(0, 1)->text(), "TRUE");
  dialog->step();
  EXPECT_EQ(table->item(1, 1)->text(), "FALSE");
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, on_a);
  EXPECT_EQ(table->item(0, 1)->text(), "FALSE");
  // A click on an output changes nothing.
  QTest::mouseClick(table->viewport(), Qt::RightButton, {}, table->visualItemRect(table->item(1, 1)).center());
  EXPECT_EQ(table->item(1, 1)->text(), "FALSE");
}

// Quick clicks as the platform delivers them: every second press of a quick
// series comes as a double click.
void quick_clicks(QWidget* widget, Qt::MouseButton button, QPoint at, int count) {
  // Clicks are sent to the top-level window at the point mapped from the widget. Each pair is sent
  // as one mouseDClick, and an odd last click is dropped.
  QWindow* window = widget->window()->windowHandle();
  const QPoint in_window = window->mapFromGlobal(widget->mapToGlobal(at));
  for (int pair = 0; pair < count / 2; ++pair) QTest::mouseDClick(window, button, {}, in_window);
}

TEST_F(DebuggerDialogTest, EveryOneOfQuickClicksIsAStep) {
  start("input:\n p=2.5\noutput:\n y\ntemp:\nprogram:\n y=p\n");
  QTableWidget* table = dialog->table();
  ASSERT_EQ(table->item(0, 0)->text(), "P");
  const QPoint on_p = table->visualItemRect(table->item(0, 1)).center();
  // One step is a tenth of the threshold, 0.25. Ten steps up from 0 give 2.5, and four steps down
  // give 2.5 - 1.0 = 1.5.
  quick_clicks(table->viewport(), Qt::RightButton, on_p, 10);  // ten steps of a tenth of 2.5 up
  EXPECT_DOUBLE_EQ(debugger.value("P"), 2.5);
  quick_clicks(table->viewport(), Qt::LeftButton, on_p, 4);  // four down
  EXPECT_DOUBLE_EQ(debugger.value("P"), 1.5);
}

}  // namespace
}  // namespace zelta::bxe
