// SPDX-License-Identifier: Apache-2.0
// The per-scheme channel file (".osc") next to the scheme file.
#pragma once

#include <string>
#include <string_view>

#include "scope/model/configuration.h"

namespace zelta::scope {

// The scheme path with its extension replaced by "osc", or ".osc" appended
// when the last "." is not in the file name.
std::string configuration_file_name(std::string_view scheme_path);

// The same rule for any extension ("sg2" for the default signal file).
std::string with_extension(std::string_view path, std::string_view extension);

// The bytes of the file.
std::string encode_configuration(const Configuration& configuration);

// Reads the bytes into the configuration; false (and an empty configuration
// with no selection) when they are not a whole channel file.
bool decode_configuration(std::string_view bytes, Configuration& configuration);

// Load and save of the file; both clear the dirty flag when they succeed.
// Saving writes only a dirty configuration, atomically: a failed write keeps
// the previous file.
bool load_configuration(const std::string& path, Configuration& configuration);
bool save_configuration(const std::string& path, Configuration& configuration);

}  // namespace zelta::scope
