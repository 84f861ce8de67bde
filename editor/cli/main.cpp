// SPDX-License-Identifier: Apache-2.0
// zelta-cli: runs the editor's own code without a window.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/cli/cli_support.h"
#include "editor/cli/commands.h"
#include "platform/file_size_signal.h"
#include "platform/version.h"

namespace {

using zelta::editor::cli::kExitOk;
using zelta::editor::cli::kExitUsage;

// One row of the dispatch table: RUN gets only the arguments after the command's name and returns
// the exit status main passes on.
struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
  const char* usage;  // the arguments after the name
  // Printed under the usage line; a second line of text starts with a line break and a six-space
  // indent, as the entries show.
  const char* what;
};

// One line per command; a new command is one more entry.
constexpr Command kCommands[] = {
    {"resave", zelta::editor::cli::resave_command, "[-L LIBDIR]... IN OUT",
     "load IN as the editor does (warnings on standard error) and save it to OUT"},
    {"signals", zelta::editor::cli::signals_command, "[-L LIBDIR]... FILE",
     "print the signal list published after loading FILE: index,name,type"},
    {"layout", zelta::editor::cli::layout_command, "[-L LIBDIR]... [-s CELL] FILE",
     "lay out and route FILE as the view does (cell size 4..50, default 16); one line\n"
     "      per element \"element KIND INDEX X Y W H\", then per link \"link INDEX SINK_X\n"
     "      SINK_Y SOURCE_X SOURCE_Y SOURCE_ID ROUTED RELAXED TYPE_ERROR MOVES\""},
    {"export", zelta::editor::cli::exchange_export_command, "[-L LIBDIR]... [-s CELL] [--grid] -o OUT FILE",
     "draw FILE into OUT: .png the clipboard bitmap, .svg the same as vector\n"
     "      graphics, .pdf the printed page (A4 landscape); .xml writes FILE and the\n"
     "      block types it places as a PLCopen XML (TC6 2.01) project"},
    {"import", zelta::editor::cli::import_command, "[-o DIR] [-L LIBDIR]... FILE.xml",
     "write each FBD POU of a PLCopen XML project as DIR/NAME.y7 (default DIR .);\n"
     "      one line per POU: written, or skipped and why. Block types not in the\n"
     "      file are looked up in the built-in set and the -L directories"},
};

// Help goes to stdout and returns kExitOk; a bad command line sends the same text to stderr.
void print_usage(std::FILE* out) {
  std::fprintf(out, "usage:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  zelta-cli %s %s\n      %s\n", c.name, c.usage, c.what);
  std::fprintf(out,
               "  zelta-cli -h | --version\n"
               "Block types are looked up in the built-in set, each -L directory in order, the\n"
               "[LIBPATH] directories of Zelta.cfg (the user's in $XDG_CONFIG_HOME/zelta, else the\n"
               "editor's), the programs' own directory, then the folder of the scheme.\n"
               "Exit status: 0 done; 1 failed, or a block type was not found (its blocks are left\n"
               "out of what is written or shown), or import wrote no POU; 2 bad command line.\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Called first, before any command runs, so it applies to everything a command writes.
  zelta::platform::ignore_file_size_signal();
  // -h, --help and --version count only as the first argument; after a command name they go to
  // that command's own parser.
  if (argc >= 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    print_usage(stdout);
    return kExitOk;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("zelta-cli %s\n", zelta::kVersion);
    return kExitOk;
  }
  // Exact, case-sensitive match against each name in table order; the first match runs.
  if (argc >= 2) {
    for (const Command& c : kCommands) {
      if (std::strcmp(argv[1], c.name) != 0) continue;
      // For "zelta-cli resave a.y7 b.y7" the command receives {"a.y7", "b.y7"}.
      const int status = c.run(std::vector<std::string>(argv + 2, argv + argc));
      // Usage is added only for kExitUsage; other failures have already printed their own
      // messages.
      if (status == kExitUsage) print_usage(stderr);
      return status;
    }
  }
  // No arguments at all, or a first word that is no command.
  print_usage(stderr);
  return kExitUsage;
}
