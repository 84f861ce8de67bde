// SPDX-License-Identifier: Apache-2.0
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editor/dialogs/insert_block_dialog.h"
#include "editor/dialogs/insert_item_dialog.h"
#include "editor/dialogs/name_refusal.h"
#include "editor/document/builtin_types.h"
#include "editor/document/library.h"
#include "tests/editor/qt_test_app.h"

namespace zelta::editor {
namespace {

// Shows nothing and answers every question yes, so no message box can stop a test.
class SilentMessages : public UserMessages {
 public:
  void show(const std::string&, MessageIcon) override {}
  bool confirm(const std::string&, MessageIcon) override { return true; }
};

// The built-in types and one library type, PUMP, with named pins.
class InsertDialogsTest : public ::testing::Test {
 protected:
  // PUMP takes the first slot after the built-ins, and its pins' name and type are indexes into
  // pump.names: Enable is (3, 1), "Enable" of type "BOOL". Raising last_filled to that slot brings
  // PUMP within the table's filled range.
  void SetUp() override {
    zelta::testing_support::ensure_qt_application();
    add_builtin_types(doc.prototypes);
    Scheme pump;
    pump.names = {"PUMP", "BOOL", "REAL", "Enable", "Level", "Run"};
    Input enable;
    enable.name = 3;
    enable.type = 1;
    Input level;
    level.name = 4;
    level.type = 2;
    Output run;
    run.name = 5;
    run.type = 1;
    pump.inputs = {enable, level};
    pump.outputs = {run};
    pump.description = "PUMP";
    doc.prototypes.slots[kBuiltinTypeCount] = pump;
    doc.prototypes.last_filled = kBuiltinTypeCount;
    find_or_add_name(doc.scheme, "Used");
  }

  SilentMessages messages;
  // Declared after messages, which the document is built with, since members are constructed in
  // order.
  Document doc{messages};
};

TEST_F(InsertDialogsTest, BuiltInFunctionNeedsNoNameLibraryBlockNeedsAnAcceptedOne) {
  InsertBlockDialog dialog(doc);
  auto* list = dialog.findChild<QComboBox*>("id1000");
  auto* name = dialog.findChild<QLineEdit*>("id1016");
  auto* ok = dialog.findChild<QPushButton*>("IDOK");
  ASSERT_TRUE(list && name && ok);
  // The list opens on the built-in types, one entry per built-in slot, with OK off until one is
  // activated.
  EXPECT_EQ(list->count(), kBuiltinTypeCount);
  EXPECT_FALSE(ok->isEnabled());
  list->setCurrentIndex(2);
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test sends
  // it as the user would.
  Q_EMIT list->activated(2);
  EXPECT_TRUE(ok->isEnabled());
  // A built-in function takes no instance name: the field stays off and OK needs only the choice.
  EXPECT_FALSE(name->isEnabled());
  EXPECT_EQ(dialog.chosenSlot(), 2);
  EXPECT_EQ(dialog.instanceName(), "");

  // This radio button lists the library types, here PUMP alone, each followed by " - ".
  dialog.findChild<QRadioButton*>("id1009")->click();
  EXPECT_EQ(list->count(), 1);
  EXPECT_TRUE(list->itemText(0).startsWith("PUMP - "));
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_FALSE(name->isEnabled());
  list->setCurrentIndex(0);
  Q_EMIT list->activated(0);
  EXPECT_TRUE(name->isEnabled());
  EXPECT_FALSE(ok->isEnabled());
  // Refused: a name the scheme holds ("used" against "Used"), type names in any case, a leading
  // digit and the empty name; the Cyrillic "Насос" is accepted.
  const struct {
    const char* text;
    bool accepted;
  } names[] = {{"P1", true},   {"used", false}, {"bool", false}, {"add", false},
               {"1st", false}, {"Насос", true}, {"", false}};
  for (const auto& n : names) {
    // As typed: the edit signals every change the user makes.
    name->setText(QString::fromUtf8(n.text));
    // setText emits textChanged but not textEdited, so the signal the dialog checks is sent by
    // hand.
    Q_EMIT name->textEdited(name->text());
    EXPECT_EQ(ok->isEnabled(), n.accepted) << n.text;
  }
  name->clear();
  QTest::keyClicks(name, "P1");
  // A library type's slot is its index in the table, here kBuiltinTypeCount.
  EXPECT_EQ(dialog.chosenSlot(), kBuiltinTypeCount);
  EXPECT_EQ(dialog.instanceName(), "P1");

  // This list is empty here; switching to it clears the name and turns OK off.
  dialog.findChild<QRadioButton*>("id1010")->click();
  EXPECT_EQ(list->count(), 0);
  EXPECT_TRUE(name->text().isEmpty());
  EXPECT_FALSE(ok->isEnabled());
}

TEST_F(InsertDialogsTest, PreviewSizeFollowsPinsAndNames) {
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  const QFontMetrics m(font);
  const Scheme& pump = *doc.prototypes.slots[kBuiltinTypeCount];
  const QSize size = preview_block_size(pump, m);
  // One cell per pin in the longer column plus one for the title: PUMP's two inputs against one
  // output give 3.
  EXPECT_EQ(size.height(), (2 + 1) * kPreviewCell);
  const int pins = m.horizontalAdvance("Level") + m.horizontalAdvance("Run") + 2 * kPreviewCell;
  const int title = m.horizontalAdvance("PUMP") + kPreviewCell;
  // The wider of the pin row and the title is rounded down to whole cells; with a cell of 16, 95
  // pixels give 80.
  EXPECT_EQ(size.width(), std::max(pins, title) / kPreviewCell * kPreviewCell);
  EXPECT_EQ(size.width() % kPreviewCell, 0);
  const Scheme& and8 = *doc.prototypes.slots[static_cast<std::size_t>(doc.prototypes.find("AND"))];
  EXPECT_EQ(preview_block_size(and8, m).height(),
            static_cast<int>(std::max(and8.inputs.size(), and8.outputs.size()) + 1) * kPreviewCell);
}

TEST_F(InsertDialogsTest, ItemDialogAcceptsNamesForInputsAndAnyTextForConstants) {
  InsertItemDialog dialog(doc);
  auto* kind = dialog.findChild<QComboBox*>("id1051");
  auto* name = dialog.findChild<QLineEdit*>("id1052");
  auto* type = dialog.findChild<QComboBox*>("id1053");
  auto* ok = dialog.findChild<QPushButton*>("IDOK");
  ASSERT_TRUE(kind && name && type && ok);
  EXPECT_EQ(type->currentText(), "BOOL");
  EXPECT_EQ(type->itemText(0), "BOOL");
  EXPECT_FALSE(ok->isEnabled());
  // "12" is refused as a name for the kind the dialog starts with.
  QTest::keyClicks(name, "12");
  EXPECT_FALSE(ok->isEnabled());
  // Entry 2 is the constant kind, whose text is not checked, so "125" is accepted.
  kind->setCurrentIndex(2);
  QTest::keyClick(name, Qt::Key_5);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(dialog.kind(), ItemKind::constant);
  EXPECT_EQ(dialog.name(), "125");
}

// The name field has the focus at once, and a refused name says why
// beside it; a constant's text is never refused.
TEST_F(InsertDialogsTest, ItemDialogStartsOnTheNameAndSaysWhyANameIsRefused) {
  InsertItemDialog dialog(doc);
  dialog.show();
  // The focus checks need the window to be active, not only exposed.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* kind = dialog.findChild<QComboBox*>("id1051");
  auto* name = dialog.findChild<QLineEdit*>("id1052");
  auto* ok = dialog.findChild<QPushButton*>("IDOK");
  auto* why = dialog.findChild<QLabel*>("nameRefusal");
  ASSERT_TRUE(kind && name && ok && why);
  EXPECT_EQ(QApplication::focusWidget(), name);
  // The label is visible while still empty, so its place beside the field is kept from the start.
  EXPECT_TRUE(why->isVisible());
  // "PUMP", a library type, is reserved like the built-ins; "Level", a pin of PUMP, is free. The
  // empty name has no reason, yet OK stays off.
  const struct {
    const char* text;
    const char* reason;
  } names[] = {{"bool", kNameReserved}, {"Add", kNameReserved}, {"PUMP", kNameReserved},
               {"used", kNameExists},   {"1st", kNameInvalid},  {"a-b", kNameInvalid},
               {"Ёж", kNameInvalid},    {"Level", ""},          {"", ""}};
  for (const auto& n : names) {
    // As typed: the edit signals every change the user makes.
    name->setText(QString::fromUtf8(n.text));
    Q_EMIT name->textEdited(name->text());
    EXPECT_EQ(why->text(), QString::fromUtf8(n.reason)) << n.text;
    EXPECT_EQ(ok->isEnabled(), std::string(n.reason).empty() && *n.text != '\0') << n.text;
  }
  // The loop left the field empty, so it now holds just "12".
  QTest::keyClicks(name, "12");
  EXPECT_EQ(why->text(), QString::fromUtf8(kNameInvalid));
  kind->setCurrentIndex(2);
  // Changing the kind clears the reason at once, without another edit.
  EXPECT_EQ(why->text(), "");
  EXPECT_TRUE(ok->isEnabled());
}

TEST_F(InsertDialogsTest, BlockDialogSaysWhyAnInstanceNameIsRefused) {
  InsertBlockDialog dialog(doc);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* list = dialog.findChild<QComboBox*>("id1000");
  auto* name = dialog.findChild<QLineEdit*>("id1016");
  auto* why = dialog.findChild<QLabel*>("nameRefusal");
  ASSERT_TRUE(list && name && why);
  dialog.findChild<QRadioButton*>("id1009")->click();
  list->setCurrentIndex(0);
  Q_EMIT list->activated(0);
  // Activating a library type moves the focus to the name field.
  EXPECT_EQ(QApplication::focusWidget(), name);
  QTest::keyClicks(name, "Used");
  EXPECT_EQ(why->text(), QString::fromUtf8(kNameExists));
  // "Used1" is free, so the reason clears.
  QTest::keyClick(name, Qt::Key_1);
  EXPECT_EQ(why->text(), "");
  dialog.findChild<QRadioButton*>("id1008")->click();
  EXPECT_EQ(why->text(), "");
}

// The title shows whole in the title bar, where it is drawn in bold.
TEST_F(InsertDialogsTest, DialogTitlesFit) {
  InsertItemDialog item(doc);
  InsertBlockDialog block(doc);
  for (QDialog* dialog : {static_cast<QDialog*>(&item), static_cast<QDialog*>(&block)}) {
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QFont bold = dialog->font();
    bold.setBold(true);
    EXPECT_LT(QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()), dialog->width())
        << dialog->windowTitle().toStdString();
  }
}

}  // namespace
}  // namespace zelta::editor
