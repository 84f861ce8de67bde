#include "editor/dialogs/external_programs_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "tests/editor/qt_test_app.h"

namespace zelta::editor {
namespace {

class ExternalProgramsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ensure_qt_application(); }
};

TEST_F(ExternalProgramsDialogTest, ShowsTheTemplateOfTheChosenProgram) {
  ExternalProgramsDialog dialog({"Compile", "Make"}, {" y7comp !.!", "y7make !.prj"});
  auto* names = dialog.findChild<QComboBox*>("id1061");
  auto* line = dialog.findChild<QLineEdit*>("id1063");
  ASSERT_NE(names, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(names->currentIndex(), 0);
  EXPECT_EQ(line->text(), " y7comp !.!");
  names->setCurrentIndex(1);
  EXPECT_EQ(line->text(), "y7make !.prj");
  line->clear();
  QTest::keyClicks(line, "y7make -d !.prj");
  EXPECT_EQ(dialog.commandLine(), "y7make -d !.prj");
  names->setCurrentIndex(-1);
  EXPECT_EQ(line->text(), "");
}

TEST_F(ExternalProgramsDialogTest, AnEmptyListLeavesAnEmptyLine) {
  ExternalProgramsDialog dialog({}, {});
  EXPECT_EQ(dialog.commandLine(), "");
}

}  // namespace
}  // namespace zelta::editor
