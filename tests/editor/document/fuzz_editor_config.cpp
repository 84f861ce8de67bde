// SPDX-License-Identifier: Apache-2.0
// Any text as Zelta.cfg: parsing, and a written configuration reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editor/document/config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const zelta::editor::Config config = zelta::editor::parse_config(input);
  // A carriage return before a line end is dropped when read, so only text
  // without one must come back exactly.
  if (input.find('\r') == std::string_view::npos &&
      !(zelta::editor::parse_config(zelta::editor::config_text(config)) == config)) {
    __builtin_trap();
  }
  return 0;
}
