#include "editor/frame/program_runner.h"

#include "tests/editor/qt_test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace zelta::editor {
namespace {

class ProgramRunnerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    testing_support::ensure_qt_application();
  }

  // Collects what the console would show until the child has ended.
  QString runToEnd(ProgramRunner& runner, const QString& command_line) {
    QString console;
    QObject::connect(&runner, &ProgramRunner::output, [&](const QString& t) { console += t; });
    QSignalSpy ended(&runner, &ProgramRunner::childEnded);
    if (runner.start(command_line)) {
      EXPECT_TRUE(ended.wait(10000));
    }
    QCoreApplication::processEvents();
    return console;
  }
};

TEST_F(ProgramRunnerTest, ShowsLongOutputAndErrorsInTheOrderWritten) {
  ProgramRunner runner(QString{});
  // 20 lines of 40 characters, every fifth on standard error, each flushed.
  const QString script =
      "for i in $(seq 1 20); do if [ $((i % 5)) -eq 0 ]; then printf 'err%02d-----------------------------------\\n' $i >&2;"
      " else printf 'out%02d-----------------------------------\\n' $i; fi; done";
  const QString console = runToEnd(runner, "/bin/sh -c \"" + script + "\"");
  QString expected;
  for (int i = 1; i <= 20; ++i) {
    expected += QString("%1%2-----------------------------------\n")
                    .arg(i % 5 == 0 ? "err" : "out")
                    .arg(i, 2, 10, QChar('0'));
  }
  EXPECT_EQ(console, expected);
  EXPECT_FALSE(runner.isRunning());
}

TEST_F(ProgramRunnerTest, ASilentProgramLeavesTheConsoleEmpty) {
  ProgramRunner runner(QString{});
  EXPECT_EQ(runToEnd(runner, "/bin/true"), QString());
}

TEST_F(ProgramRunnerTest, RussianTextSplitAcrossReadsArrivesWhole) {
  ProgramRunner runner(QString{});
  // The first write ends in the middle of the two bytes of "и".
  const QString console =
      runToEnd(runner, "/bin/sh -c \"printf '\\320\\237\\321\\200\\320'; sleep 0.2; printf '\\270\\320\\262\\n'\"");
  EXPECT_EQ(console, QString::fromUtf8("Прив\n"));
}

TEST_F(ProgramRunnerTest, AProgramThatCannotStartIsReportedInTheConsole) {
  ProgramRunner runner(QString{});
  QString console;
  QObject::connect(&runner, &ProgramRunner::output, [&](const QString& t) { console += t; });
  EXPECT_FALSE(runner.start("no-such-program-zelta arg"));
  EXPECT_EQ(console, "Unable to start no-such-program-zelta arg\n");
}

TEST_F(ProgramRunnerTest, ASecondRunIsRefusedWhileTheFirstRuns) {
  ProgramRunner runner(QString{});
  QString console;
  QObject::connect(&runner, &ProgramRunner::output, [&](const QString& t) { console += t; });
  ASSERT_TRUE(runner.start("/bin/sleep 5"));
  EXPECT_FALSE(runner.start("/bin/echo second"));
  EXPECT_TRUE(console.startsWith(QString::fromUtf8("Программа ещё выполняется")));
  runner.stop();
  EXPECT_FALSE(runner.isRunning());
  console.clear();
  QSignalSpy ended(&runner, &ProgramRunner::childEnded);
  ASSERT_TRUE(runner.start("/bin/echo second"));
  ASSERT_TRUE(ended.wait(10000));
  EXPECT_EQ(console, "second\n");
}

TEST_F(ProgramRunnerTest, FindsAProgramBesideTheEditorFirst) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile tool(dir.filePath("zelta-companion-test"));
  ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
  tool.write("#!/bin/sh\necho companion \"$1\"\n");
  tool.close();
  tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ProgramRunner runner(dir.path());
  EXPECT_EQ(runToEnd(runner, "zelta-companion-test \"a b.y7\""), "companion a b.y7\n");
}

}  // namespace
}  // namespace zelta::editor
