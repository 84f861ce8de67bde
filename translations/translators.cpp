// SPDX-License-Identifier: Apache-2.0
#include "translations/translators.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QVariant>

#include "platform/package_file.h"

namespace zelta::translations {

namespace {

// The application properties a host leaves its language and its folder in.
constexpr char kLanguageProperty[] = "zeltaLanguage";
constexpr char kProgramDirectoryProperty[] = "zeltaProgramDirectory";
// Every translator installed here carries this name, "<catalogue>" after it.
const QString kTranslatorPrefix = QStringLiteral("zelta-translator-");

bool install(QCoreApplication& app, const QString& file, std::string_view catalogue) {
  const QString name = kTranslatorPrefix + QString::fromUtf8(catalogue.data(), qsizetype(catalogue.size()));
  // A translator of this name already on the app counts as success with nothing loaded, which
  // makes each catalogue install only once per application.
  if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly)) return true;
  // The app is the parent and owns the translator; when loading fails it is deleted at once, so no
  // unloaded translator keeps the name.
  auto* translator = new QTranslator(&app);
  translator->setObjectName(name);
  if (!translator->load(file)) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

bool install_catalogue(QCoreApplication& app, Language language, const std::string& program_directory,
                       std::string_view catalogue) {
  // Russian needs no catalogue: the call succeeds without looking for any file.
  if (language == Language::russian) return true;
  // For catalogue "editor" in English, the relative name is "translations/editor_en.qm".
  const std::string file = platform::find_package_file(
      program_directory, "translations/" + std::string(catalogue) + "_" + language_code(language) + ".qm");
  return install(app, QString::fromStdString(file), catalogue);
}

}  // namespace

bool install_translations(QCoreApplication& app, Language language, const std::string& program_directory,
                          std::string_view catalogue) {
  // These properties are set before anything is installed, so plug-ins read them even if the
  // program's own catalogue turns out to be missing.
  app.setProperty(kLanguageProperty, QString::fromLatin1(language_code(language)));
  app.setProperty(kProgramDirectoryProperty, QString::fromStdString(program_directory));
  // This file is sought for Russian too, as qtbase_ru.qm. Its result is ignored, so a missing file
  // does not change the return value.
  const QString qt_file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") +
                          QString::fromLatin1(language_code(language)) + QStringLiteral(".qm");
  // Without Qt's own the program's dialogs are still whole: Qt speaks English.
  install(app, qt_file, "qtbase");
  return install_catalogue(app, language, program_directory, catalogue);
}

bool install_plugin_translation(QCoreApplication& app, std::string_view catalogue) {
  // An unset property reads as an empty string, which is not "en". A plug-in in an app where
  // install_translations never ran therefore gets Russian, and the call returns true.
  const bool english = app.property(kLanguageProperty).toString() == QLatin1String(language_code(Language::english));
  const std::string program_directory = app.property(kProgramDirectoryProperty).toString().toStdString();
  return install_catalogue(app, english ? Language::english : Language::russian, program_directory, catalogue);
}

void remove_translations(QCoreApplication& app) {
  // The list is taken before the loop, so deleting translators inside it does not disturb the
  // iteration. Translators without the prefix stay installed.
  for (QTranslator* translator : app.findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
    if (!translator->objectName().startsWith(kTranslatorPrefix)) continue;
    QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  // Clearing the properties means a later install_plugin_translation falls back to Russian until
  // install_translations runs again.
  app.setProperty(kLanguageProperty, QVariant());
  app.setProperty(kProgramDirectoryProperty, QVariant());
}

}  // namespace zelta::translations
