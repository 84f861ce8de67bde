// SPDX-License-Identifier: Apache-2.0
#include "editor/frame/console_view.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTextCursor>

#include "editor/frame/program_runner.h"
#include "tests/editor/qt_test_app.h"

namespace zelta::editor {
namespace {

class ConsoleViewTest : public ::testing::Test {
 protected:
  // Widgets cannot be created before a Qt application exists, so each test ensures one first.
  void SetUp() override { testing_support::ensure_qt_application(); }
};

TEST_F(ConsoleViewTest, GreetsThenAppendsAtTheEndWhateverIsSelected) {
  ConsoleView console;
  EXPECT_EQ(console.objectName(), "id32823");
  EXPECT_TRUE(console.isReadOnly());
  EXPECT_EQ(console.toPlainText(), "Zelta console window\n");
  QTextCursor cursor(console.document());
  // Characters 2 to 5 are selected to show that appending writes at the end of the text, not over
  // the selection.
  cursor.setPosition(2);
  cursor.setPosition(5, QTextCursor::KeepAnchor);
  console.setTextCursor(cursor);
  console.appendText("one ");
  console.appendText("two\n");
  EXPECT_EQ(console.toPlainText(), "Zelta console window\none two\n");
  console.clearText();
  EXPECT_EQ(console.toPlainText(), "");
}

TEST_F(ConsoleViewTest, ShowsARealChildsOutputInOrder) {
  ConsoleView console;
  console.clearText();
  ProgramRunner runner(QString{});
  // Each chunk the child prints reaches the console through this connection.
  QObject::connect(&runner, &ProgramRunner::output, &console, &ConsoleView::appendText);
  QSignalSpy ended(&runner, &ProgramRunner::childEnded);
  // The pauses between echoes make the lines arrive as separate outputs; the test then waits up to
  // ten seconds for the child to end.
  ASSERT_TRUE(runner.start("/bin/sh -c \"for i in 1 2 3 4 5; do echo line$i; sleep 0.02; done\""));
  ASSERT_TRUE(ended.wait(10000));
  EXPECT_EQ(console.toPlainText(), "line1\nline2\nline3\nline4\nline5\n");
}

}  // namespace
}  // namespace zelta::editor
