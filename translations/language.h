// SPDX-License-Identifier: Apache-2.0
// Which language the window programs speak: Russian, their own, or English
// from the translations installed beside the block library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zelta::translations {

enum class Language { russian, english };

// The places a language may be named, first wins: the --lang option, the
// [language] line of Zelta.cfg, then the locale as POSIX orders it (LC_ALL,
// LC_MESSAGES, LANG). An empty place says nothing.
struct LanguageSources {
  std::string option;
  std::string config;
  std::string lc_all;
  std::string lc_messages;
  std::string lang;
};

// The locale variables of the environment, the other places empty.
LanguageSources environment_sources();

// English when the first place that says something names English ("en",
// "en_GB.UTF-8"); Russian otherwise, also for C, POSIX and languages with no
// translation.
Language chosen_language(const LanguageSources& sources);

// The language an option value names: "en" or "ru", nothing else.
std::optional<Language> option_language(std::string_view value);

// "--lang VALUE" or "--lang=VALUE" taken out of ARGV, so that the program
// sees its other arguments as before. Value is empty when there was none;
// ok is false when the option has no value or names neither en nor ru.
struct LanguageOption {
  bool ok = true;
  std::string value;
};
LanguageOption take_language_option(int& argc, char** argv);

// The suffix of the catalogue files of a language: "en" or "ru".
const char* language_code(Language language);

}  // namespace zelta::translations
