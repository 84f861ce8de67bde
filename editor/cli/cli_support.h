// SPDX-License-Identifier: Apache-2.0
// What every zelta-cli command shares: its arguments, messages printed to
// standard error, and the block library built as the editor builds it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "editor/document/document.h"
#include "editor/document/prototype_table.h"
#include "editor/document/user_messages.h"
#include "platform/exit_status.h"

namespace zelta::editor::cli {

// Exit statuses of every command.
using zelta::kExitFailure;
using zelta::kExitOk;
using zelta::kExitUsage;

// Prints each message to standard error as one "warning: " line; answers
// every question with Cancel, so nothing is deleted without a user.
class PrintedMessages : public UserMessages {
 public:
  void show(const std::string& text, MessageIcon icon) override;
  bool confirm(const std::string& text, MessageIcon icon) override;
};

// A command's arguments.
struct CommandLine {
  std::vector<std::string> library_dirs;  // -L DIR, in order
  std::vector<std::string> files;         // the rest, in order
  std::string out;                        // -o OUT
  std::optional<int> cell;                // -s CELL
  bool grid = false;                      // --grid
};

// The options a command takes besides -L.
struct AcceptedOptions {
  bool out = false;
  bool cell = false;
  bool grid = false;
};

// Reads ARGS as getopt_long does: options before, among or after the files,
// a value apart or joined ("-L lib", "-Llib", "-s16", "--library=lib").
// False for an option the command does not take, an option without its
// value, a cell size that is no number, or -o given twice.
bool parse_command_line(const std::vector<std::string>& args, AcceptedOptions accepted, CommandLine& line);

// The folder part of PATH ("." when it has none).
std::string folder_of(const std::string& path);

// Loads PATH into DOC as the editor does; when it cannot be read, says why on
// standard error and returns false. MISSING gets the block types its blocks
// name that DOC's library lacks, each once: the load leaves those blocks out.
bool load_scheme(Document& doc, const std::string& path, std::vector<std::string>& missing);

// The status of a command that did its work on PATH: kExitOk, or kExitFailure
// after naming the MISSING block types on standard error.
int missing_types_status(const std::string& path, const std::vector<std::string>& missing);

// The built-in types, each "-L" directory, the library directories of the
// editor's Zelta.cfg and the programs' own directory, as the editor reads
// them, then the folder of the scheme.
void build_library(PrototypeTable& table, const CommandLine& line, const std::string& scheme_path,
                   UserMessages& messages);

}  // namespace zelta::editor::cli
