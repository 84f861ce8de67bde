// SPDX-License-Identifier: Apache-2.0
// The language a window program speaks, from all the places that may name it.
#pragma once

#include <string>

#include "translations/language.h"

namespace zelta::translations {

// OPTION (the --lang value) when given, else the [language] line of the
// Zelta.cfg the editor reads from PROGRAM_DIRECTORY, else the locale.
Language program_language(const std::string& option, const std::string& program_directory);

}  // namespace zelta::translations
