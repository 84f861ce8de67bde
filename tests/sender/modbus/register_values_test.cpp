// SPDX-License-Identifier: Apache-2.0
// Values of the process image as Modbus registers and bits, and back.
#include "sender/ctl/modbus/register_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zelta::sender {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ReadCase {
  IoType type;
  double value;
  std::vector<std::uint16_t> words;
};

TEST(RegisterValues, ValuesReadAsWords) {
  const ReadCase cases[] = {
      {IoType::INT, 0, {0}},
      {IoType::INT, -2, {0xFFFE}},
      {IoType::INT, 32767, {0x7FFF}},
      {IoType::INT, -32768, {0x8000}},
      {IoType::INT, 40000, {0x7FFF}},   // saturates
      {IoType::INT, -40000, {0x8000}},  // saturates
      {IoType::INT, 2.9, {2}},          // truncated
      {IoType::INT, -2.9, {0xFFFE}},
      {IoType::INT, kNaN, {0}},
      {IoType::TIME, 1500, {1500}},
      {IoType::TIME, 65535, {0xFFFF}},
      {IoType::TIME, 70000, {0xFFFF}},  // saturates
      {IoType::TIME, 1e300, {0xFFFF}},
      {IoType::TIME, -5, {0}},
      {IoType::TIME, 12.7, {12}},
      {IoType::TIME, kNaN, {0}},
      {IoType::LREAL, 1.0, {0x3F80, 0x0000}},  // high word first
      {IoType::LREAL, -1.5, {0xBFC0, 0x0000}},
      {IoType::LREAL, 0.1, {0x3DCC, 0xCCCD}},
      {IoType::LREAL, 0, {0, 0}},
      {IoType::LREAL, 1e300, {0x7F80, 0x0000}},  // beyond float: infinity
      {IoType::LREAL, -1e300, {0xFF80, 0x0000}},
      {IoType::BOOL, 0, {0}},
      {IoType::BOOL, 7, {1}},
      {IoType::BOOL, -1, {1}},
  };
  for (const ReadCase& c : cases) {
    std::vector<std::uint16_t> words;
    for (std::size_t word = 0; word < c.words.size(); ++word) {
      words.push_back(register_word(c.type, c.value, static_cast<int>(word)));
    }
    EXPECT_EQ(words, c.words) << type_name(c.type) << " " << c.value;
  }
}

TEST(RegisterValues, AnyValueButZeroIsATrueBit) {
  EXPECT_FALSE(bit_of(0));
  EXPECT_FALSE(bit_of(-0.0));
  EXPECT_TRUE(bit_of(1));
  EXPECT_TRUE(bit_of(0.25));
  EXPECT_TRUE(bit_of(-3));
  EXPECT_TRUE(bit_of(kNaN));
}

struct WriteCase {
  IoType type;
  std::vector<std::uint16_t> words;
  std::optional<double> value;
};

TEST(RegisterValues, WordsWrittenAsValues) {
  const WriteCase cases[] = {
      {IoType::INT, {0xFFFE}, -2},
      {IoType::INT, {0x8000}, -32768},
      {IoType::INT, {0x7FFF}, 32767},
      {IoType::TIME, {0xFFFF}, 65535},
      {IoType::TIME, {0}, 0},
      {IoType::BOOL, {5}, 1},
      {IoType::BOOL, {0}, 0},
      {IoType::LREAL, {0x4148, 0x0000}, 12.5},
      {IoType::LREAL, {0xBFC0, 0x0000}, -1.5},
      {IoType::LREAL, {0x3DCC, 0xCCCD}, static_cast<double>(0.1f)},
      {IoType::LREAL, {0x7F80, 0x0000}, std::nullopt},  // infinity
      {IoType::LREAL, {0xFF80, 0x0000}, std::nullopt},
      {IoType::LREAL, {0x7FC0, 0x0000}, std::nullopt},  // NaN
      {IoType::LREAL, {0x4148}, std::nullopt},          // half a pair
      {IoType::INT, {1, 2}, std::nullopt},
      {IoType::TIME, {}, std::nullopt},
  };
  for (const WriteCase& c : cases) {
    EXPECT_EQ(value_of_registers(c.type, c.words), c.value)
        << type_name(c.type) << " with " << c.words.size() << " words, first " << (c.words.empty() ? 0 : c.words[0]);
  }
}

TEST(RegisterValues, WordsWrittenReadBackTheSame) {
  const std::vector<std::uint16_t> samples = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 1234};
  for (const IoType type : {IoType::INT, IoType::TIME}) {
    for (const std::uint16_t word : samples) {
      const std::uint16_t words[] = {word};
      const auto value = value_of_registers(type, words);
      ASSERT_TRUE(value.has_value());
      EXPECT_EQ(register_word(type, *value, 0), word) << type_name(type);
    }
  }
  for (const std::uint16_t high : {0x0000, 0x3F80, 0xC2F6, 0x0001, 0x7F7F}) {
    const std::uint16_t words[] = {high, 0xE979};
    const auto value = value_of_registers(IoType::LREAL, words);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(register_word(IoType::LREAL, *value, 0), high);
    EXPECT_EQ(register_word(IoType::LREAL, *value, 1), 0xE979);
  }
}

}  // namespace
}  // namespace zelta::sender
