// SPDX-License-Identifier: Apache-2.0
#include "editor/document/project_types.h"

#include "editor/document/library.h"

namespace zelta::editor {

std::vector<std::string> library_folders(const Config& config, const std::string& program_directory) {
  std::vector<std::string> folders = config.library_paths;
  // The program's directory is scanned last, so a configured folder's type wins a name clash.
  folders.push_back(program_directory);
  return folders;
}

std::string project_folder(const std::string& scheme_path) {
  const std::size_t slash = scheme_path.find_last_of("/\\");
  // "dir/x.y7" gives "dir" and "x.y7" gives ".". A slash at position 0 keeps "/" rather than an
  // empty folder.
  return slash == std::string::npos ? "." : scheme_path.substr(0, slash == 0 ? 1 : slash);
}

void add_project_types(PrototypeTable& table, const std::string& scheme_path, UserMessages& messages) {
  const int library_last = table.last_filled;
  scan_library_directory(table, project_folder(scheme_path), messages);
  // A later scan starts at last_filled + 1, so it writes over the slots the project's types took.
  table.last_filled = library_last;
}

void build_block_types(PrototypeTable& table, const Config& config, const std::string& program_directory,
                       const std::string& project_scheme, UserMessages& messages) {
  build_prototype_table(table, library_folders(config, program_directory), messages);
  // Without a project scheme, only the built-ins and library folders are loaded.
  if (!project_scheme.empty()) add_project_types(table, project_scheme, messages);
}

}  // namespace zelta::editor
