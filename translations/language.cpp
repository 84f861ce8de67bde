// SPDX-License-Identifier: Apache-2.0
#include "translations/language.h"

#include <cstdlib>

namespace zelta::translations {

namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both give "", and chosen_language skips both.
  return value ? value : "";
}

constexpr std::string_view kOption = "--lang";

}  // namespace

LanguageSources environment_sources() {
  LanguageSources sources;
  sources.lc_all = variable("LC_ALL");
  sources.lc_messages = variable("LC_MESSAGES");
  sources.lang = variable("LANG");
  return sources;
}

Language chosen_language(const LanguageSources& sources) {
  for (const std::string* place :
       {&sources.option, &sources.config, &sources.lc_all, &sources.lc_messages, &sources.lang}) {
    if (place->empty()) continue;
    // "en", "en_US", "en_US.UTF-8", "en@quot": the language is the part
    // before the territory, code set and modifier.
    const std::string_view name = std::string_view(*place).substr(0, place->find_first_of("_.@"));
    // The first non-empty place decides alone: "de" or "C" gives Russian even when a later place
    // says "en".
    return name == "en" ? Language::english : Language::russian;
  }
  return Language::russian;
}

std::optional<Language> option_language(std::string_view value) {
  if (value == "en") return Language::english;
  if (value == "ru") return Language::russian;
  return std::nullopt;
}

LanguageOption take_language_option(int& argc, char** argv) {
  LanguageOption option;
  // Kept words are compacted in place from index 1, so argv[0] stays where it is.
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == kOption) {
      // A trailing "--lang" sets ok to false but leaves any value taken from an earlier "--lang".
      if (i + 1 == argc) {
        option.ok = false;
        continue;
      }
      option.value = argv[++i];
    } else if (word.starts_with(kOption) && word[kOption.size()] == '=') {
      option.value = word.substr(kOption.size() + 1);
    } else {
      argv[kept++] = argv[i];
      continue;
    }
    // With repeated options the last value is kept, but any invalid one leaves ok false.
    if (!option_language(option.value)) option.ok = false;
  }
  argc = kept;
  // The shortened argv keeps the null entry at argv[argc] that main's argv has.
  argv[argc] = nullptr;
  return option;
}

const char* language_code(Language language) { return language == Language::english ? "en" : "ru"; }

}  // namespace zelta::translations
