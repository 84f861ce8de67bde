// SPDX-License-Identifier: Apache-2.0
#include "editor/document/config.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/text_lines.h"
#include "platform/atomic_file.h"
#include "platform/package_file.h"
#include "platform/program_path.h"

namespace zelta::editor {

namespace {

// Text read_config shows when no configuration file is found in either place.
constexpr char kMissingConfig[] =
    "ВНИМАНИЕ!\nОтсутствует конфигурационный файл \"Zelta.cfg\".\nБудут использоваться значения по умолчанию!";

// The section of the last header seen. Lines before any header fall under none and are ignored.
enum class Section { none, run_exe, dbg_dll, ip_addr, debugy7, libpath, language };

// Drops spaces and lowercases ASCII letters only, so headers and keys match regardless of case and
// spacing. Bytes from 0x80 up pass unchanged. Example: "[ Run_Exe ]" becomes "[run_exe]".
std::string normalised(std::string_view line) {
  std::string out;
  for (const char ch : line) {
    if (ch == ' ') continue;
    out += (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
  }
  return out;
}

// A prefix match, so text after the header still counts: "[LIBPATH] x" normalises to "[libpath]x",
// which starts with "[libpath]".
bool header_of(const std::string& key, Section& section) {
  static const std::pair<const char*, Section> kHeaders[] = {
      {"[run_exe]", Section::run_exe}, {"[dbg_dll]", Section::dbg_dll}, {"[ip_addr]", Section::ip_addr},
      {"[debugy7]", Section::debugy7}, {"[libpath]", Section::libpath}, {"[language]", Section::language}};
  for (const auto& [header, which] : kHeaders) {
    if (key.starts_with(header)) {
      section = which;
      return true;
    }
  }
  return false;
}

// The key is matched on its normalised form, but the value is cut from the raw line after the
// first '='. So "Script = a b" stores " a b" with its spaces. Unknown keys and lines without '='
// are ignored.
void take_debug_line(Config& config, std::string_view line, const std::string& key) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  const std::string value(line.substr(eq + 1));
  if (key.starts_with("script=")) {
    config.script = value;
  } else if (key.starts_with("lastip=")) {
    config.last_parameters = value;
  } else if (key.starts_with("lastdll=")) {
    config.last_module = value;
  }
}

// The name and the command are cut from the raw line at its first '=', keeping case and spaces. A
// line without '=' is skipped.
void take_line(Config& config, Section section, std::string_view line, const std::string& key) {
  switch (section) {
    case Section::none: break;
    case Section::run_exe: {
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) break;
      config.program_names.emplace_back(line.substr(0, eq));
      config.program_commands.emplace_back(line.substr(eq + 1));
      break;
    }
    case Section::dbg_dll: config.debug_modules.emplace_back(line); break;
    case Section::ip_addr: config.recent_parameters.emplace_back(line); break;
    case Section::libpath: config.library_paths.emplace_back(line); break;
    // One word; the last line of the section that holds one wins.
    case Section::language:
      // The normalised form is stored, so the language is kept lowercased and without spaces.
      if (!key.empty()) config.language = key;
      break;
    case Section::debugy7: take_debug_line(config, line, key); break;
  }
}

// The error_code overload reports any failure as false instead of throwing.
bool file_exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Avoids a doubled slash. An empty directory yields the bare file name.
std::string in_directory(const std::string& directory, const char* name) {
  return directory.empty() || directory.back() == '/' ? directory + name : directory + "/" + name;
}

}  // namespace

// Newest first. Duplicates are kept and nothing is dropped.
void remember_parameters(Config& config, const std::string& parameters) {
  config.recent_parameters.insert(config.recent_parameters.begin(), parameters);
}

Config parse_config(std::string_view text) {
  Config config;
  Section section = Section::none;
  // A file edited on Windows ends its lines with CR LF; split_lines drops the CR.
  for (const std::string_view line : split_lines(text)) {
    const std::string key = normalised(line);
    // Header lines set the section and are not passed on as content.
    if (header_of(key, section)) continue;
    take_line(config, section, line, key);
  }
  return config;
}

// Headers are written in uppercase, which parsing accepts because it matches on normalised text. A
// name with no command at the same index gets an empty command. The DEBUGY7 section is always
// written; LANGUAGE only when a language is set.
std::string config_text(const Config& config) {
  std::string out = "[RUN_EXE]\n";
  for (std::size_t i = 0; i < config.program_names.size(); ++i) {
    out +=
        config.program_names[i] + "=" + (i < config.program_commands.size() ? config.program_commands[i] : "") + "\n";
  }
  out += "[DBG_DLL]\n";
  for (const std::string& line : config.debug_modules) out += line + "\n";
  out += "[IP_ADDR]\n";
  for (const std::string& line : config.recent_parameters) out += line + "\n";
  out += "[DEBUGY7]\nScript=" + config.script + "\nLastIP=" + config.last_parameters +
         "\nLastDLL=" + config.last_module + "\n";
  out += "[LIBPATH]\n";
  for (const std::string& line : config.library_paths) out += line + "\n";
  if (!config.language.empty()) out += "[LANGUAGE]\n" + config.language + "\n";
  return out;
}

// Uses XDG_CONFIG_HOME when it is set and non-empty, otherwise HOME/.config. With HOME unset this
// gives "/.config/zelta".
std::string user_config_directory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/zelta";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.config/zelta";
}

// The program place is the directory of whatever path find_package_file returns.
ConfigPlaces config_places(const std::string& program_directory) {
  const std::string file = platform::find_package_file(program_directory, kConfigFileName);
  return {std::filesystem::path(file).parent_path().string(), user_config_directory()};
}

ConfigPlaces default_config_places() { return config_places(platform::program_directory()); }

// The user file wins. The program directory's file is read only when the user file cannot be read.
std::optional<Config> find_config(const ConfigPlaces& places) {
  std::string text;
  if (platform::read_regular_file(in_directory(places.user_directory, kConfigFileName), text) ||
      platform::read_regular_file(in_directory(places.program_directory, kConfigFileName), text)) {
    return parse_config(text);
  }
  return std::nullopt;
}

Config read_config(const ConfigPlaces& places, UserMessages& messages) {
  std::optional<Config> config = find_config(places);
  // Without a file, the user is told once and defaults are used.
  if (config) return std::move(*config);
  messages.show(kMissingConfig, MessageIcon::information);
  return Config{};
}

// Writes beside the program only while no user file exists and that write succeeds. Otherwise it
// writes the user file, creating its directory first. Once a user file exists, every later write
// goes there, and find_config reads it first.
bool write_config(const Config& config, const ConfigPlaces& places) {
  const std::string text = config_text(config);
  const std::string user_file = in_directory(places.user_directory, kConfigFileName);
  if (!file_exists(user_file) &&
      platform::write_file_atomically(in_directory(places.program_directory, kConfigFileName), text) ==
          platform::WriteStatus::ok) {
    return true;
  }
  std::error_code error;
  // Errors are ignored here; if the directory is still missing, the write below fails and its
  // status is returned.
  std::filesystem::create_directories(places.user_directory, error);
  return platform::write_file_atomically(user_file, text) == platform::WriteStatus::ok;
}

}  // namespace zelta::editor
