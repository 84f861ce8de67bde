// SPDX-License-Identifier: Apache-2.0
#include "core/code_page.h"

#include <array>
#include <cstdint>

namespace zelta {

namespace {

// Unicode of the bytes 0x80..0xFF; U+FFFD where the code page has no character.
constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Same layout as kCp1251High, for code page 866: entry i is the Unicode of byte 0x80 + i, read by
// to_utf8 and from_utf8.
constexpr std::array<char16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// The byte written for each code page 1251 byte from 0x80 to 0xBF; the letters
// above are moved in two runs and ASCII stays as it is.
constexpr std::array<std::uint8_t, 64> kStoredPunctuation = {
    0x3F, 0x3F, 0x27, 0x3F, 0x22, 0x3A, 0xC5, 0xD8, 0x3F, 0x25, 0x3F, 0x3C, 0x3F, 0x3F, 0x3F, 0x3F,
    0x3F, 0x27, 0x27, 0x22, 0x22, 0x07, 0x2D, 0x2D, 0x3F, 0x54, 0x3F, 0x3E, 0x3F, 0x3F, 0x3F, 0x3F,
    0xFF, 0xF6, 0xF7, 0x3F, 0xFD, 0x3F, 0xB3, 0x15, 0xF0, 0x63, 0xF2, 0x3C, 0xBF, 0x2D, 0x52, 0xF4,
    0xF8, 0x2B, 0x49, 0x69, 0x3F, 0xE7, 0x14, 0xFA, 0xF1, 0xFC, 0xF3, 0x3E, 0x3F, 0x3F, 0x3F, 0xF5,
};

// ASCII keeps its byte, 0x80..0xBF go through kStoredPunctuation, 0xC0..0xEF drop by 0x40 and
// 0xF0..0xFF by 0x10. For example, 0xC0 is stored as 0x80 and 0xFF as 0xEF, so the 64 letters land
// on 64 distinct codes in 0x80..0xAF and 0xE0..0xEF.
std::array<std::uint8_t, 256> make_stored_table() {
  std::array<std::uint8_t, 256> t{};
  for (int b = 0; b < 0x80; ++b) t[b] = static_cast<std::uint8_t>(b);
  for (int b = 0x80; b < 0xC0; ++b) t[b] = kStoredPunctuation[b - 0x80];
  for (int b = 0xC0; b < 0xF0; ++b) t[b] = static_cast<std::uint8_t>(b - 0x40);
  for (int b = 0xF0; b <= 0xFF; ++b) t[b] = static_cast<std::uint8_t>(b - 0x10);
  return t;
}

// Each stored byte maps back to the lowest 1251 byte that produces it; one that
// nothing produces reads as "?". The letters come first, though: µ is stored as
// the code of ч, and a lowest-byte rule alone would turn every saved ч into µ.
std::array<std::uint8_t, 256> make_read_table(const std::array<std::uint8_t, 256>& stored) {
  std::array<std::uint8_t, 256> t;
  // Any stored byte that no 1251 byte produces keeps this default.
  t.fill('?');
  // Marks stored codes already claimed, so the first 1251 byte offered for a code wins and later
  // ones are ignored.
  std::array<bool, 256> seen{};
  const auto take = [&](int b) {
    if (!seen[stored[b]]) {
      seen[stored[b]] = true;
      t[stored[b]] = static_cast<std::uint8_t>(b);
    }
  };
  // Letters are offered first, so each of them owns its stored code outright. A punctuation byte
  // stored as a letter's code then reads back as that letter.
  for (int b = 0xC0; b <= 0xFF; ++b) take(b);
  // Then ascending from 0, which gives the lowest-byte rule for the rest. ASCII bytes come before
  // any punctuation that maps onto them, so stored 0x3F reads back as 0x3F.
  for (int b = 0; b < 0xC0; ++b) take(b);
  return t;
}

// Built once, on first use, as a function-local static; the initialisation is thread-safe under
// C++11.
const std::array<std::uint8_t, 256>& stored_table() {
  static const std::array<std::uint8_t, 256> table = make_stored_table();
  return table;
}

// Depends on stored_table, so calling it also builds that table first.
const std::array<std::uint8_t, 256>& read_table() {
  static const std::array<std::uint8_t, 256> table = make_read_table(stored_table());
  return table;
}

// Callers pass only values from a char16_t table or ASCII, so three bytes are enough. For example,
// 0x0410 gives 0xC0|0x10 = 0xD0, then 0x80|0x10 = 0x90.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string to_utf8(std::string_view bytes, const std::array<char16_t, 128>& high) {
  std::string out;
  // Only a hint: characters from U+0800 up take three bytes, so the string may still grow.
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    // Bytes below 0x80 pass through as themselves; higher ones index the table at b - 0x80.
    append_utf8(out, b < 0x80 ? char32_t{b} : char32_t{high[b - 0x80]});
  }
  return out;
}

// Decodes one UTF-8 sequence at POS; false on a malformed one.
bool next_code_point(std::string_view s, std::size_t& pos, char32_t& c) {
  // Requires pos < s.size(); from_utf8's loop condition guarantees it.
  const auto b0 = static_cast<unsigned char>(s[pos]);
  int extra = 0;
  if (b0 < 0x80) {
    c = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    c = b0 & 0x1F;
    extra = 1;
  } else if ((b0 & 0xF0) == 0xE0) {
    c = b0 & 0x0F;
    extra = 2;
  } else if ((b0 & 0xF8) == 0xF0) {
    c = b0 & 0x07;
    extra = 3;
  } else {
    return false;
  }
  // The last continuation byte is at pos + extra and must lie inside s. With size 2, pos 0 and a
  // three-byte lead (extra 2), 2 >= 2 rejects the sequence.
  if (pos + extra >= s.size() && extra > 0) return false;
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    // Every continuation byte must have the form 10xxxxxx; its low six bits are shifted into c.
    if ((b & 0xC0) != 0x80) return false;
    c = (c << 6) | (b & 0x3F);
  }
  // Only a well-formed sequence advances pos; on false, pos is left at the lead byte.
  pos += 1 + extra;
  return true;
}

// All or nothing: the first malformed sequence or unmappable character gives nullopt, with no
// partial output.
std::optional<std::string> from_utf8(std::string_view text, const std::array<char16_t, 128>& high) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = 0;
    if (!next_code_point(text, pos, c)) return std::nullopt;
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    bool found = false;
    // Linear search over all 128 entries; the first match, the lowest byte, is used.
    for (int i = 0; i < 128 && !found; ++i) {
      // U+FFFD marks an undefined byte, so a typed U+FFFD finds no byte and the whole text is
      // rejected.
      if (high[i] == c && c != 0xFFFD) {
        out += static_cast<char>(0x80 + i);
        found = true;
      }
    }
    if (!found) return std::nullopt;
  }
  return out;
}

}  // namespace

// Byte for byte, so the length never changes. A name of letters and ASCII comes back unchanged
// through stored_to_cp1251; punctuation may not.
std::string cp1251_to_stored(std::string_view name) {
  std::string out(name);
  for (char& ch : out) ch = static_cast<char>(stored_table()[static_cast<unsigned char>(ch)]);
  return out;
}

// Uses read_table, the inverse that make_read_table builds from the stored table.
std::string stored_to_cp1251(std::string_view bytes) {
  std::string out(bytes);
  for (char& ch : out) ch = static_cast<char>(read_table()[static_cast<unsigned char>(ch)]);
  return out;
}

// Both display conversions share to_utf8 and differ only in the table passed.
std::string cp1251_to_utf8(std::string_view bytes) { return to_utf8(bytes, kCp1251High); }

std::string cp866_to_utf8(std::string_view bytes) { return to_utf8(bytes, kCp866High); }

// Both input conversions share from_utf8 and differ only in the table passed.
std::optional<std::string> utf8_to_cp1251(std::string_view text) { return from_utf8(text, kCp1251High); }

std::optional<std::string> utf8_to_cp866(std::string_view text) { return from_utf8(text, kCp866High); }

}  // namespace zelta
