// SPDX-License-Identifier: Apache-2.0
#include "compiler/transliteration.h"

#include <cstring>

namespace zelta::compiler {

namespace {

// The 33 lower-case letters in alphabet order (ё after е), then the 33
// upper-case ones, as code page 866 bytes, and the Latin letter of each.
constexpr unsigned char kCyrillic[66] = {
    0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xF1, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0x80,
    0x81, 0x82, 0x83, 0x84, 0x85, 0xF0, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90,
    0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
};
constexpr char kLatin[] =
    "abwgdeevzijklmnoprstufhccsq_yxeua"
    "abwgdeevzijklmnoprstufhccsq_yxeua";
static_assert(sizeof(kLatin) - 1 == sizeof(kCyrillic));

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string lower_case(std::string text) {
  for (char& c : text) c = ascii_lower(c);
  return text;
}

void convert_identifier(std::string& name) {
  for (char& c : name) {
    const void* hit = std::memchr(kCyrillic, static_cast<unsigned char>(c), sizeof(kCyrillic));
    if (hit) c = kLatin[static_cast<const unsigned char*>(hit) - kCyrillic];
    c = ascii_lower(c);
  }
}

std::string converted_identifier(std::string name) {
  convert_identifier(name);
  return name;
}

std::string class_name(const std::string& scheme_name) {
  std::string name = scheme_name;
  for (char& c : name) c = ascii_upper(c);
  return name;
}

std::string header_file_name(const std::string& class_name, bool full_names) {
  // Without full names, the DOS form: lower case, at most 8 characters.
  return (full_names ? class_name : lower_case(class_name.substr(0, 8))) + ".hpp";
}

std::string include_file_name(const std::string& type_name, bool full_names) {
  return header_file_name(class_name(type_name), full_names);
}

}  // namespace zelta::compiler
