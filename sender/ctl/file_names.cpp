// SPDX-License-Identifier: Apache-2.0
#include "sender/ctl/file_names.h"

#include <algorithm>
#include <cstdio>

#include "platform/file_lookup.h"

namespace zelta::sender {

namespace {

// Bytes 0x80 and above pass, so multibyte characters are kept as they are.
bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

// "." and ".." are refused, so a stored name never means the folder itself or its parent.
std::string stored_name(const std::string& sent_name) {
  std::string name = sent_name.substr(platform::file_name_start(sent_name));
  if (name == "." || name == "..") return {};
  return name;
}

// Checks run in order: control characters and length on the whole sent name, then emptiness and
// length of the stored part. So a 300-byte path ending in a 10-byte name passes.
std::string name_problem(const std::string& sent_name) {
  if (std::any_of(sent_name.begin(), sent_name.end(), is_control)) return "a control character";
  if (sent_name.size() > kLongestSentName) return "longer than " + std::to_string(kLongestSentName) + " bytes";
  const std::string name = stored_name(sent_name);
  if (name.empty()) return "no file name";
  if (name.size() > kLongestStoredName) return "longer than " + std::to_string(kLongestStoredName) + " bytes";
  return {};
}

// Each control byte becomes four characters, for example a line feed becomes \x0A. The 5-byte
// buffer holds those four plus the terminator.
std::string escaped(std::string_view name) {
  std::string text;
  text.reserve(name.size());
  for (const char c : name) {
    if (!is_control(c)) {
      text += c;
      continue;
    }
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
    text += code;
  }
  return text;
}

}  // namespace zelta::sender
