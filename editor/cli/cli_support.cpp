#include "editor/cli/cli_support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/code_page.h"
#include "editor/document/config.h"
#include "editor/document/library.h"
#include "editor/document/scheme_file.h"
#include "editor/document/project_types.h"
#include "platform/file_lookup.h"
#include "platform/program_path.h"

namespace zelta::editor::cli {

void PrintedMessages::show(const std::string& text, MessageIcon) {
  std::string line = text;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::fprintf(stderr, "warning: %s\n", line.c_str());
}

bool PrintedMessages::confirm(const std::string& text, MessageIcon icon) {
  show(text, icon);
  return false;
}

bool parse_command_line(const std::vector<std::string>& args, CommandLine& line) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-L") {
      if (i + 1 >= args.size()) return false;
      line.library_dirs.push_back(args[++i]);
    } else if (args[i].size() > 2 && args[i].starts_with("-L")) {
      line.library_dirs.push_back(args[i].substr(2));
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      return false;
    } else {
      line.files.push_back(args[i]);
    }
  }
  return true;
}

std::string folder_of(const std::string& path) {
  const std::size_t start = platform::file_name_start(path);
  return start == 0 ? "." : path.substr(0, start);
}

bool load_scheme(Document& doc, const std::string& path, std::vector<std::string>& missing) {
  missing.clear();
  Scheme as_stored;
  if (read_scheme_file(path, as_stored) == FileRead::ok) {
    for (const Block& block : as_stored.blocks) {
      const std::string type = as_stored.name(block.type);
      if (doc.prototypes.find(type) < 0 && std::find(missing.begin(), missing.end(), type) == missing.end())
        missing.push_back(type);
    }
  }
  FileRead result = FileRead::ok;
  if (doc.load(path, &result)) return true;
  std::error_code error;
  const char* why = "it is not a Y7 file, or it is cut short or damaged";
  if (result == FileRead::cannot_open) {
    why = std::filesystem::is_directory(path, error) ? "it is a folder"
          : std::filesystem::exists(path, error)     ? "it cannot be read"
                                                     : "there is no such file";
  }
  std::fprintf(stderr, "zelta-cli: cannot load %s: %s\n", path.c_str(), why);
  return false;
}

int missing_types_status(const std::string& path, const std::vector<std::string>& missing) {
  if (missing.empty()) return kExitOk;
  std::string names;
  for (const std::string& type : missing) names += (names.empty() ? "" : ", ") + cp1251_to_utf8(type);
  std::fprintf(stderr,
               "zelta-cli: %s: no block type %s in the library (-L or [LIBPATH] of Zelta.cfg); "
               "their blocks were left out\n",
               path.c_str(), names.c_str());
  return kExitFailed;
}

void build_library(PrototypeTable& table, const CommandLine& line, const std::string& scheme_path,
                   UserMessages& messages) {
  const std::string program_directory = platform::program_directory();
  const Config config = read_config(config_places(program_directory), messages);
  std::vector<std::string> dirs = line.library_dirs;
  for (const std::string& folder : library_folders(config, program_directory)) dirs.push_back(folder);
  dirs.push_back(folder_of(scheme_path));
  build_prototype_table(table, dirs, messages);
}

}  // namespace zelta::editor::cli
