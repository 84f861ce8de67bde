// SPDX-License-Identifier: Apache-2.0
#include "boolexpr/model/scheme_output.h"

#include "boolexpr/model/scheme_layout.h"
#include "boolexpr/model/translation.h"
#include "core/code_page.h"

namespace zelta::bxe {

std::optional<std::string> write_translation(const Algorithm& algorithm, const std::string& algorithm_path,
                                             const std::string& directory, const view::TextMeasure& measure,
                                             std::vector<Message>& messages) {
  // File names are UTF-8 here; the scheme's own name is a code page 1251
  // name like every other.
  const std::string stem = scheme_name_of(algorithm_path);
  Translation translation = translate(algorithm, utf8_to_cp1251(stem).value_or(stem));
  if (translation.ok) lay_out(translation, measure);
  messages = translation.messages;
  if (!translation.ok) return std::nullopt;
  const std::string path = scheme_path_of(algorithm_path, directory);
  if (!write_scheme(path, translation.scheme)) {
    messages.push_back(Message{"Error", "Не удаётся записать файл " + path, MessageIcon::kStop});
    return std::nullopt;
  }
  return path;
}

}  // namespace zelta::bxe
