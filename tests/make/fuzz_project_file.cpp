// Feeds arbitrary text to the project file reader, cut into lines as the
// text list cuts a file: at line feeds and into pieces of 255 characters.
#include <cstdint>
#include <string>
#include <vector>

#include "make/build_driver.h"
#include "make/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      lines.emplace_back();
      continue;
    }
    if (lines.back().size() == 255) lines.emplace_back();
    lines.back() += c;
  }
  zelta::make::Project project;
  if (const auto error = zelta::make::parse_project(lines, project)) {
    zelta::make::make_error_text(*error);
  } else {
    zelta::make::common_command({"-d"}, project.include_paths);
  }
  return 0;
}
