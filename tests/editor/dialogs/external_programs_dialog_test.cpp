// SPDX-License-Identifier: Apache-2.0
#include "editor/dialogs/external_programs_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

#include "tests/editor/qt_test_app.h"

namespace zelta::editor {
namespace {

// Widgets need a QApplication, so SetUp makes sure one exists before each test builds a dialog.
class ExternalProgramsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ensure_qt_application(); }
};

TEST_F(ExternalProgramsDialogTest, ShowsTheTemplateOfTheChosenProgram) {
  // Names and templates are parallel lists: choosing entry i puts template i in the line, its
  // leading space kept as written.
  ExternalProgramsDialog dialog({"Compile", "Make"}, {" y7comp !.!", "y7make !.prj"});
  auto* names = dialog.findChild<QComboBox*>("id1061");
  auto* line = dialog.findChild<QLineEdit*>("id1063");
  ASSERT_NE(names, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(names->currentIndex(), 0);
  EXPECT_EQ(line->text(), " y7comp !.!");
  names->setCurrentIndex(1);
  EXPECT_EQ(line->text(), "y7make !.prj");
  // The user's edit, not the template, is what commandLine returns.
  line->clear();
  QTest::keyClicks(line, "y7make -d !.prj");
  EXPECT_EQ(dialog.commandLine(), "y7make -d !.prj");
  // Index -1, no program chosen, leaves the line empty.
  names->setCurrentIndex(-1);
  EXPECT_EQ(line->text(), "");
}

// Each program's command line shows whole in the field.
TEST_F(ExternalProgramsDialogTest, LongCommandLinesShowWhole) {
  const QStringList templates = {
      "/usr/bin/env -C !/ \"/usr/local/lib/zelta/bin/y7comp\" \"-i/usr/local/lib/zelta/library\" ./!.!", "y7make !.b"};
  ExternalProgramsDialog dialog({"y7comp", "y7make"}, templates);
  // Widths are read only after the dialog is shown and exposed, once its layout has sized the
  // field.
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* line = dialog.findChild<QLineEdit*>("id1063");
  ASSERT_NE(line, nullptr);
  const QFontMetrics metrics(line->font());
  // Each template, measured in the field's own font, must be narrower than the field.
  for (const QString& t : templates) EXPECT_LT(metrics.horizontalAdvance(t), line->width()) << t.toStdString();
}

TEST_F(ExternalProgramsDialogTest, AnEmptyListLeavesAnEmptyLine) {
  // With no programs nothing is chosen, so the command line is empty.
  ExternalProgramsDialog dialog({}, {});
  EXPECT_EQ(dialog.commandLine(), "");
}

}  // namespace
}  // namespace zelta::editor
