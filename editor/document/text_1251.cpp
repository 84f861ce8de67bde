// SPDX-License-Identifier: Apache-2.0
#include "editor/document/text_1251.h"

#include "core/code_page.h"

namespace zelta::editor {

namespace {

constexpr unsigned char kYo = 0xA8, kSmallYo = 0xB8;

char upper_char(char ch) {
  const auto b = static_cast<unsigned char>(ch);
  // Latin small letters and the bytes 0xE0 to 0xFF move down by 0x20 to their capitals; small ё at
  // 0xB8 is the one letter outside that range.
  if ((b >= 'a' && b <= 'z') || b >= 0xE0) return static_cast<char>(b - 0x20);
  if (b == kSmallYo) return static_cast<char>(kYo);
  return ch;
}

// Length of the UTF-8 sequence that starts with B (1 for a stray byte).
std::size_t sequence_length(unsigned char b) {
  // A continuation byte or an invalid lead gives 1, so it is converted alone and becomes "?" when
  // that fails.
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::string upper_1251(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = upper_char(ch);
  return out;
}

bool equal_ignoring_case_1251(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper_char(a[i]) != upper_char(b[i])) return false;
  }
  return true;
}

std::string utf8_to_1251_lossy(std::string_view text) {
  // The whole text is tried first; each sequence is converted on its own only when that fails.
  if (auto whole = utf8_to_cp1251(text)) return *whole;
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    // Clipped at the end of the text, so a sequence cut short is converted as what remains of it.
    const std::size_t n = std::min(sequence_length(static_cast<unsigned char>(text[pos])), text.size() - pos);
    const auto one = utf8_to_cp1251(text.substr(pos, n));
    out += one ? *one : std::string("?");
    pos += n;
  }
  return out;
}

std::string format_text(std::string_view templ, std::initializer_list<std::string_view> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t pos = 0; pos < templ.size();) {
    const std::size_t mark = templ.find("%s", pos);
    // Once the arguments run out, the rest is copied as is: "%s of %s" with the one argument "a"
    // gives "a of %s"; extra arguments are ignored.
    if (mark == std::string_view::npos || next == args.end()) {
      out += templ.substr(pos);
      break;
    }
    out += templ.substr(pos, mark - pos);
    out += *next++;
    pos = mark + 2;
  }
  return out;
}

}  // namespace zelta::editor
