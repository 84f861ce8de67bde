// SPDX-License-Identifier: Apache-2.0
// bxewin's menu in each language, chosen as its --lang chooses it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <cstdlib>
#include <string>

#include "boolexpr/app/main_window.h"
#include "translations/translators.h"

namespace zelta::bxe {
namespace {

// Shows nothing and cancels every open or save request, so the window can be built without
// interaction.
class NoUser : public User {
 public:
  void show(const Message&) override {}
  std::optional<QString> open_path() override { return std::nullopt; }
  std::optional<QString> save_path(const QString&) override { return std::nullopt; }
};

// QApplication needs an argc and argv that live as long as it does. Function-local statics give
// that, and they also make one application shared by every test.
QApplication& application() {
  static int argc = 1;
  static char name[] = "bxewin";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

class BxewinLanguage : public ::testing::TestWithParam<const char*> {
 protected:
  // Removing the translators after each test means the next language starts with none installed.
  void TearDown() override { translations::remove_translations(application()); }
};

TEST_P(BxewinLanguage, Menu) {
  std::string program = "bxewin", option = std::string("--lang=") + GetParam();
  char* argv[] = {program.data(), option.data(), nullptr};
  int argc = 2;
  // Parses argv exactly as the program's own --lang option would.
  const translations::LanguageOption language = translations::take_language_option(argc, argv);
  ASSERT_TRUE(language.ok);
  const char* bin = std::getenv("ZELTA_BIN_DIR");
  // Translation files are looked up in ZELTA_BIN_DIR, or in the working directory when that is
  // unset.
  ASSERT_TRUE(translations::install_translations(application(), *translations::option_language(language.value),
                                                 bin ? bin : ".", "bxewin"));
  const bool english = language.value == "en";
  NoUser user;
  const MainWindow window(user, QString());
  const struct {
    int id;
    const char* english;
    const char* russian;
  } items[] = {
      {kIdNew, "New", "Новый"},
      {kIdOpen, "Open", "Открыть"},
      {kIdSave, "Save", "Сохранить"},
      {kIdExit, "Exit", "Выход"},
      {kIdVariables, "Variables", "Переменные"},
      {kIdDebug, "Debug", "Отладка"},
      {kIdSend, "Send!", "Переслать!"},
      {kIdHelp, "Help", "Помощь"},
  };
  for (const auto& item : items) {
    // Menu actions are found by object name: "id" followed by the numeric id.
    const QAction* action = window.findChild<QAction*>(QStringLiteral("id%1").arg(item.id));
    ASSERT_NE(action, nullptr) << item.id;
    // "en" expects the English texts; any other accepted language expects the Russian column.
    EXPECT_EQ(action->text().toStdString(), english ? item.english : item.russian) << item.id;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, BxewinLanguage, ::testing::Values("en", "ru"));

}  // namespace
}  // namespace zelta::bxe
