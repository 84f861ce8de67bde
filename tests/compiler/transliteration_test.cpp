// SPDX-License-Identifier: Apache-2.0
#include "compiler/transliteration.h"

#include <gtest/gtest.h>

namespace zelta::compiler {
namespace {

TEST(Transliteration, IdentifiersBecomeLowerCaseLatin) {
  struct Case {
    const char* name;
    const char* identifier;
  } cases[] = {
      {"\x8f\xe0\xa8\xa2\xae\xa4", "priwod"},  // Привод in code page 866
      {"\x9f\xef", "aa"},                      // Я я
      {"\xf1\xf0", "ee"},                      // ё Ё
      {"\xea\x9a", "__"},                      // ъ Ъ
      {"START", "start"},
      {"Motor_2", "motor_2"},
      {"\xb0\xdf\xf2\xff", "\xb0\xdf\xf2\xff"},  // code page 866 bytes that are not letters stay
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(converted_identifier(c.name), c.identifier) << c.name;
}

TEST(Transliteration, WholeAlphabetInBothCases) {
  std::string alphabet;
  for (unsigned char c = 0xA0; c <= 0xA5; ++c) alphabet += static_cast<char>(c);  // а..е
  alphabet += '\xf1';                                                             // ё
  for (unsigned char c = 0xA6; c <= 0xAF; ++c) alphabet += static_cast<char>(c);  // ж..п
  for (unsigned char c = 0xE0; c <= 0xEF; ++c) alphabet += static_cast<char>(c);  // р..я
  std::string upper;
  for (char c : alphabet) {
    const auto byte = static_cast<unsigned char>(c);
    upper += static_cast<char>(byte == 0xF1 ? 0xF0 : byte >= 0xE0 ? byte - 0x50 : byte - 0x20);
  }
  EXPECT_EQ(converted_identifier(alphabet), "abwgdeevzijklmnoprstufhccsq_yxeua");
  EXPECT_EQ(converted_identifier(upper), "abwgdeevzijklmnoprstufhccsq_yxeua");
}

TEST(Transliteration, ClassAndFileNames) {
  EXPECT_EQ(class_name("Motor_Control"), "MOTOR_CONTROL");
  EXPECT_EQ(class_name("\x8f\xe0\xa8"), "\x8f\xe0\xa8");  // no letter table for class names
  EXPECT_EQ(header_file_name("MOTOR_CONTROL", false), "motor_co.hpp");
  EXPECT_EQ(header_file_name("MOTOR_CONTROL", true), "MOTOR_CONTROL.hpp");
  EXPECT_EQ(header_file_name("TON", false), "ton.hpp");
  EXPECT_EQ(include_file_name("PID", false), "pid.hpp");
  EXPECT_EQ(include_file_name("PID", true), "PID.hpp");
  // The include names the file the type's own run writes, case and all.
  EXPECT_EQ(include_file_name("PumpCtl", true), "PUMPCTL.hpp");
  EXPECT_EQ(include_file_name("PumpControl", false), "pumpcont.hpp");
}

}  // namespace
}  // namespace zelta::compiler
