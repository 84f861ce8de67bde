// SPDX-License-Identifier: Apache-2.0
#include "core/code_page.h"

#include <gtest/gtest.h>

namespace zelta {
namespace {

TEST(CodePage, StoredBytesFollowTheEditorsTable) {
  struct Case {
    std::string cp1251, stored;
  };
  const Case cases[] = {
      {"Pump_1", "Pump_1"},
      {"\xC0\xEF\xF0\xFF", "\x80\xAF\xE0\xEF"},  // А п р я
      {"\xA8\xB8", "\xF0\xF1"},                  // Ё ё
      {"\xB9\xA0\xB0\xB7", "\xFC\xFF\xF8\xFA"},  // № no-break space ° ·
      {"\x80\x96\x99", "\x3F\x2D\x54"},          // look-alikes and "?"
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp1251_to_stored(c.cp1251), c.stored);
  }
}

TEST(CodePage, ReadingTakesTheLowestProducingByteAndMarksTheRest) {
  EXPECT_EQ(stored_to_cp1251("\x80\xAF\xE0\xEF\xF0"), "\xC0\xEF\xF0\xFF\xA8");
  EXPECT_EQ(stored_to_cp1251("\x27"), "\x27");    // ASCII wins over the quotes mapped to it
  EXPECT_EQ(stored_to_cp1251("\xB0\xDB"), "??");  // box drawing: nothing maps there
  EXPECT_EQ(stored_to_cp1251("\xE7"), "\xF7");    // ч, although µ is stored with the same byte
  // Every Cyrillic letter survives a round trip.
  for (int b = 0xC0; b <= 0xFF; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(stored_to_cp1251(cp1251_to_stored(one)), one) << b;
  }
}

TEST(CodePage, UnicodeForShowingAndFromTyping) {
  EXPECT_EQ(cp1251_to_utf8("\xCF\xF3\xEC\xEF"), "Пумп");
  EXPECT_EQ(cp866_to_utf8("\x8F\xE0\xA8\xA2\xAE\xA4"), "Привод");
  EXPECT_EQ(utf8_to_cp1251("Насос 1"), std::optional<std::string>("\xCD\xE0\xF1\xEE\xF1 1"));
  EXPECT_EQ(utf8_to_cp866("Ёж"), std::optional<std::string>("\xF0\xA6"));
  EXPECT_FALSE(utf8_to_cp1251("日本"));
  EXPECT_FALSE(utf8_to_cp1251("\xD0"));  // cut short
  EXPECT_FALSE(utf8_to_cp1251("\xFF"));
}

}  // namespace
}  // namespace zelta
