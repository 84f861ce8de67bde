// The project file of y7make: sections of include folders ("[path]") and of
// scheme files ("[file]"), one item per line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "make/make_error.h"

namespace zelta::make {

struct Project {
  std::vector<std::string> include_paths;  // in project order
  std::vector<std::string> scheme_files;   // in project order, as written
};

// Reads the project's lines. Empty lines and lines starting with "#" are
// skipped; items are whole lines, compared exactly. The first bad line ends
// the reading with its error.
std::optional<MakeError> parse_project(const std::vector<std::string>& lines, Project& project);

}  // namespace zelta::make
