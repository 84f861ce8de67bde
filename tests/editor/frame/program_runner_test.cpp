// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/program_runner.h"

#include "tests/editor/qt_test_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace zelta::editor {
namespace {

class ProgramRunnerTest : public ::testing::Test {
 protected:
  // One Qt application serves every test in the suite.
  static void SetUpTestSuite() { testing_support::ensure_qt_application(); }

  // Collects what the console would show until the child has ended.
  QString runToEnd(ProgramRunner& runner, const QString& command_line) {
    QString console;
    QObject::connect(&runner, &ProgramRunner::output, [&](const QString& t) { console += t; });
    // The spy exists before start, so an end that comes quickly is still caught.
    QSignalSpy ended(&runner, &ProgramRunner::childEnded);
    // When start fails there is nothing to wait for, and console holds only the failure text.
    if (runner.start(command_line)) {
      EXPECT_TRUE(ended.wait(10000));
    }
    // One more pass of pending events, so output delivered around the end still reaches console
    // before it is returned.
    QCoreApplication::processEvents();
    return console;
  }
};

TEST_F(ProgramRunnerTest, ShowsLongOutputAndErrorsInTheOrderWritten) {
  // The empty directory given here is where ProgramRunner looks for programs before anything else,
  // as FindsAProgramBesideTheEditorFirst shows.
  ProgramRunner runner(QString{});
  // 20 lines of 40 characters, every fifth on standard error, each flushed.
  const QString script =
      "for i in $(seq 1 20); do if [ $((i % 5)) -eq 0 ]; then printf 'err%02d-----------------------------------\\n' "
      "$i >&2;"
      " else printf 'out%02d-----------------------------------\\n' $i; fi; done";
  const QString console = runToEnd(runner, "/bin/sh -c \"" + script + "\"");
  QString expected;
  for (int i = 1; i <= 20; ++i) {
    expected +=
        QString("%1%2-----------------------------------\n").arg(i % 5 == 0 ? "err" : "out").arg(i, 2, 10, QChar('0'));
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
  // Start fails at once, and the console gets "Unable to start" with the whole command line.
  EXPECT_FALSE(runner.start("no-such-program-zelta arg"));
  EXPECT_EQ(console, "Unable to start no-such-program-zelta arg\n");
}

TEST_F(ProgramRunnerTest, ASecondRunIsRefusedWhileTheFirstRuns) {
  ProgramRunner runner(QString{});
  QString console;
  QObject::connect(&runner, &ProgramRunner::output, [&](const QString& t) { console += t; });
  ASSERT_TRUE(runner.start("/bin/sleep 5"));
  EXPECT_FALSE(runner.start("/bin/echo second"));
  // The refusal goes to the console as a message, and the first child keeps running.
  EXPECT_TRUE(console.startsWith(QString::fromUtf8("Программа ещё выполняется")));
  // After stop returns, the runner no longer reports a running child, so a new start is accepted.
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
  // The script runs only with the owner's execute bit set.
  tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ProgramRunner runner(dir.path());
  // The quoted "a b.y7" must reach the script as one argument.
  EXPECT_EQ(runToEnd(runner, "zelta-companion-test \"a b.y7\""), "companion a b.y7\n");
}

// Schemes in folders and files named to break out of a command line: each
// template starts the recorder, which must get exactly the path's parts as
// one argument each, and no name may run the command hidden in it.
TEST_F(ProgramRunnerTest, HostileNamesReachTheProgramAsOneWordAndRunNothing) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString record = root.filePath("argv.txt");
  const QString recorder = root.filePath("record-args");
  QFile script(recorder);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The recorder writes its working directory and then each argument on its own line to argv.txt.
  script.write(("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + record + "'\n").toUtf8());
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // The working directory moves to root, so a relative "touch PWNED" run by mistake lands where
  // the final scan looks.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(root.path()));

  const char* const folders[] = {"it's", "d\"q", "$(touch PWNED)", "`touch PWNED`", "a b;touch PWNED", "-dash"};
  const char* const files[] = {"x';touch PWNED;'.y7",
                               "y'$(touch PWNED)'.y7",
                               "q\"uote.y7",
                               "b`touch PWNED`.y7",
                               "s;touch PWNED.y7",
                               "sp ace.y7",
                               "-lead.y7",
                               "\"'\"'.y7"};
  struct Template {
    QString text;
    // The recorder's arguments for FOLDER and FILE (a stem and ".y7").
    QStringList (*expected)(const QString& folder, const QString& file);
  };
  const Template templates[] = {
      {recorder + " !/!.! !",
       [](const QString& d, const QString& f) {
         return QStringList{d + "/" + f, f.chopped(3)};
       }},
      {"/bin/sh -c \"" + recorder + " !/!.! !\"",
       [](const QString& d, const QString& f) {
         return QStringList{d + "/" + f, f.chopped(3)};
       }},
      // The editor's old default: the marks already in quotes of the shell.
      {"/bin/sh -c \"cd '!/' && '" + recorder + "' '!.!'\"",
       [](const QString&, const QString& f) { return QStringList{f}; }},
      {"/bin/bash -c \"" + recorder + " \"\"\"!/!.!\"\"\" $'!' x # !\"",
       [](const QString& d, const QString& f) {
         return QStringList{d + "/" + f, f.chopped(3), "x"};
       }},
  };
  for (const char* folder_name : folders) {
    const QString folder = root.filePath(QString::fromUtf8(folder_name));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* file_name : files) {
      const QString file = QString::fromUtf8(file_name);
      for (const Template& t : templates) {
        SCOPED_TRACE((t.text + " on " + folder + "/" + file).toStdString());
        // The old record is removed, so a recorder that never ran cannot pass with an earlier
        // run's lines.
        QFile::remove(record);
        ProgramRunner runner(QString{});
        QSignalSpy ended(&runner, &ProgramRunner::childEnded);
        ASSERT_TRUE(runner.run(t.text, folder + "/" + file));
        ASSERT_TRUE(ended.wait(10000));
        QFile recorded(record);
        ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(recorded.readAll()).split('\n');
        // Splitting after the final line break leaves an empty last element.
        lines.removeLast();  // after the last line break
        ASSERT_FALSE(lines.isEmpty());
        // The first line is the recorder's working directory, not an argument.
        lines.removeFirst();  // where it ran
        EXPECT_EQ(lines, t.expected(folder, file));
      }
    }
  }
  // Hidden entries and subfolders are searched too, so a PWNED file anywhere under root fails the
  // test.
  QDirIterator everything(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
  while (everything.hasNext()) EXPECT_NE(everything.next().section('/', -1), "PWNED");
  QDir::setCurrent(previous);
}

}  // namespace
}  // namespace zelta::editor
