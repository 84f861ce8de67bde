// SPDX-License-Identifier: Apache-2.0
// The editor's configuration file Zelta.cfg: library directories, debug
// modules and their last choices, external programs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/user_messages.h"

namespace zelta::editor {

constexpr char kConfigFileName[] = "Zelta.cfg";

struct Config {
  // External programs: entry i of both lists belongs together.
  std::vector<std::string> program_names;
  std::vector<std::string> program_commands;
  std::vector<std::string> debug_modules;
  std::vector<std::string> recent_parameters;  // newest first
  std::string script;
  std::string last_parameters;
  std::string last_module;
  std::vector<std::string> library_paths;
  // The window programs' language, "en" or "ru"; empty leaves it to the
  // locale.
  std::string language;

  bool operator==(const Config&) const = default;
};

// Puts extra debug parameters first in the recent list.
void remember_parameters(Config& config, const std::string& parameters);

// Section headers may hold spaces and any case; values keep theirs.
Config parse_config(std::string_view text);
// The file as the editor writes it.
std::string config_text(const Config& config);

// $XDG_CONFIG_HOME/zelta, else ~/.config/zelta.
std::string user_config_directory();

// Where the configuration is read from and written to: a Zelta.cfg in the
// user's directory wins over the program directory's.
struct ConfigPlaces {
  std::string program_directory;
  std::string user_directory;
};

// Where the programs of PROGRAM_DIRECTORY keep Zelta.cfg (beside them in a
// build tree, in the package's folder once installed) and the user's
// configuration directory. The editor and zelta-cli find it alike.
ConfigPlaces config_places(const std::string& program_directory);

// The same for the running program's directory.
ConfigPlaces default_config_places();

// The configuration from the first place that has the file; none when
// neither has.
std::optional<Config> find_config(const ConfigPlaces& places);

// The configuration; when neither place has the file, the missing-file
// message and an empty configuration.
Config read_config(const ConfigPlaces& places, UserMessages& messages);

// Writes the whole configuration atomically: back to the user's directory
// when it was read from there, else to the program directory when it can be
// written there, else to the user's directory. False when it could not be.
bool write_config(const Config& config, const ConfigPlaces& places);

}  // namespace zelta::editor
