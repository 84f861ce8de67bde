// SPDX-License-Identifier: Apache-2.0
// Model texts composed from templates, translated with the pieces kept, with
// the editor's English catalogue installed and without it.
#include "translations/filled_text.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <array>
#include <cstdlib>
#include <string>

#include "translations/translators.h"

namespace zelta::translations {
namespace {

constexpr std::array kTemplates = {
    "Блок %s будет удалён из диаграммы!",   "Блок %s типа %s будет удалён из диаграммы!",
    "Вход %s будет удалён из диаграммы!",   "... и ещё %s элементов",
    "ВНИМАНИЕ!\nОшибка в формате файла %s", "Нет связи с контроллером !",
};

QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "language_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

std::string bin_dir() {
  const char* dir = std::getenv("ZELTA_BIN_DIR");
  return dir ? dir : "";
}

std::string filled(const char* text) {
  return translated_filled("Messages", kTemplates, QString::fromUtf8(text)).toStdString();
}

std::string translated(const char* source) { return QCoreApplication::translate("Scope", source).toStdString(); }

const struct {
  const char* text;
  const char* english;
} kCases[] = {
    {"Блок PUMP типа MOTOR будет удалён из диаграммы!", "Block PUMP of type MOTOR will be deleted from the diagram!"},
    {"Блок ADD будет удалён из диаграммы!", "Block ADD will be deleted from the diagram!"},
    {"ВНИМАНИЕ!\nОшибка в формате файла /tmp/a b.y7", "WARNING!\nThe file /tmp/a b.y7 is not in the expected format"},
    {"Нет связи с контроллером !", "No connection to the controller!"},
    // A group question: each line on its own, the count kept.
    {"Вход X будет удалён из диаграммы!\nБлок P типа T будет удалён из диаграммы!\n... и ещё 249 элементов",
     "Input X will be deleted from the diagram!\nBlock P of type T will be deleted from the diagram!\n... and 249 "
     "more"},
    // Names are not templates: a name that looks like one stays.
    {"Вход %s будет удалён из диаграммы!", "Input %s will be deleted from the diagram!"},
    // What no template covers stays as it is, line by line.
    {"Something else\nНет связи с контроллером !", "Something else\nNo connection to the controller!"},
    {"Нет связи с контроллером !!", "Нет связи с контроллером !!"},
    {"", ""},
};

TEST(FilledText, WithoutTranslationNothingChanges) {
  QCoreApplication& app = application();
  remove_translations(app);
  for (const auto& c : kCases) EXPECT_EQ(filled(c.text), c.text);
}

TEST(FilledText, EnglishKeepsThePiecesInOrder) {
  QCoreApplication& app = application();
  ASSERT_TRUE(install_translations(app, Language::english, bin_dir(), "zelta"));
  for (const auto& c : kCases) EXPECT_EQ(filled(c.text), c.english) << c.text;
  remove_translations(app);
  EXPECT_EQ(filled(kCases[0].text), kCases[0].text);
}

TEST(FilledText, PluginsFollowTheHostsLanguage) {
  QCoreApplication& app = application();
  remove_translations(app);
  ASSERT_TRUE(install_translations(app, Language::russian, bin_dir(), "zelta"));
  ASSERT_TRUE(install_plugin_translation(app, "scope"));
  EXPECT_EQ(translated("Общие параметры"), "Общие параметры");
  remove_translations(app);
  ASSERT_TRUE(install_translations(app, Language::english, bin_dir(), "zelta"));
  ASSERT_TRUE(install_plugin_translation(app, "scope"));
  EXPECT_EQ(translated("Общие параметры"), "General Settings...");
  remove_translations(app);
  EXPECT_EQ(translated("Общие параметры"), "Общие параметры");
  // A catalogue that is not there is said to be missing.
  EXPECT_FALSE(install_translations(app, Language::english, bin_dir(), "no_such_program"));
  remove_translations(app);
}

}  // namespace
}  // namespace zelta::translations
