// SPDX-License-Identifier: Apache-2.0
// The translators of a window program and of the plug-ins it hosts.
#pragma once

#include <string>
#include <string_view>

#include "translations/language.h"

class QCoreApplication;

namespace zelta::translations {

// Installs into APP, for LANGUAGE, Qt's own translations and, for English,
// the program's catalogue CATALOGUE_en.qm, found in translations/ like the
// other package files of PROGRAM_DIRECTORY. The language and the folder are
// left on APP for the plug-ins. False when the program's catalogue was wanted and not found:
// the program then speaks Russian.
bool install_translations(QCoreApplication& app, Language language, const std::string& program_directory,
                          std::string_view catalogue);

// A plug-in's catalogue, in the language its host installed and from where
// the host found its own; once per application. False when it was wanted and
// not found.
bool install_plugin_translation(QCoreApplication& app, std::string_view catalogue);

// Takes out every translator installed above (a test changing languages).
void remove_translations(QCoreApplication& app);

}  // namespace zelta::translations
