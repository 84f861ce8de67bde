#include "sender/ctl/io_map_load.h"

#include "core/code_page.h"
#include "core/y7_file.h"
#include "platform/file_lookup.h"
#include "sender/ctl/file_names.h"

namespace zelta::sender {

namespace {

void quiet(unsigned, const char*) {}

IoMapResult failure(int line, std::string text) {
  IoMapResult result;
  result.errors.push_back({line, std::move(text)});
  return result;
}

}  // namespace

IoMapResult load_io_map(const std::string& folder) {
  TextList lines(quiet);
  if (!lines.load(platform::find_file_ignoring_case(folder + "/MOX.INI"))) return failure(0, "cannot be read");
  const UserSection section = find_user_section(lines);
  if (!section.errors.empty()) {
    IoMapResult result;
    result.errors = section.errors;
    return result;
  }
  // The section's name is in code page 1251, the folder's names in UTF-8;
  // a name that y7send could not convert came as it was.
  const std::string stem = program_stem(section.program);
  const std::string path = folder + "/" + cp1251_to_utf8(stem) + ".y7";
  if (is_inline_name(path)) {
    return failure(section.program_line,
                   "the scheme's path " + escaped(path) + " holds \"=\" and cannot be loaded");
  }
  Scheme scheme = construct(path);
  if (scheme.status == kStatusCannotOpen && cp1251_to_utf8(stem) != stem) {
    construct(scheme, folder + "/" + stem + ".y7");
  }
  if (!scheme.ok()) {
    return failure(section.program_line, "the scheme " + escaped(cp1251_to_utf8(stem)) +
                                             ".y7 cannot be loaded (status " + std::to_string(scheme.status) + ")");
  }
  return read_io_map(section, scheme);
}

}  // namespace zelta::sender
