// SPDX-License-Identifier: Apache-2.0
#include "editor/cli/cli_support.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/code_page.h"
#include "editor/document/config.h"
#include "editor/document/library.h"
#include "editor/document/project_types.h"
#include "editor/document/scheme_file.h"
#include "platform/argument_vector.h"
#include "platform/file_lookup.h"
#include "platform/program_path.h"

namespace zelta::editor::cli {

// Newlines become blanks so each message is exactly one "warning:" line on standard error. The
// icon is not used.
void PrintedMessages::show(const std::string& text, MessageIcon) {
  std::string line = text;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::fprintf(stderr, "warning: %s\n", line.c_str());
}

// Every question is printed as a warning and answered no, so a command-line run never goes ahead
// on a confirmation.
bool PrintedMessages::confirm(const std::string& text, MessageIcon icon) {
  show(text, icon);
  return false;
}

bool parse_command_line(const std::vector<std::string>& args, AcceptedOptions accepted, CommandLine& line) {
  platform::ArgumentVector vector("zelta-cli", args);
  // 256 lies outside the range of any character, so --grid cannot collide with a short option.
  enum { kGrid = 256 };
  static const option kLong[] = {{"library", required_argument, nullptr, 'L'},
                                 {"output", required_argument, nullptr, 'o'},
                                 {"grid", no_argument, nullptr, kGrid},
                                 {nullptr, 0, nullptr, 0}};
  opterr = 0;  // a wrong line is answered with the usage
  bool out_given = false;
  for (int c; (c = getopt_long(vector.argc(), vector.argv(), "L:o:s:", kLong, nullptr)) != -1;) {
    switch (c) {
      case 'L': line.library_dirs.push_back(optarg); break;
      case 'o':
        // -o is refused both by commands that take no output and when it is given a second time.
        if (!accepted.out || out_given) return false;
        line.out = optarg;
        out_given = true;
        break;
      case 's': {
        if (!accepted.cell) return false;
        const std::string_view text(optarg);
        int cell = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cell);
        // The whole argument must be a decimal int: "12" and "-3" pass, while "", "12x" and
        // "99999999999" fail.
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
        line.cell = cell;
        break;
      }
      case kGrid:
        if (!accepted.grid) return false;
        line.grid = true;
        break;
      default: return false;
    }
  }
  // Operands are collected only after every option has been accepted. They are not checked here.
  line.files = vector.operands();
  return true;
}

std::string folder_of(const std::string& path) {
  const std::size_t start = platform::file_name_start(path);
  // "pump.y7" gives "." and "dir/pump.y7" gives "dir/", with the separator kept.
  return start == 0 ? "." : path.substr(0, start);
}

bool load_scheme(Document& doc, const std::string& path, std::vector<std::string>& missing) {
  missing.clear();
  Scheme as_stored;
  // The file is read as stored, before the document load, to list block types missing from the
  // prototypes. Each type appears once, in order of first use. A file that cannot be read here
  // leaves the list empty.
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
  // Only a file that cannot be opened gets a more specific reason. The error_code overloads make
  // the filesystem checks report failure without throwing.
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
  // Type names are converted from code page 1251 to UTF-8 for the terminal and joined with ", ".
  for (const std::string& type : missing) names += (names.empty() ? "" : ", ") + cp1251_to_utf8(type);
  std::fprintf(stderr,
               "zelta-cli: %s: no block type %s in the library (-L or [LIBPATH] of Zelta.cfg); "
               "their blocks were left out\n",
               path.c_str(), names.c_str());
  return kExitFailure;
}

void build_library(PrototypeTable& table, const CommandLine& line, const std::string& scheme_path,
                   UserMessages& messages) {
  const std::string program_directory = platform::program_directory();
  const Config config = read_config(config_places(program_directory), messages);
  std::vector<std::string> dirs = line.library_dirs;
  // Folders are gathered in this order: -L folders as given, then the folders from the
  // configuration, then the scheme's own folder.
  for (const std::string& folder : library_folders(config, program_directory)) dirs.push_back(folder);
  dirs.push_back(folder_of(scheme_path));
  build_prototype_table(table, dirs, messages);
}

}  // namespace zelta::editor::cli
