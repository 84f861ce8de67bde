// SPDX-License-Identifier: Apache-2.0
// The block types the editor offers: the built-in ones, the library folders'
// and the project's, the schemes of the folder of the scheme the editor was
// started with. The project's types are read after the library as the third
// source of the insert-block dialog, so a scheme that places its neighbours'
// types opens with them.
#pragma once

#include <string>
#include <vector>

#include "editor/document/config.h"
#include "editor/document/prototype_table.h"
#include "editor/document/user_messages.h"

namespace zelta::editor {

// The folders whose schemes are the library's types, in the order they are
// read: the configuration's, then the program's own.
std::vector<std::string> library_folders(const Config& config, const std::string& program_directory);

// The folder of SCHEME_PATH ("." when it names none).
std::string project_folder(const std::string& scheme_path);

// Adds the types of the folder of SCHEME_PATH after the library's; the
// library's last slot stays where it was.
void add_project_types(PrototypeTable& table, const std::string& scheme_path, UserMessages& messages);

// Fills TABLE as the editor starts: the built-in types, the library folders,
// then the project's types when PROJECT_SCHEME is not empty.
void build_block_types(PrototypeTable& table, const Config& config, const std::string& program_directory,
                       const std::string& project_scheme, UserMessages& messages);

}  // namespace zelta::editor
