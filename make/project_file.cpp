#include "make/project_file.h"

namespace zelta::make {

namespace {

enum class Section { kNone, kPath, kFile };

// A scheme file is named NAME.y7 or NAME.Y7, the extension taken from the
// first point on.
bool is_y7_name(const std::string& name) {
  const std::size_t point = name.find('.');
  if (point == std::string::npos) return false;
  const std::string extension = name.substr(point);
  return extension == ".y7" || extension == ".Y7";
}

}  // namespace

std::optional<MakeError> parse_project(const std::vector<std::string>& lines, Project& project) {
  Section section = Section::kNone;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    if (line == "[path]") {
      section = Section::kPath;
    } else if (line == "[file]") {
      section = Section::kFile;
    } else if (line[0] == '[') {
      return MakeError{kBadSection, line};
    } else if (section == Section::kNone) {
      return MakeError{kBadContent, line};
    } else if (section == Section::kPath) {
      project.include_paths.push_back(line);
    } else if (!is_y7_name(line)) {
      return MakeError{kBadY7Name, line};
    } else {
      project.scheme_files.push_back(line);
    }
  }
  return std::nullopt;
}

}  // namespace zelta::make
