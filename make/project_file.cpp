// SPDX-License-Identifier: Apache-2.0
#include "make/project_file.h"

#include <string_view>

namespace zelta::make {

namespace {

// The reader is in kNone until the first header, so any item before it is Bad content.
enum class Section { kNone, kPath, kFile };

// A scheme file is named NAME.y7 or NAME.Y7, the extension taken from the
// first point on.
bool is_y7_name(const std::string& name) {
  // The extension runs from the first point, so "motor.v2.y7" has ".v2.y7" and is refused, and so
  // is ".yY".
  const std::size_t point = name.find('.');
  if (point == std::string::npos) return false;
  const std::string extension = name.substr(point);
  return extension == ".y7" || extension == ".Y7";
}

// Reads the lines one by one, remembering the section they are in.
class ProjectReader {
 public:
  explicit ProjectReader(Project& project) : project_(project) {}

  std::optional<MakeError> read(std::string_view text) {
    // Only one carriage return is dropped, and before the other checks, so a line of just "\r"
    // counts as empty.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const std::string line(text);
    // Only a '#' in the first column starts a comment. Leading spaces are not stripped, so " #x"
    // is an item.
    if (line.empty() || line[0] == '#') return std::nullopt;
    // Headers must match exactly: "[PATH]" or "[path] " is a Bad section.
    if (line == "[path]") {
      section_ = Section::kPath;
    } else if (line == "[file]") {
      section_ = Section::kFile;
    } else if (line[0] == '[') {
      return MakeError{kBadSection, line};
    } else if (section_ == Section::kNone) {
      return MakeError{kBadContent, line};
    } else if (section_ == Section::kPath) {
      // Folder lines are taken as they are, unchecked, and duplicates are kept.
      project_.include_paths.push_back(line);
    } else if (!is_y7_name(line)) {
      return MakeError{kBadY7Name, line};
    } else {
      project_.scheme_files.push_back(line);
    }
    return std::nullopt;
  }

 private:
  Project& project_;
  // The section lasts until the next header, so sections may repeat and interleave.
  Section section_ = Section::kNone;
};

}  // namespace

std::optional<MakeError> parse_project(const std::vector<std::string>& lines, Project& project) {
  ProjectReader reader(project);
  for (const std::string& line : lines) {
    // Items read before the bad line stay in the project.
    if (auto error = reader.read(line)) return error;
  }
  return std::nullopt;
}

std::optional<MakeError> parse_project(const TextList& lines, Project& project) {
  ProjectReader reader(project);
  for (const TextLine& line : lines.lines()) {
    if (auto error = reader.read(line.text)) return error;
  }
  return std::nullopt;
}

}  // namespace zelta::make
