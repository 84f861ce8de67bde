// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary text to y7make's project reading as the run does it: the
// bytes are a project file that the text list loads and the project reader
// walks.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text_list.h"
#include "make/build_driver.h"
#include "make/project_file.h"
#include "tests/core/scratch_file.h"

namespace {

// The console's report would end the process; here a failure only returns.
void ignore_report(unsigned, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zelta::testing_support::ScratchFile scratch(".b");
  if (!scratch.write(data, size)) return 0;
  zelta::TextList lines(ignore_report);
  if (!lines.load(scratch.path())) __builtin_trap();  // a regular file always loads
  for (const zelta::TextLine& line : lines.lines()) {
    if (line.text.size() > 255) __builtin_trap();
  }
  zelta::make::Project project;
  if (const auto error = zelta::make::parse_project(lines, project)) {
    zelta::make::make_error_text(*error);
  } else {
    zelta::make::common_command({"-d"}, project.include_paths);
  }
  return 0;
}
