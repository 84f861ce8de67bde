// SPDX-License-Identifier: Apache-2.0
// The oscillograph's pop-up menu in the language of its host: English after
// the host installed English, its own Russian after the host chose Russian.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <cstdlib>
#include <memory>
#include <string>

#include "qt_app.h"
#include "scope/window/create_window.h"
#include "scope/window/menu_ids.h"
#include "scope/window/scope_window.h"
#include "translations/translators.h"

namespace zelta::scope {
namespace {

// Gives the folder passed to install_translations as the place of the catalogues: the
// ZELTA_BIN_DIR environment variable when it is set, otherwise the current directory.
std::string bin_dir() {
  const char* bin = std::getenv("ZELTA_BIN_DIR");
  return bin ? bin : ".";
}

// Messages whose stop does nothing, so a failed window creation reports nowhere and the test goes
// on to its own assertions.
class SilentMessages : public Messages {
 public:
  void stop(QWidget*, const QString&) override {}
};

class ScopeLanguage : public ::testing::TestWithParam<translations::Language> {
 protected:
  void SetUp() override { testing_support::qt_app(); }
  // The translations are removed after each case, so the next language starts without the previous
  // one's catalogue installed.
  void TearDown() override { translations::remove_translations(*QCoreApplication::instance()); }
};

TEST_P(ScopeLanguage, PopUpMenuFollowsTheHost) {
  // Only the english parameter expects the English texts; every other value expects the Russian
  // ones.
  const bool english = GetParam() == translations::Language::english;
  // The host's catalogue; the window adds its own when it is made.
  ASSERT_TRUE(translations::install_translations(*QCoreApplication::instance(), GetParam(), bin_dir(), "zelta"));
  Oscillograph model;
  SilentMessages messages;
  const std::unique_ptr<ScopeWindow> window(create_scope_window(model, nullptr, messages));
  ASSERT_NE(window, nullptr);
  const struct {
    int id;
    const char* english;
    const char* russian;
  } items[] = {
      {kIdCursor, "Show Cursor", "Выводить курсор"},
      {kIdRecordToFile, "Record to File", "Записывать в файл"},
      {kIdChannels, "Channel Settings...", "Параметры каналов"},
      {kIdRecording, "Recording Settings...", "Параметры записи в файл"},
      {kIdGeneral, "General Settings...", "Общие параметры"},
  };
  for (const auto& item : items) {
    // Each action is found by the object name id_name gives its menu id, not by its place in the
    // menu, so reordering the items does not change which one is checked.
    const QAction* action = window->menu().findChild<QAction*>(id_name(item.id));
    ASSERT_NE(action, nullptr) << item.id;
    EXPECT_EQ(action->text().toStdString(), english ? item.english : item.russian) << item.id;
  }
}

// The suite runs once with English and once with Russian installed as the host's language.
INSTANTIATE_TEST_SUITE_P(Languages, ScopeLanguage,
                         ::testing::Values(translations::Language::english, translations::Language::russian));

}  // namespace
}  // namespace zelta::scope
