#include "make/build_driver.h"

#include "core/text_list.h"
#include "make/project_file.h"
#include "platform/command_interpreter.h"
#include "platform/file_lookup.h"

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
  std::FILE* file = std::fopen(platform::find_file_ignoring_case(name).c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

}  // namespace

std::string common_command(const std::vector<std::string>& options, const std::vector<std::string>& include_paths) {
  std::string command = "y7comp ";
  for (std::size_t i = 0; i < options.size(); ++i) command += (i > 0 ? " " : "") + options[i];
  for (const std::string& path : include_paths) command += " -I" + path;
  return command;
}

int run_y7make(const std::vector<std::string>& arguments, std::ostream& console) {
  console << kBanner;
  if (arguments.empty()) {
    console << kUsage;
    return 0;
  }
  TextList lines;  // a project file that can't be read ends the run with "File Error"
  lines.load(arguments[0]);
  const std::vector<std::string> options(arguments.begin() + 1, arguments.end());
  console << "COMSTR: " << common_command(options, {}) << "\n";

  std::vector<std::string> texts;
  for (int i = 0; i < lines.count(); ++i) texts.push_back(lines.get(i)->text);
  Project project;
  if (const auto error = parse_project(texts, project)) {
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
    if (platform::run_command_line(command + " " + file) != 0) all_succeeded = false;
  }
  return all_succeeded ? 0 : 1;
}

}  // namespace zelta::make
