// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/io_map_load.h"

#include "core/code_page.h"
#include "core/y7_file.h"
#include "platform/file_lookup.h"
#include "sender/ctl/file_names.h"

namespace zelta::sender {

namespace {

void quiet(unsigned, const char*) {}

NamedProgram failure(NamedProgram named, int line, std::string text) {
  named.errors.push_back({line, std::move(text)});
  return named;
}

}  // namespace

NamedProgram load_named_program(const std::string& folder) {
  NamedProgram named;
  TextList lines(quiet);
  if (!lines.load(platform::find_file_ignoring_case(folder + "/MOX.INI"))) {
    named.nothing_named = true;
    return failure(std::move(named), 0, "cannot be read");
  }
  named.section = find_user_section(lines);
  if (!named.section.errors.empty()) {
    named.errors = named.section.errors;
    // A section that has errors but does name a program still counts as naming something; only a
    // missing program line makes the controller idle.
    named.nothing_named = named.section.program_line == 0;
    return named;
  }
  // The section's name is in code page 1251, the folder's names in UTF-8;
  // a name that y7send could not convert came as it was.
  const std::string stem = program_stem(named.section.program);
  named.path = folder + "/" + cp1251_to_utf8(stem) + ".y7";
  // A path holding "=" is refused before construct sees it, and the error is placed on the
  // program's line.
  if (is_inline_name(named.path)) {
    const int line = named.section.program_line;
    return failure(std::move(named), line,
                   "the scheme's path " + escaped(named.path) + " holds \"=\" and cannot be loaded");
  }
  construct(named.scheme, named.path);
  // A second try is worth it only when the conversion changed the stem; the error below still
  // names the converted stem.
  if (named.scheme.status == kStatusCannotOpen && cp1251_to_utf8(stem) != stem) {
    named.path = folder + "/" + stem + ".y7";
    construct(named.scheme, named.path);
  }
  if (!named.scheme.ok()) {
    const int line = named.section.program_line;
    return failure(std::move(named), line,
                   "the scheme " + escaped(cp1251_to_utf8(stem)) + ".y7 cannot be loaded (status " +
                       std::to_string(named.scheme.status) + ")");
  }
  return named;
}

// Any error of the program's loading ends up in the result as it is, and the map stays empty.
IoMapResult load_io_map(const std::string& folder) {
  const NamedProgram named = load_named_program(folder);
  if (!named.errors.empty()) {
    IoMapResult result;
    result.errors = named.errors;
    return result;
  }
  return read_io_map(named.section, named.scheme);
}

}  // namespace zelta::sender
