// SPDX-License-Identifier: Apache-2.0
// Any command template from Zelta.cfg on any scheme path (the two parted by
// the first zero byte): expansion never changes the words of the template.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/commands/command_template.h"
#include "editor/commands/command_words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string_view templ = input.substr(0, zero);
  const std::string_view path = zero == std::string_view::npos ? std::string_view() : input.substr(zero + 1);
  if (zelta::editor::expand_command_words(templ, path).size() != zelta::editor::split_command_line(templ).size()) {
    __builtin_trap();
  }
  // The file field of a debug run takes the same marks as plain text.
  zelta::editor::expand_command_template(templ, path);
  return 0;
}
