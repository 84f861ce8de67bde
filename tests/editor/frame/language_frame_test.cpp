// SPDX-License-Identifier: Apache-2.0
// The window in each language, chosen as the editor's --lang chooses it: the
// main commands, the insert-block dialog, a property sheet and the model's
// messages read English with --lang en and the editor's own Russian with
// --lang ru.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editor/commands/command_ids.h"
#include "editor/dialogs/control_ids.h"
#include "editor/dialogs/insert_block_dialog.h"
#include "editor/dialogs/property_sheets.h"
#include "editor/document/builtin_types.h"
#include "editor/document/editing.h"
#include "editor/document/library.h"
#include "editor/frame/main_frame.h"
#include "editor/frame/model_messages.h"
#include "editor/frame/scope_library.h"
#include "tests/editor/frame/recording_messages.h"
#include "tests/editor/qt_test_app.h"
#include "translations/translators.h"

namespace zelta::editor {
namespace {

// The build directory comes from ZELTA_BIN_DIR, or the current directory when it is unset; both
// the oscillograph library and the translations are looked up there.
std::string bin_dir() {
  const char* bin = std::getenv("ZELTA_BIN_DIR");
  return bin ? bin : ".";
}

// Function-local static, so one library serves every test in the process; load is tried again on
// any call while it is still not loaded.
ScopeLibrary& scope_library() {
  static ScopeLibrary scope;
  if (!scope.loaded()) scope.load(bin_dir() + "/" + kScopeFileName);
  return scope;
}

// What a control reads in each language.
struct Text {
  // Object name used to find the control; in ModelMessages it holds the model's own Russian text
  // instead.
  const char* object;
  const char* english;
  const char* russian;
};

// Each test runs once per language code given to INSTANTIATE_TEST_SUITE_P below.
class LanguageFrameTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    zelta::testing_support::ensure_qt_application();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(scope_library().loaded());
    // The editor's command line, as main() reads it.
    std::string program = "zelta", option = "--lang", value = GetParam();
    // A null entry closes argv, as it does for the argv that main() receives.
    char* argv[] = {program.data(), option.data(), value.data(), nullptr};
    int argc = 3;
    // The option and its value are taken out of argv; argc coming back as 1 shows both were
    // consumed and only the program name is left.
    const translations::LanguageOption language = translations::take_language_option(argc, argv);
    ASSERT_TRUE(language.ok);
    ASSERT_EQ(argc, 1);
    // The value is dereferenced only after language.ok has been asserted. The translators come
    // from bin_dir(), under the base name "zelta".
    ASSERT_TRUE(translations::install_translations(*QCoreApplication::instance(),
                                                   *translations::option_language(language.value), bin_dir(), "zelta"));
    add_builtin_types(doc.prototypes);
  }

  // Removing the translators leaves no translation behind for the next language's run.
  void TearDown() override { translations::remove_translations(*QCoreApplication::instance()); }

  bool english() const { return std::string(GetParam()) == "en"; }
  // Picks the column that matches the current parameter.
  std::string expected(const Text& t) const { return english() ? t.english : t.russian; }

  // The window is built but never shown; the tests read its texts only.
  std::unique_ptr<CMainFrame> frame() {
    FrameSetup setup;
    setup.program_directory = dir.path();
    setup.settings = settings.get();
    setup.messages = &messages;
    setup.scope = &scope_library();
    setup.config_places = ConfigPlaces{dir.path().toStdString(), dir.path().toStdString()};
    return std::make_unique<CMainFrame>(doc, setup);
  }

  QTemporaryDir dir;
  // The INI file sits in the system temp directory rather than in dir, so every test of this suite
  // shares one profile.
  std::unique_ptr<QSettings> settings =
      std::make_unique<QSettings>(QDir::temp().filePath("zelta-language-test.ini"), QSettings::IniFormat);
  testing_support::RecordingMessages messages;
  // Declared after messages, since the document is built over it.
  Document doc{messages};
};

TEST_P(LanguageFrameTest, MainCommands) {
  const struct {
    int id;
    Text text;
  } commands[] = {
      {kFileNew, {"", "&New", "&Новый"}},
      {kFileOpen, {"", "&Open...", "&Открыть..."}},
      {kFileSave, {"", "&Save", "&Сохранить"}},
      {kPlcopenImport, {"", "Import PLCopen XML...", "Импорт из PLCopen XML..."}},
      {kPlcopenExport, {"", "Export PLCopen XML...", "Экспорт в PLCopen XML..."}},
      {kInsertBlock, {"", "&Block", "&Блок"}},
      {kProperties, {"", "P&roperties", "&Свойства"}},
      {kDebugScheme, {"", "Debug Scheme", "Отладка схемы"}},
      {kDebugStep, {"", "Step", "Шаг"}},
      {kDebugStart, {"", "Run", "Старт"}},
      {kDebugStop, {"", "Stop", "Стоп"}},
  };
  const std::unique_ptr<CMainFrame> window = frame();
  for (const auto& c : commands) {
    // Actions are found by the object name that id_name gives each command id; the texts keep
    // their & mnemonic markers.
    const QAction* action = window->findChild<QAction*>(id_name(c.id));
    ASSERT_NE(action, nullptr) << c.id;
    EXPECT_EQ(action->text().toStdString(), expected(c.text)) << c.id;
  }
  // The toolbar's short labels and the menus, which have no names.
  EXPECT_EQ(window->findChild<QAction*>(id_name(kInsertBlock))->iconText().toStdString(),
            expected({"", "Block", "Блок"}));
  // The top menus have no object names, so the first three are read in order and joined with |.
  QStringList menus;
  for (const QAction* menu : window->menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus.mid(0, 3).join('|').toStdString(), expected({"", "&File|&Edit|&Insert", "&Файл|&Правка|&Вставить"}));
}

TEST_P(LanguageFrameTest, InsertBlockDialog) {
  // The dialog is built but not shown; only its texts are read.
  const InsertBlockDialog dialog(doc);
  EXPECT_EQ(dialog.windowTitle().toStdString(), expected({"", "Insert Block", "Вставить новый блок"}));
  const Text texts[] = {
      {"id1008", "Built-in functions", "Набор встроенных функций"},
      {"id1009", "Library function blocks", "Библиотечные функциональные блоки"},
      {"id1010", "Project blocks", "Блоки текущего проекта"},
      {"IDCANCEL", "Cancel", "Отмена"},
  };
  for (const Text& t : texts) {
    // QAbstractButton matches both the radio buttons and Cancel.
    const QAbstractButton* button = dialog.findChild<QAbstractButton*>(QString::fromUtf8(t.object));
    ASSERT_NE(button, nullptr) << t.object;
    EXPECT_EQ(button->text().toStdString(), expected(t)) << t.object;
  }
}

TEST_P(LanguageFrameTest, BlockPropertySheet) {
  // Puts the first block, type slot 0 and no name, at cell (2, 2); 0 is its index, which the sheet
  // below is opened on.
  ASSERT_EQ(insert_block(doc, 0, "", 2, 2), 0);
  // No parent, so the unique_ptr alone owns the sheet.
  const std::unique_ptr<PropertySheet> sheet(make_block_sheet(doc, 0, nullptr));
  EXPECT_EQ(sheet->windowTitle().toStdString(), expected({"", "Block Properties", "Параметры блока"}));
  const QTabWidget* tabs = sheet->findChild<QTabWidget*>();
  ASSERT_NE(tabs, nullptr);
  QStringList titles;
  // Tab titles in order, joined with | for one comparison.
  for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
  EXPECT_EQ(titles.join('|').toStdString(), expected({"", "General|Inputs|Outputs", "Основные|Входы|Выходы"}));
  EXPECT_EQ(sheet->findChild<QPushButton*>("ID_APPLY_NOW")->text().toStdString(), expected({"", "Apply", "Применить"}));
}

TEST_P(LanguageFrameTest, ModelMessages) {
  // The Russian column is left empty because in Russian the model's text comes back unchanged.
  const Text texts[] = {
      {"Блок P1 типа PUMP будет удалён из диаграммы!", "Block P1 of type PUMP will be deleted from the diagram!", ""},
      {"ВНИМАНИЕ!\nОшибка записи файла /tmp/x.y7", "WARNING!\nCould not write the file /tmp/x.y7", ""},
      {"Ошибка при запуске модуля отладки\nКод ошибки 3", "Could not start the debug module\nError code 3", ""},
      {"Неправильное значение TIME !", "Wrong TIME value!", ""},
  };
  for (const Text& t : texts) {
    // The model's text itself is the Russian.
    EXPECT_EQ(translated_message(t.object).toStdString(), english() ? t.english : t.object);
  }
}

// Every LanguageFrameTest runs twice, once with en and once with ru.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageFrameTest, ::testing::Values("en", "ru"));

}  // namespace
}  // namespace zelta::editor
