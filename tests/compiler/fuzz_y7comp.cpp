// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary input to y7comp's readers: bytes that start with "Y7" are a
// scheme whose header is written (block types that are no built-in are looked
// up in the working directory), anything else is a command line whose
// arguments are separated by zero bytes.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "compiler/block_type.h"
#include "compiler/header_writer.h"
#include "compiler/options.h"
#include "core/link_table.h"
#include "core/y7_file.h"

namespace {

void write_header_of(const std::uint8_t* data, std::size_t size) {
  zelta::Scheme scheme;
  zelta::read_scheme_bytes(scheme, data, size);
  if (!scheme.ok()) return;
  zelta::build_link_table(scheme);
  if (!scheme.ok() || !zelta::count_links(scheme)) return;
  zelta::compiler::convert_member_names(scheme);
  std::ostringstream header, trace;
  zelta::compiler::HeaderSettings settings;
  settings.class_name = "FUZZ";
  settings.trace = &trace;
  zelta::compiler::BlockTypeResolver resolver({}, &trace);
  zelta::compiler::write_header(scheme, settings, resolver, header);
}

void parse_command_line(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[i]);
    }
  }
  zelta::compiler::CompilerOptions options;
  zelta::compiler::parse_arguments(arguments, options);
  zelta::compiler::scheme_load_name(options.file_name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 2 && data[0] == 'Y' && data[1] == '7') {
    write_header_of(data, size);
  } else {
    parse_command_line(data, size);
  }
  return 0;
}
