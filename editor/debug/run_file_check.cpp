// SPDX-License-Identifier: Apache-2.0
#include "editor/debug/run_file_check.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/y7_file.h"
#include "platform/atomic_file.h"
#include "platform/file_lookup.h"
#include "plugins/basra/basic_lexer.h"
#include "plugins/basra/script_file.h"
#include "plugins/runa/stimulus_file.h"

namespace zelta::editor {

namespace {

bool is_scheme_file(const std::string& load_name, const std::string& scheme_path) {
  // Inline names never match. The error_code overload makes a missing file or lookup failure
  // return false instead of throwing.
  if (is_inline_name(load_name)) return false;
  std::error_code error;
  return std::filesystem::equivalent(scheme_file_path(load_name), scheme_path, error);
}

// The extension of the file name, lower-cased; empty when it has none.
std::string extension_of(const std::string& file) {
  // Only the part after the last path separator is examined, e.g. "Dir/Test.VIS" gives ".vis", and
  // "a.b/c" gives an empty extension.
  const std::string name = platform::lower_file_name(file.substr(platform::file_name_start(file)));
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool read_file(const std::string& file, std::string& text) {
  return platform::read_regular_file(platform::find_file_ignoring_case(file), text);
}

bool stimulus_names(const std::string& file, const std::string& scheme_path) {
  std::string text;
  runa::StimulusFile stimulus;
  // True only when the file reads, parses as a stimulus file, and its scheme name plus ".Y7" is
  // the diagram itself.
  return read_file(file, text) && runa::parse_stimulus(text, stimulus) == runa::StimulusStatus::kOk &&
         is_scheme_file(stimulus.scheme + ".Y7", scheme_path);
}

bool script_names(const std::string& file, const std::string& scheme_path) {
  std::string bytes;
  if (!read_file(file, bytes)) return false;
  // True if any scheme name the script loads resolves to the diagram; a script that loads none
  // gives false.
  for (const std::string& name : script_scheme_names(std::move(bytes), file)) {
    if (is_scheme_file(name, scheme_path)) return true;
  }
  return false;
}

}  // namespace

bool loads_scheme(const std::string& file, const std::string& scheme_path) {
  const std::string extension = extension_of(file);
  // Stimulus and script files are matched by what they name; any other file must be the diagram
  // itself.
  if (extension == ".vis") return stimulus_names(file, scheme_path);
  if (extension == ".scr") return script_names(file, scheme_path);
  return is_scheme_file(file, scheme_path);
}

std::vector<std::string> script_scheme_names(std::string bytes, const std::string& script) {
  const std::string text = basra::prepare_script_text(std::move(bytes));
  // Moves POS past the next newline, or to the text's end when there is none.
  const auto next_line = [&](std::size_t& pos) {
    const std::size_t end = text.find('\n', pos);
    pos = end == std::string::npos ? text.size() : end + 1;
  };
  std::vector<std::string> names;
  std::size_t pos = 0;
  basra::Token token;
  while (pos < text.size()) {
    // An unclosed string: the rest of its line is skipped.
    if (basra::read_token(text, pos, token) != basra::LexResult::kOk) {
      next_line(pos);
      continue;
    }
    // A comment token skips the rest of its line, so words inside it are never read as statements.
    if (token.is(basra::kRem)) {
      next_line(pos);
    } else if (token.is(basra::kScheme)) {
      basra::Token name;
      // A file name that does not close is an error: no scheme is loaded.
      if (basra::read_token(text, pos, name) != basra::LexResult::kOk) {
        next_line(pos);
        continue;
      }
      // A quoted name is recorded as written; a scheme statement without a string records the
      // script's own path.
      names.push_back(name.kind == basra::TokenKind::kString ? name.text : script);
    }
  }
  return names;
}

}  // namespace zelta::editor
