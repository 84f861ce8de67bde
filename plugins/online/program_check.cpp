// SPDX-License-Identifier: Apache-2.0
#include "plugins/online/program_check.h"

#include <algorithm>

#include "core/code_page.h"
#include "platform/file_lookup.h"
#include "sender/ctl/file_names.h"

namespace zelta::online {

namespace {

// This keeps everything before the last dot. A name without a dot stays whole, and "a.b.y7" gives
// "a.b".
std::string_view stem(std::string_view file_name) { return file_name.substr(0, file_name.rfind('.')); }

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Only A-Z is folded, and the four-iterator std::equal makes texts of different lengths unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

constexpr const char* kSendFirst = ": send this scheme with y7send first";

}  // namespace

bool names_file(std::string_view program, std::string_view path) {
  // The path's directories and extension are dropped before comparing.
  const std::string_view file = stem(path.substr(platform::file_name_start(path)));
  const std::string converted = cp1251_to_utf8(program);
  // The program is compared both converted from code page 1251 and as it stands, so a name typed
  // in UTF-8 matches too. For example, "PUMP.Y7" names "/x/pump.y7".
  return same_ignoring_ascii_case(stem(converted), file) || same_ignoring_ascii_case(stem(program), file);
}

std::optional<std::string> program_refusal(const sender::ControllerStatus& status, const std::string& controller,
                                           const std::string& path, std::uint64_t digest) {
  const std::string intro = "the controller " + controller + " runs ";
  // The checks run in order: no program, another file's name, then the same name with other bytes.
  // The first one that fails is the one reported.
  if (status.state == sender::ProgramState::no_program || status.program.empty()) {
    return intro + "no program" + kSendFirst;
  }
  const std::string program = cp1251_to_utf8(sender::escaped(status.program));
  if (!names_file(status.program, path)) return intro + program + ", not " + path + kSendFirst;
  if (status.file_digest != digest) return intro + program + " (another version than " + path + ")" + kSendFirst;
  return std::nullopt;
}

}  // namespace zelta::online
