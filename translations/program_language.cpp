// SPDX-License-Identifier: Apache-2.0
#include "translations/program_language.h"

#include <optional>

#include "editor/document/config.h"

namespace zelta::translations {

Language program_language(const std::string& option, const std::string& program_directory) {
  LanguageSources sources = environment_sources();
  // The option goes into the highest-priority place that chosen_language checks. When no config is
  // found, config stays empty and the decision falls to the locale.
  sources.option = option;
  const std::optional<editor::Config> config = editor::find_config(editor::config_places(program_directory));
  if (config) sources.config = config->language;
  return chosen_language(sources);
}

}  // namespace zelta::translations
