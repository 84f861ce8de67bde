// SPDX-License-Identifier: Apache-2.0
// The project file of y7make: sections of include folders ("[path]") and of
// scheme files ("[file]"), one item per line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/text_list.h"
#include "make/make_error.h"

namespace zelta::make {

struct Project {
  std::vector<std::string> include_paths;  // in project order
  std::vector<std::string> scheme_files;   // in project order, as written
};

// Reads the project's lines. Empty lines and lines starting with "#" are
// skipped; items are whole lines, compared exactly. The first bad line ends
// the reading with its error.
// A line may end in a carriage return (a file written on Windows), which is
// not part of the item.
std::optional<MakeError> parse_project(const std::vector<std::string>& lines, Project& project);
// The same over a loaded text list, walked once from the front.
std::optional<MakeError> parse_project(const TextList& lines, Project& project);

}  // namespace zelta::make
