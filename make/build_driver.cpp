// SPDX-License-Identifier: Apache-2.0
#include "make/build_driver.h"

#include "core/text_list.h"
#include "make/project_file.h"
#include "platform/atomic_file.h"
#include "platform/command_interpreter.h"
#include "platform/file_lookup.h"
#include "platform/version.h"

namespace zelta::make {

namespace {

constexpr const char* kBanner =
    "\nY7 MAKE v1.0.1 (c) Norvath, 2001-2025\n"
    "Norvath: the Zelta FBD toolset\n"
    "Written by the Zelta developers\n"
    "\n";

constexpr const char* kUsage =
    "Usage:\tY7MAKE PROJECT.B [options]\n\n"
    "\toptions :\n\n"
    "\tsee Y7COMP\n"
    "\n";

// Scheme files are found as Windows finds them: ignoring case.
bool file_exists(const std::string& name) {
  std::string bytes;
  return platform::read_regular_file(platform::find_file_ignoring_case(name), bytes);
}

bool asks_for_help(const std::string& argument) { return argument == "-h" || argument == "--help"; }

}  // namespace

std::string common_command(const std::vector<std::string>& options, const std::vector<std::string>& include_paths) {
  // Every word is quoted for the interpreter: names come from the project
  // file and the command line, and must reach y7comp as they are.
  std::string command = "y7comp ";
  for (std::size_t i = 0; i < options.size(); ++i) command += (i > 0 ? " " : "") + platform::shell_word(options[i]);
  for (const std::string& path : include_paths) command += " " + platform::shell_word("-I" + path);
  return command;
}

int run_y7make(const std::vector<std::string>& arguments, std::ostream& console) {
  if (!arguments.empty() && arguments[0] == "--version") {
    console << "y7make " << kVersion << "\n";
    return 0;
  }
  console << kBanner;
  if (arguments.empty() || asks_for_help(arguments[0])) {
    console << kUsage;
    return 0;
  }
  TextList lines;  // a project file that can't be read ends the run with "File Error"
  lines.load(arguments[0]);
  const std::vector<std::string> options(arguments.begin() + 1, arguments.end());
  console << "COMSTR: " << common_command(options, {}) << "\n";

  Project project;
  if (const auto error = parse_project(lines, project)) {
    console << make_error_text(*error);
    return 1;
  }

  const std::string command = common_command(options, project.include_paths);
  bool all_succeeded = true;
  for (const std::string& file : project.scheme_files) {
    if (!file_exists(file)) {
      console << make_error_text({kFileAbsent, file});
      return 1;
    }
    console.flush();
    if (platform::run_command_line(command + " " + platform::shell_word(file)) != 0) all_succeeded = false;
  }
  return all_succeeded ? 0 : 1;
}

}  // namespace zelta::make
