// SPDX-License-Identifier: Apache-2.0
// The dialog driven through its real widgets under the offscreen platform.
#include "sender/y7send/send_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/scheme_builder.h"
#include "tests/core/temp_dir.h"
#include "tests/sender/loopback.h"

namespace zelta::sender {
namespace {

using testing_support::ControllerOnLoopback;
using testing_support::TempDir;

// A test environment that creates one QApplication before any test runs and destroys it after the
// last one. The platform variable is set before the QApplication is constructed because the
// platform plugin is chosen at construction. With the offscreen platform, widgets show and draw
// without a display.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    application_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override { application_.reset(); }

 private:
  // argc and argv are members because QApplication keeps referring to them for as long as it
  // lives. The program name is a writable buffer because argv holds non-const char pointers.
  int argc_ = 1;
  char name_[16] = "send_dialog";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

// Registration happens during static initialisation, and gtest takes ownership of the environment.
// The pointer is kept only so that the call has somewhere to run.
[[maybe_unused]] const auto* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Records each message box's title and text in order, in place of showing it, so a test can
// compare the exact boxes. The parent widget is ignored.
class RecordingBoxes final : public MessageBoxes {
 public:
  void show(QWidget*, const std::string& title, const std::string& text) override { shown.emplace_back(title, text); }
  std::vector<std::pair<std::string, std::string>> shown;
};

class SendDialogTest : public ::testing::Test {
 protected:
  // Relative paths here resolve against the working directory that the TempDir member provides,
  // and that member is built before this body runs. The "ctl" folder is what the loopback
  // controller serves. Its MOX.INI is 6 + 1 + 6 + 1 = 14 bytes, which is the "14 байт" the
  // successful send later logs as received.
  SendDialogTest() {
    std::filesystem::create_directory("ctl");
    std::ofstream("ctl/MOX.INI", std::ios::binary) << "[main]\nanum=0\n";
    // Builds a one-output scheme whose input feeds its output and saves it as motor.y7. save
    // returns 0 on success.
    SchemeBuilder motor("motor");
    motor.output("START", "BOOL", 10, 1, motor.input("STOP", "BOOL", 1, 1));
    EXPECT_EQ(motor.save("motor.y7"), 0);
  }

  template <typename Widget>
  Widget* control(SendDialog& dialog, int id) {
    auto* widget = dialog.findChild<Widget*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  // The log's entries, newest first, without their time.
  std::vector<std::string> entries(SendDialog& dialog) {
    std::vector<std::string> texts;
    // A log line must start with a bracketed hh:mm:ss time and a space, and group 1 is the text
    // after it. Splitting with SkipEmptyParts drops the empty piece after a final newline. A line
    // that does not match records a failure and adds an empty string.
    const QRegularExpression entry(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] (.+)$"));
    for (const QString& line : control<QPlainTextEdit>(dialog, kIdLog)->toPlainText().split('\n', Qt::SkipEmptyParts)) {
      const QRegularExpressionMatch match = entry.match(line);
      EXPECT_TRUE(match.hasMatch()) << line.toStdString();
      texts.push_back(match.captured(1).toStdString());
    }
    return texts;
  }
  // Types the address key by key into the field, as a user would, and then clicks Send.
  void send(SendDialog& dialog, const char* address) {
    QTest::keyClicks(control<QLineEdit>(dialog, kIdAddress), address);
    QTest::mouseClick(control<QPushButton>(dialog, kIdSend), Qt::LeftButton);
  }

  TempDir folder;
  // Passed to every dialog by reference.
  ProtocolState state;
  RecordingBoxes boxes;
};

TEST_F(SendDialogTest, ShowsItsFieldsAsStarted) {
  // The algorithm path is shown exactly as given, backslashes included. Nothing is sent, so no
  // controller is needed.
  SendDialog dialog(state, "C:\\work\\motor.y7", boxes);
  EXPECT_EQ(dialog.windowTitle(), "Y7Send");
  EXPECT_EQ(control<QLineEdit>(dialog, kIdAlgorithm)->text(), "C:\\work\\motor.y7");
  EXPECT_EQ(control<QLineEdit>(dialog, kIdAddress)->text(), "");
  EXPECT_TRUE(control<QPlainTextEdit>(dialog, kIdLog)->toPlainText().isEmpty());
  EXPECT_TRUE(control<QPushButton>(dialog, kIdSend)->isDefault());
  EXPECT_EQ(control<QPushButton>(dialog, kIdSend)->text(), "Отправить");
  EXPECT_EQ(control<QPushButton>(dialog, kIdBack)->text(), "Вернуться");
  QStringList labels;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains("Алгоритм:"));
  EXPECT_TRUE(labels.contains("IP-адрес:"));
}

TEST_F(SendDialogTest, SendsTheSchemeAndLogsNewestFirst) {
  ControllerOnLoopback controller("ctl");
  // The options replace the dialog's default port with the loopback controller's port and use a
  // RetryPolicy of {50, 20}.
  SendDialog dialog(state, "motor.y7", boxes, {controller.port(), {50, 20}});
  dialog.show();
  // The spy is attached before Send is clicked so the signal cannot be missed. The first argument
  // of finishedSending is the success flag.
  QSignalSpy finished(&dialog, &SendDialog::finishedSending);
  send(dialog, "127.0.0.1");
  // wait runs the event loop for up to 10 s, so the transfer's log entries reach the window while
  // it waits.
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_TRUE(finished.at(0).at(0).toBool());
  // Both sizes are read from disk, not fixed, so the expected log follows whatever the builder
  // wrote. The MOX.INI size is read after the dialog sent the file back, so it is the size after
  // that write. The log is newest first, so the list reads from the bottom up: connect, send the
  // algorithm, fetch MOX.INI (14 bytes), analyse it, send it back, and then the final instruction.
  const std::string file_size = std::to_string(std::filesystem::file_size("motor.y7"));
  const std::string ini_size = std::to_string(std::filesystem::file_size("ctl/MOX.INI"));
  EXPECT_EQ(entries(dialog), (std::vector<std::string>{
                                 "ЗАПУСТИТЕ Konfa ДЛЯ НАСТРОЙКИ !!!",
                                 "Успешно передано " + ini_size + " байт",
                                 "Передача файла инициализации MOX.INI",
                                 "Информация успешно добавлена",
                                 "Анализ инициализации",
                                 "Успешно получено 14 байт",
                                 "Получение файла инициализации MOX.INI",
                                 "Успешно передано " + file_size + " байт",
                                 "Передача алгоритма",
                                 "Соединение 127.0.0.1",
                             }));
  // After success, Send is enabled again and no message box has appeared.
  EXPECT_TRUE(control<QPushButton>(dialog, kIdSend)->isEnabled());
  EXPECT_TRUE(boxes.shown.empty());

  // The ten entries are drawn as ten lines of text from the top, nothing below.
  QPlainTextEdit* log = control<QPlainTextEdit>(dialog, kIdLog);
  // The viewport is rendered to an image. A row counts as inked if any pixel in it has lightness
  // below 128, and the inner loop stops at that row's first dark pixel.
  const QImage image = log->viewport()->grab().toImage();
  const int line = log->fontMetrics().lineSpacing();
  // There must be room below the tenth entry for the blank check further down.
  ASSERT_GT(image.height(), 12 * line);
  std::vector<bool> inked(static_cast<std::size_t>(image.height()), false);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width() && !inked[static_cast<std::size_t>(y)]; ++x) {
      inked[static_cast<std::size_t>(y)] = QColor(image.pixel(x, y)).lightness() < 128;
    }
  }
  for (int entry = 0; entry < 10; ++entry) {
    // Entry k is looked for in rows k*line+4 to k*line+line+3. For example, with a line spacing of
    // 16, entry 2 is checked in rows 36 to 51. Nothing may be inked from 11*line+4 down, which
    // leaves one line of slack below the tenth entry.
    const auto first = inked.begin() + entry * line + 4;
    EXPECT_TRUE(std::any_of(first, first + line, [](bool ink) { return ink; })) << "entry " << entry;
  }
  EXPECT_TRUE(std::none_of(inked.begin() + 11 * line + 4, inked.end(), [](bool ink) { return ink; }));
}

TEST_F(SendDialogTest, StaysResponsiveAndLogsWhileTheControllerIsSilent) {
  // A socket that never answers; the dialog sends to its port.
  platform::UdpSocket silent = testing_support::loopback_socket();
  // A period long enough to see the log before the first repetition is logged.
  SendDialog dialog(state, "motor.y7", boxes, {silent.local_endpoint().port, {1000, 1}});
  dialog.show();
  QSignalSpy finished(&dialog, &SendDialog::finishedSending);
  send(dialog, "127.0.0.1");
  // The window's thread shows the first entries while the transfer waits.
  QTRY_VERIFY_WITH_TIMEOUT(entries(dialog).size() == 2, 5000);
  EXPECT_TRUE(dialog.sending());
  EXPECT_FALSE(control<QPushButton>(dialog, kIdSend)->isEnabled());
  EXPECT_EQ(entries(dialog)[0], "Передача алгоритма");
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_FALSE(finished.at(0).at(0).toBool());
  // Once the repetitions run out, the newest entry reports the failure with return code -3.
  EXPECT_EQ(entries(dialog)[0], "ОШИБКА передачи (код возврата -3)");
}

TEST_F(SendDialogTest, LogsEachRepetitionAsItHappens) {
  platform::UdpSocket silent = testing_support::loopback_socket();
  // With two repetitions, each one is logged as "повтор k из 2" as it happens. Three entries means
  // connect, algorithm and the first repetition.
  SendDialog dialog(state, "motor.y7", boxes, {silent.local_endpoint().port, {1000, 2}});
  dialog.show();
  QSignalSpy finished(&dialog, &SendDialog::finishedSending);
  send(dialog, "127.0.0.1");
  // The first repetition is on the screen while the second is still awaited.
  QTRY_VERIFY_WITH_TIMEOUT(entries(dialog).size() == 3, 5000);
  EXPECT_EQ(entries(dialog)[0], "нет ответа, повтор 1 из 2");
  EXPECT_TRUE(dialog.sending());
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_EQ(entries(dialog), (std::vector<std::string>{
                                 "ОШИБКА передачи (код возврата -3)",
                                 "нет ответа, повтор 2 из 2",
                                 "нет ответа, повтор 1 из 2",
                                 "Передача алгоритма",
                                 "Соединение 127.0.0.1",
                             }));
}

TEST_F(SendDialogTest, TheProtocolsRepeatCountIsTheOneLogged) {
  // A relay that loses the first request: the one repetition brings the answer.
  ControllerOnLoopback controller("ctl");
  // The relay drops the first request, so exactly one repetition is logged. The expected total is
  // read from RetryPolicy{} so that the test does not fix the default.
  testing_support::LossyRelay relay(controller.port(), {.drop_first = 1});
  // "no scheme" is 9 bytes. As in the next test, a file that is not a scheme gets no MOX.INI steps
  // after its transfer.
  std::ofstream("notes.txt") << "no scheme";
  SendDialog dialog(state, "notes.txt", boxes, {relay.port(), RetryPolicy{}});
  dialog.show();
  QSignalSpy finished(&dialog, &SendDialog::finishedSending);
  send(dialog, "127.0.0.1");
  ASSERT_TRUE(finished.wait(10000));
  EXPECT_TRUE(finished.at(0).at(0).toBool());
  EXPECT_EQ(entries(dialog), (std::vector<std::string>{
                                 "Успешно передано 9 байт",
                                 "нет ответа, повтор 1 из " + std::to_string(RetryPolicy{}.max_repeats),
                                 "Передача алгоритма",
                                 "Соединение 127.0.0.1",
                             }));
}

TEST_F(SendDialogTest, TakesAPortAfterTheAddress) {
  ControllerOnLoopback controller("ctl");
  platform::UdpSocket elsewhere = testing_support::loopback_socket();
  // Without a port in the field the silent socket would be asked.
  SendDialog dialog(state, "notes.txt", boxes, {elsewhere.local_endpoint().port, {2000, 15}});
  // The file is written after the dialog is built but before Send, and that is enough for it to be
  // sent.
  std::ofstream("notes.txt") << "no scheme";
  dialog.show();
  QSignalSpy finished(&dialog, &SendDialog::finishedSending);
  send(dialog, ("127.0.0.1:" + std::to_string(controller.port())).c_str());
  ASSERT_TRUE(finished.wait(5000));
  EXPECT_TRUE(finished.at(0).at(0).toBool());
  // The connection entry names the host without the typed port.
  EXPECT_EQ(entries(dialog),
            (std::vector<std::string>{"Успешно передано 9 байт", "Передача алгоритма", "Соединение 127.0.0.1"}));
  EXPECT_EQ(controller.lines(), std::vector<std::string>{"stored notes.txt, 9 bytes"});
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SendDialogTest, RefusesABadPortWithoutSending) {
  platform::UdpSocket silent = testing_support::loopback_socket();
  const std::string at = "127.0.0.1:";
  // The cases are port 0, port 65536, an empty port, a port with trailing letters, and a second
  // colon after a valid port. Each one fails with one "ERROR" box. The box text ends in a newline,
  // and that newline is dropped from the log entry.
  for (const std::string& typed :
       {at + "0", at + "65536", at, at + "19x", at + std::to_string(silent.local_endpoint().port) + ":1"}) {
    // A fresh recorder for each case, so every case must show exactly one box.
    RecordingBoxes shown;
    SendDialog dialog(state, "motor.y7", shown, {silent.local_endpoint().port, {50, 1}});
    dialog.show();
    QSignalSpy finished(&dialog, &SendDialog::finishedSending);
    send(dialog, typed.c_str());
    ASSERT_TRUE(finished.wait(5000)) << typed;
    EXPECT_FALSE(finished.at(0).at(0).toBool()) << typed;
    EXPECT_EQ(shown.shown,
              (std::vector<std::pair<std::string, std::string>>{{"ERROR", "bad port in " + typed + "\n"}}));
    EXPECT_EQ(entries(dialog), std::vector<std::string>{"ОШИБКА соединения (bad port in " + typed + ")"});
  }
  std::vector<std::uint8_t> datagram;
  // A zero-timeout receive finds nothing, so no case sent a datagram, not even the last one, which
  // names the silent socket's real port.
  EXPECT_EQ(silent.receive(datagram, kMaxDatagram, 0), platform::ReceiveResult::timeout);
}

TEST_F(SendDialogTest, ClosingStopsATransferAtOnce) {
  platform::UdpSocket silent = testing_support::loopback_socket();
  // 15 repetitions of 2000 ms is the 30 s that the check below must not wait for.
  SendDialog dialog(state, "motor.y7", boxes, {silent.local_endpoint().port, {2000, 15}});
  dialog.show();
  send(dialog, "127.0.0.1");
  QTRY_VERIFY_WITH_TIMEOUT(entries(dialog).size() == 2, 5000);
  ASSERT_TRUE(dialog.sending());
  QElapsedTimer closing;
  closing.start();
  // Back is clicked while the transfer waits. The click must return within 1500 ms, leaving the
  // dialog hidden and no longer sending.
  QTest::mouseClick(control<QPushButton>(dialog, kIdBack), Qt::LeftButton);
  // Within a poll of the stop flag, not after the 30 s of repetitions.
  EXPECT_LT(closing.elapsed(), 1500);
  EXPECT_FALSE(dialog.sending());
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SendDialogTest, AnAddressThatDoesNotResolveShowsABoxAndALogLine) {
  // Default options are used, since resolving fails before any port is needed.
  SendDialog dialog(state, "motor.y7", boxes);
  dialog.show();
  QSignalSpy finished(&dialog, &SendDialog::finishedSending);
  // An octet of 999 cannot resolve. The box keeps the trailing newline, and the log entry puts the
  // text in parentheses without it.
  send(dialog, "999.1.1.1");
  ASSERT_TRUE(finished.wait(5000));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0], (std::pair<std::string, std::string>{"ERROR", "resolving failed: 999.1.1.1\n"}));
  EXPECT_EQ(entries(dialog), std::vector<std::string>{"ОШИБКА соединения (resolving failed: 999.1.1.1)"});
}

}  // namespace
}  // namespace zelta::sender
