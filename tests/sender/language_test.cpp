// SPDX-License-Identifier: Apache-2.0
// y7send's dialog in each language, chosen as its --lang chooses it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>
#include <string>

#include "sender/y7send/send_dialog.h"
#include "translations/translators.h"

namespace zelta::sender {
namespace {

// Its show does nothing, so the dialog can be built without any message box appearing.
class NoBoxes final : public MessageBoxes {
 public:
  void show(QWidget*, const std::string&, const std::string&) override {}
};

// One QApplication for the whole process, created on first use. Its argc and argv are static
// because Qt needs them to outlive the application.
QApplication& application() {
  static int argc = 1;
  static char name[] = "y7send";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

class Y7sendLanguage : public ::testing::TestWithParam<const char*> {
 protected:
  // Removes what the run installed, so the next language starts with no translator.
  void TearDown() override { translations::remove_translations(application()); }
};

TEST_P(Y7sendLanguage, Dialog) {
  std::string program = "y7send", option = "--lang", value = GetParam(), file = "motor";
  char* argv[] = {program.data(), option.data(), value.data(), file.data(), nullptr};
  int argc = 4;
  // take_language_option removes --lang and its value from argv and lowers argc to 2. That leaves
  // argv[1] as the file name.
  const translations::LanguageOption language = translations::take_language_option(argc, argv);
  ASSERT_TRUE(language.ok);
  ASSERT_EQ(argc, 2);
  const char* bin = std::getenv("ZELTA_BIN_DIR");
  // ZELTA_BIN_DIR gives the folder passed to install_translations; without it, the current folder
  // is used.
  ASSERT_TRUE(translations::install_translations(application(), *translations::option_language(language.value),
                                                 bin ? bin : ".", "y7send"));
  const bool english = language.value == "en";
  ProtocolState state;
  NoBoxes boxes;
  const SendDialog dialog(state, argv[1], boxes);
  const struct {
    int id;
    const char* english;
    const char* russian;
  } buttons[] = {{kIdSend, "Send", "Отправить"}, {kIdBack, "Close", "Вернуться"}};
  for (const auto& b : buttons) {
    // Widgets are found by an object name of "id" followed by their numeric id.
    const QPushButton* button = dialog.findChild<QPushButton*>(QStringLiteral("id%1").arg(b.id));
    ASSERT_NE(button, nullptr) << b.id;
    EXPECT_EQ(button->text().toStdString(), english ? b.english : b.russian) << b.id;
  }
  const QLineEdit* address = dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(kIdAddress));
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->toolTip().toStdString(),
            english ? "192.168.0.10 or the controller's name; another port after a colon: 192.168.0.10:1974"
                    : "192.168.0.10 или имя контроллера; другой порт через двоеточие: 192.168.0.10:1974");
  // The file name is no text to translate.
  EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("id%1").arg(kIdAlgorithm))->text(), QStringLiteral("motor"));
}

INSTANTIATE_TEST_SUITE_P(Languages, Y7sendLanguage, ::testing::Values("en", "ru"));

}  // namespace
}  // namespace zelta::sender
